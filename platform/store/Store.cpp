#include "platform/store/Store.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>
#include <set>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/store/HotJournal.h"
#include "platform/store/SaveDir.h"

namespace rx {
namespace fs = std::filesystem;

namespace {

// Written into the SQLite header (PRAGMA application_id) so that a file of ours can be told from any
// other SQLite file that happens to sit at our path. "RXPS": Rail eXpress Player Store.
constexpr int kApplicationId = 0x52585053;
constexpr int kSchemaVersion = 1;
// How long a lock held by another program is waited for before the game gives up and says so.
constexpr int kBusyMillis = 2000;

// The comment inside the table definition carries a random id of this store on page 1, so that a
// journal can be matched to the very store it was written for (HotJournal).
std::string CreateSchemaSql(std::string_view storeId) {
  return "CREATE TABLE entries (" + HotJournal::StoreIdComment(storeId) +
         " key TEXT PRIMARY KEY NOT NULL,"
         " int_value INTEGER,"
         " string_value TEXT,"
         " CHECK ((int_value IS NULL) <> (string_value IS NULL)))";
}

std::string NewStoreId() {
  std::random_device random;
  std::string id;
  for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", random());
  return id;
}

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
  fs::path out = p;
  out += std::string(suffix);
  return out;
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Makes renames in `folder` survive a power cut (the rename is in the folder's data, not the file's).
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

void RemoveWithSidecars(const fs::path& p) {
  std::error_code ignored;
  fs::remove(p, ignored);
  for (const char* sidecar : kSidecars) fs::remove(WithSuffix(p, sidecar), ignored);
}

// "<file><tag>-<UTC time>", with a number added while that name is taken.
fs::path FreeNameBeside(const fs::path& p, std::string_view tag) {
  const fs::path base = WithSuffix(p, std::string(tag) + "-" + UtcStamp());
  fs::path target = base;
  for (int n = 2; Exists(target); ++n) target = WithSuffix(base, "-" + std::to_string(n));
  return target;
}

// Moves a damaged file (and any SQLite file beside it) to "<file>.corrupt-<UTC time>", never over an
// existing file, logging every move. Returns the new path.
fs::path MoveAside(const fs::path& p) {
  const fs::path target = FreeNameBeside(p, ".corrupt");
  std::error_code ec;
  fs::rename(p, target, ec);
  if (ec) {
    throw StoreError("cannot move the damaged saved progress " + p.string() + " to " + target.string() +
                     ": " + ec.message());
  }
  for (const char* sidecar : kSidecars) {
    const fs::path from = WithSuffix(p, sidecar);
    if (!Exists(from)) continue;
    const fs::path to = WithSuffix(target, sidecar);
    fs::rename(from, to, ec);
    if (ec) {
      throw StoreError("cannot move " + from.string() + " to " + to.string() + ": " + ec.message());
    }
    Debug::LogWarning("saved progress: moved " + from.string() + " to " + to.string());
  }
  SyncFolder(p.parent_path());
  return target;
}

// A journal that is not provably this file's is kept, under another name, and never replayed.
void SetJournalAside(const fs::path& file, const std::string& reason) {
  const fs::path journal = WithSuffix(file, "-journal");
  const fs::path target = FreeNameBeside(journal, ".foreign");
  std::error_code ec;
  fs::rename(journal, target, ec);
  if (ec) {
    throw StoreError("cannot move the journal " + journal.string() + " out of the way: " + ec.message());
  }
  SyncFolder(file.parent_path());
  Debug::LogWarning("saved progress: " + journal.string() + " does not belong to " + file.string() + " (" + reason +
                    "); moved it to " + target.string() + " without rolling it back");
}

// --- Telling damage from trouble -----------------------------------------------------------------

enum class Verdict {
  Good,
  Damaged,   // not a database, failing quick_check, or not ours: moved aside and replaced
  Newer,     // a store of a later version of the game: left alone
  Unusable,  // locked, no permission, read-only, I/O error: left alone, the game stops
};

struct Finding {
  Verdict verdict = Verdict::Good;
  std::string reason;
};

// Only these two codes say anything about the file's bytes; every other failure is about the way to
// them (locks, permissions, the disk) and leaves the file as good as it was.
bool IsDamage(const SQLite::Exception& e) {
  const int primary = e.getErrorCode() & 0xff;
  return e.getErrorCode() >= 0 && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT);
}

// What a failure that is not damage means, in words for the player.
std::string Trouble(const SQLite::Exception& e) {
  const std::string detail = e.what();
  switch (e.getErrorCode() < 0 ? -1 : e.getErrorCode() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "it is locked by another program (waited " + std::to_string(kBusyMillis / 1000) +
             " s); close that program and start the game again";
    case SQLITE_READONLY:
      return "it cannot be written (" + detail + ")";
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
      return "it cannot be opened (" + detail + ")";
    case SQLITE_IOERR:
      return "the disk reported an error (" + detail + ")";
    case SQLITE_FULL:
      return "the disk is full";
    default:
      return detail;
  }
}

struct FileFacts {
  std::uint64_t size = 0;
  std::string header;  // the first bytes, up to the 100 of SQLite's header
};

// Whether the file can be read and written at all, before SQLite sees it; fills `facts`.
Finding Preflight(const fs::path& p, FileFacts& facts) {
  const int fd = ::open(p.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == EACCES || error == EPERM || error == EROFS) {
      const int readable = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
      if (readable >= 0) {
        ::close(readable);
        return {Verdict::Unusable, error == EROFS ? "it is on a read-only file system"
                                                  : "it is read-only (no permission to write it)"};
      }
    }
    return {Verdict::Unusable, std::string("it cannot be opened for reading and writing: ") + std::strerror(error)};
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0) facts.size = static_cast<std::uint64_t>(st.st_size);
  char bytes[100];
  const ssize_t n = ::pread(fd, bytes, sizeof bytes, 0);
  const int readError = errno;
  ::close(fd);
  if (n < 0) return {Verdict::Unusable, std::string("it cannot be read: ") + std::strerror(readError)};
  facts.header.assign(bytes, static_cast<std::size_t>(n));
  return {};
}

// The checks on an open connection; reading is all they do.
Finding Examine(SQLite::Database& db) {
  SQLite::Statement check(db, "PRAGMA quick_check(1)");
  if (!check.executeStep()) return {Verdict::Damaged, "quick_check returned nothing"};
  const std::string result = check.getColumn(0).getString();
  if (result != "ok") return {Verdict::Damaged, "quick_check: " + result};
  check.reset();
  const int applicationId = db.execAndGet("PRAGMA application_id").getInt();
  if (applicationId != kApplicationId) {
    return {Verdict::Damaged, "not a Rail Express store (application_id " + std::to_string(applicationId) + ")"};
  }
  const int version = db.execAndGet("PRAGMA user_version").getInt();
  if (version > kSchemaVersion) {
    return {Verdict::Newer, "written by a newer version of the game (schema " + std::to_string(version) + ")"};
  }
  std::set<std::string> columns;
  SQLite::Statement info(db, "PRAGMA table_info(entries)");
  while (info.executeStep()) columns.insert(info.getColumn(1).getString());
  if (columns != std::set<std::string>{"key", "int_value", "string_value"}) {
    return {Verdict::Damaged, "the entries table is missing or has other columns"};
  }
  return {};
}

// Whether the file at `p` is an intact store of ours. The file is read through a read-only connection,
// which cannot change it: SQLite refuses (SQLITE_READONLY_ROLLBACK) rather than replay a hot journal.
// Only a journal that HotJournal proves to be this file's own is then rolled back, through a writable
// connection, as the crash recovery it is; any other is set aside first.
Finding CheckStore(const fs::path& p) {
  FileFacts facts;
  if (Finding f = Preflight(p, facts); f.verdict != Verdict::Good) return f;
  if (facts.size == 0) return {Verdict::Damaged, "the file is empty"};
  if (facts.header.compare(0, 16, std::string_view("SQLite format 3\0", 16)) != 0) {
    return {Verdict::Damaged, "not an SQLite database (no SQLite header)"};
  }
  if (facts.size < 100) return {Verdict::Damaged, "cut off inside its header (" + std::to_string(facts.size) + " bytes)"};

  bool rollBack = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      SQLite::Database db(p, rollBack ? SQLite::OPEN_READWRITE : SQLite::OPEN_READONLY, kBusyMillis);
      return Examine(db);
    } catch (const SQLite::Exception& e) {
      if (attempt == 0 && e.getExtendedErrorCode() == SQLITE_READONLY_ROLLBACK) {
        const JournalReport journal = HotJournal::Inspect(p, kApplicationId);
        if (journal.kind == JournalKind::Ours) {
          Debug::LogWarning("saved progress: rolling back the journal of a write that was cut off in " + p.string());
          rollBack = true;
          continue;
        }
        if (journal.kind == JournalKind::Foreign) {
          SetJournalAside(p, journal.reason);
          continue;
        }
      }
      if (IsDamage(e)) return {Verdict::Damaged, e.what()};
      return {Verdict::Unusable, Trouble(e)};
    }
  }
  return {Verdict::Unusable, "its journal could not be settled"};
}

[[noreturn]] void Refuse(const fs::path& p, const Finding& f) {
  if (f.verdict == Verdict::Newer) {
    throw StoreError("the saved progress " + p.string() + " was " + f.reason + "; it is left as it is");
  }
  throw StoreError("cannot use the saved progress file " + p.string() + ": " + f.reason +
                   "; nothing was changed");
}

// Copies a whole database with SQLite's backup API to a temporary file beside `dest`, checks the copy
// and renames it over `dest`: a crash mid-copy, or a copy that reads back wrong, leaves `dest` as it was.
void CopyDatabase(SQLite::Database& source, const fs::path& dest) {
  const fs::path tmp = WithSuffix(dest, ".tmp");
  RemoveWithSidecars(tmp);  // left by a copy that a crash interrupted
  {
    SQLite::Database out(tmp, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyMillis);
    out.exec("PRAGMA synchronous = EXTRA");
    SQLite::Backup backup(out, source);
    const int rc = backup.executeStep(-1);
    if (rc != SQLITE_DONE) {
      throw SQLite::Exception("backup did not complete: " + std::string(sqlite3_errstr(rc)), rc);
    }
    const Finding copy = Examine(out);
    if (copy.verdict != Verdict::Good) throw SQLite::Exception("the copy does not read back: " + copy.reason);
  }
  fs::rename(tmp, dest);
  SyncFolder(dest.parent_path());
}

// A new, empty store at `file`. It is made whole under a temporary name and renamed into place, so a
// start that is cut off while creating it leaves no half-made file at `file`.
void CreateFresh(const fs::path& file) {
  const fs::path draft = WithSuffix(file, ".new");
  RemoveWithSidecars(draft);
  try {
    SQLite::Database db(draft, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyMillis);
    db.exec("PRAGMA journal_mode = DELETE");
    db.exec("PRAGMA synchronous = EXTRA");
    SQLite::Transaction transaction(db);
    db.exec(CreateSchemaSql(NewStoreId()));
    db.exec("PRAGMA application_id = " + std::to_string(kApplicationId));
    db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    transaction.commit();
  } catch (const SQLite::Exception& e) {
    throw StoreError("cannot create the saved progress file " + draft.string() + ": " + Trouble(e));
  }
  std::error_code ec;
  fs::rename(draft, file, ec);
  if (ec) throw StoreError("cannot move " + draft.string() + " to " + file.string() + ": " + ec.message());
  SyncFolder(file.parent_path());
  Debug::Log("saved progress: created a new store at " + file.string());
}

struct Recovery {
  bool happened = false;
  std::string notice;
};

// The main file is damaged (already moved aside) or missing: put the backup in its place when it is
// good (`backupCheck` is its finding, Good when there is none), else leave the place empty for a fresh
// store. The caller has refused already when the backup exists but cannot be read: a fresh store would
// later replace that backup and lose the progress it holds.
void RestoreOrStartFresh(const fs::path& file, const fs::path& backup, const Finding& backupCheck,
                         std::string_view what, Recovery& out) {
  out.happened = true;
  if (Exists(backup)) {
    if (backupCheck.verdict == Verdict::Good) {
      try {
        SQLite::Database source(backup, SQLite::OPEN_READONLY, kBusyMillis);
        CopyDatabase(source, file);
      } catch (const std::exception& e) {
        throw StoreError("cannot restore saved progress from " + backup.string() + " to " + file.string() +
                         ": " + e.what());
      }
      Debug::LogWarning("saved progress: restored " + file.string() + " from the backup " + backup.string());
      out.notice = "Your saved progress was " + std::string(what) + " and has been restored from the last backup.";
      return;
    }
    const fs::path aside = MoveAside(backup);
    Debug::LogWarning("saved progress: the backup " + backup.string() + " is damaged too (" + backupCheck.reason +
                      "); moved it to " + aside.string());
  }
  Debug::LogWarning("saved progress: no usable backup at " + backup.string() + "; starting a fresh store at " +
                    file.string());
  out.notice = "Your saved progress was " + std::string(what) +
               " and could not be restored; a new save has been started.";
}

// The backup's finding, refusing (before anything is moved) when it exists but cannot be used.
Finding CheckBackup(const fs::path& backup) {
  if (!Exists(backup)) return {};
  Finding check = CheckStore(backup);
  if (check.verdict == Verdict::Newer || check.verdict == Verdict::Unusable) Refuse(backup, check);
  return check;
}

// Opens the checked store file for writing and proves that it takes writes: a location that cannot be
// written stops start-up here rather than losing every later write.
//
// Durability: rollback journal in DELETE mode with synchronous=EXTRA. A commit syncs the journal,
// then the file, then deletes the journal and syncs the folder; deleting the journal is the commit,
// and without that last folder sync (FULL) a power cut can bring the journal back, which would roll
// the committed level result back out of the file.
std::unique_ptr<SQLite::Database> OpenForWriting(const fs::path& file) {
  std::unique_ptr<SQLite::Database> db;
  try {
    db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE, kBusyMillis);
    if (sqlite3_db_readonly(db->getHandle(), "main") == 1) {
      throw StoreError("cannot use the saved progress file " + file.string() + ": it is read-only");
    }
    db->exec("PRAGMA journal_mode = DELETE");
    db->exec("PRAGMA synchronous = EXTRA");
    SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
    // Rewritten on every open: the write test that the location takes writes.
    db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    transaction.commit();
  } catch (const SQLite::Exception& e) {
    throw StoreError("cannot write the saved progress file " + file.string() + ": " + Trouble(e) +
                     "; nothing was changed");
  }
  return db;
}

}  // namespace

std::unique_ptr<Store> Store::Open(const fs::path& saveDir) {
  try {
    return OpenIn(saveDir);
  } catch (const fs::filesystem_error& e) {
    // A folder that cannot even be listed or renamed in: as unusable as one that cannot be written.
    throw StoreError("cannot use the save folder " + saveDir.string() + ": " + e.what());
  }
}

std::unique_ptr<Store> Store::OpenIn(const fs::path& saveDir) {
  MakeSaveFolder(saveDir);
  if (::access(saveDir.c_str(), W_OK | X_OK) != 0) {
    throw StoreError("cannot use the save folder " + saveDir.string() + ": " + std::strerror(errno));
  }
  const fs::path file = saveDir / kFileName;
  const fs::path backup = saveDir / kBackupFileName;

  if (Exists(file) && !fs::is_regular_file(file)) {
    throw StoreError("the saved progress path " + file.string() + " is not a regular file");
  }
  if (const fs::path draft = WithSuffix(file, ".new"); Exists(draft)) {
    Debug::LogWarning("saved progress: removing " + draft.string() + ", a new store whose creation was cut off");
    RemoveWithSidecars(draft);
  }

  Recovery recovery;
  if (Exists(file)) {
    const Finding check = CheckStore(file);
    if (check.verdict == Verdict::Newer || check.verdict == Verdict::Unusable) Refuse(file, check);
    if (check.verdict == Verdict::Damaged) {
      // An empty file with no backup beside it holds nothing to lose: what a start of an older build
      // leaves when it is cut off while creating the store. It is kept, but nobody needs to be told.
      const bool nothingLost = fs::file_size(file) == 0 && !Exists(backup);
      const Finding backupCheck = CheckBackup(backup);
      const fs::path aside = MoveAside(file);
      Debug::LogWarning("saved progress: " + file.string() + " is damaged (" + check.reason + "); moved it to " +
                        aside.string());
      if (!nothingLost) RestoreOrStartFresh(file, backup, backupCheck, "damaged", recovery);
    }
  } else if (Exists(backup)) {
    // A crash between moving a damaged file aside and restoring it leaves this (so does deleting the
    // file by hand); starting fresh here would replace the backup with an empty store on the next start.
    Debug::LogWarning("saved progress: " + file.string() + " is missing but a backup exists");
    RestoreOrStartFresh(file, backup, CheckBackup(backup), "missing", recovery);
  }
  if (!Exists(file)) CreateFresh(file);

  std::unique_ptr<SQLite::Database> db = OpenForWriting(file);
  std::unique_ptr<Store> store(new Store(std::move(db), file, backup));
  store->RefreshBackup();
  store->recovered = recovery.happened;
  store->recoveryNotice = std::move(recovery.notice);
  Debug::Log("saved progress: " + file.string() + " (" + std::to_string(store->entries.size()) +
             " keys, backup " + backup.string() + ")");
  return store;
}

std::unique_ptr<Store> Store::InMemory() {
  auto db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db->exec(CreateSchemaSql(NewStoreId()));
  return std::unique_ptr<Store>(new Store(std::move(db), {}, {}));
}

Store::Store(std::unique_ptr<SQLite::Database> database, fs::path file, fs::path backup)
    : db(std::move(database)), path(std::move(file)), backupPath(std::move(backup)) {
  try {
    defaultMaxPages = db->execAndGet("PRAGMA max_page_count").getInt64();
    LoadAll();
  } catch (const SQLite::Exception& e) {
    throw StoreError("cannot read the saved progress file " + path.string() + ": " + e.what());
  }
}

Store::~Store() {
  if (!HasUnsavedChanges()) return;
  try {
    std::string error;
    if (Flush(error)) return;
    std::string changes = clearPending ? "the deletion of all keys" : "";
    for (const auto& entry : pending) changes += (changes.empty() ? "\"" : ", \"") + entry.first + "\"";
    Debug::LogError("saved progress: unsaved changes to " + changes + " are lost: cannot write them to " +
                    path.string() + " (" + error + ")");
  } catch (...) {
    // A destructor must not throw; the log above is all that can be done.
  }
}

void Store::LoadAll() {
  SQLite::Statement select(*db, "SELECT key, int_value, string_value FROM entries");
  while (select.executeStep()) {
    std::string key = select.getColumn(0).getString();
    const SQLite::Column intValue = select.getColumn(1);
    const SQLite::Column stringValue = select.getColumn(2);
    if (intValue.isInteger()) {
      entries[std::move(key)] = intValue.getInt64();
    } else if (!stringValue.isNull()) {
      entries[std::move(key)] = stringValue.getString();
    } else {
      Debug::LogWarning("saved progress: ignoring \"" + key + "\" in " + path.string() + ": no usable value");
    }
  }
}

int Store::GetInt(std::string_view key, int defaultValue) const {
  const auto it = entries.find(key);
  if (it == entries.end()) return defaultValue;
  const auto* value = std::get_if<std::int64_t>(&it->second);
  // Only a file edited by hand can hold a number beyond 32 bits; it reads as absent.
  if (value == nullptr || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
    return defaultValue;
  }
  return static_cast<int>(*value);
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = entries.find(key);
  if (it == entries.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool Store::HasKey(std::string_view key) const { return entries.find(key) != entries.end(); }

void Store::SetInt(std::string_view key, int value) { Write(key, Value(std::int64_t{value})); }

void Store::SetString(std::string_view key, std::string_view value) { Write(key, Value(std::string(value))); }

void Store::DeleteKey(std::string_view key) { Write(key, std::nullopt); }

void Store::DeleteAll() {
  entries.clear();
  pending.clear();
  clearPending = true;
  std::string error;
  if (!Flush(error)) {
    Debug::LogError("saved progress: cannot delete all keys in " + path.string() + " (" + error +
                    "); retried with the next write");
  }
}

bool Store::RefreshBackup() {
  if (backupPath.empty()) return true;
  try {
    CopyDatabase(*db, backupPath);
  } catch (const std::exception& e) {
    // The store itself is fine; the previous backup, if any, stays in place.
    Debug::LogWarning("saved progress: cannot refresh the backup " + backupPath.string() + " (" + e.what() +
                      "); the previous backup stays");
    return false;
  }
  Debug::Log("saved progress: backup " + backupPath.string() + " refreshed");
  return true;
}

std::string Store::TakeRecoveryNotice() { return std::exchange(recoveryNotice, std::string()); }

void Store::LimitGrowthForTest(bool limited) {
  // SQLite clamps a maximum below the current size up to the current size.
  db->exec("PRAGMA max_page_count = " + std::to_string(limited ? 1 : defaultMaxPages));
}

void Store::Write(std::string_view key, std::optional<Value> value) {
  if (value) {
    entries.insert_or_assign(std::string(key), *value);
  } else {
    const auto it = entries.find(key);
    if (it != entries.end()) entries.erase(it);
  }
  pending.insert_or_assign(std::string(key), std::move(value));
  std::string error;
  if (!Flush(error)) {
    Debug::LogError("saved progress: cannot save \"" + std::string(key) + "\" to " + path.string() + " (" + error +
                    "); the value is kept for this session and saved with the next write");
  }
}

bool Store::Flush(std::string& error) {
  if (!HasUnsavedChanges()) return true;
  try {
    SQLite::Transaction transaction(*db);
    if (clearPending) db->exec("DELETE FROM entries");
    SQLite::Statement put(*db, "INSERT OR REPLACE INTO entries (key, int_value, string_value) VALUES (?1, ?2, ?3)");
    SQLite::Statement remove(*db, "DELETE FROM entries WHERE key = ?1");
    for (const auto& [key, value] : pending) {
      if (!value) {
        remove.bind(1, key);
        remove.exec();
        remove.reset();
        continue;
      }
      put.clearBindings();
      put.bind(1, key);
      if (const auto* number = std::get_if<std::int64_t>(&*value)) {
        put.bind(2, *number);
      } else {
        put.bind(3, std::get<std::string>(*value));
      }
      put.exec();
      put.reset();
    }
    transaction.commit();
  } catch (const SQLite::Exception& e) {
    error = e.what();
    return false;
  }
  pending.clear();
  clearPending = false;
  return true;
}

}  // namespace rx
