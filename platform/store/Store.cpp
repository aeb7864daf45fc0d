#include "platform/store/Store.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <set>
#include <utility>

#include "platform/core/Debug.h"

namespace rx {
namespace fs = std::filesystem;

namespace {

// Written into the SQLite header (PRAGMA application_id) so that a file of ours can be told from any
// other SQLite file that happens to sit at our path. "RXPS": Rail eXpress Player Store.
constexpr int kApplicationId = 0x52585053;
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema =
    "CREATE TABLE entries ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " string_value TEXT,"
    " CHECK ((int_value IS NULL) <> (string_value IS NULL)))";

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
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void RemoveWithSidecars(const fs::path& p) {
  std::error_code ignored;
  fs::remove(p, ignored);
  for (const char* sidecar : kSidecars) fs::remove(WithSuffix(p, sidecar), ignored);
}

// Moves a damaged file (and any journal beside it) to "<file>.corrupt-<UTC time>", never over an
// existing file. Returns the new path.
fs::path MoveAside(const fs::path& p) {
  const fs::path base = WithSuffix(p, ".corrupt-" + UtcStamp());
  fs::path target = base;
  for (int n = 2; fs::exists(target); ++n) {
    target = WithSuffix(base, "-" + std::to_string(n));
  }
  std::error_code ec;
  fs::rename(p, target, ec);
  if (ec) {
    throw StoreError("cannot move the damaged saved progress " + p.string() + " to " + target.string() +
                     ": " + ec.message());
  }
  for (const char* sidecar : kSidecars) {
    const fs::path from = WithSuffix(p, sidecar);
    if (!fs::exists(from)) continue;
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

enum class Check { Good, Damaged, Newer };

// Whether the file at `p` is an intact store of ours; `reason` says why not. Opened read-write so that
// SQLite can roll back a journal left by a crash mid-write: that file is good, not damaged.
Check CheckStore(const fs::path& p, std::string& reason) {
  try {
    SQLite::Database db(p, SQLite::OPEN_READWRITE);
    SQLite::Statement check(db, "PRAGMA quick_check(1)");
    if (!check.executeStep()) {
      reason = "quick_check returned nothing";
      return Check::Damaged;
    }
    const std::string result = check.getColumn(0).getString();
    if (result != "ok") {
      reason = "quick_check: " + result;
      return Check::Damaged;
    }
    check.reset();
    const int applicationId = db.execAndGet("PRAGMA application_id").getInt();
    if (applicationId != kApplicationId) {
      reason = "not a Rail Express store (application_id " + std::to_string(applicationId) + ")";
      return Check::Damaged;
    }
    const int version = db.execAndGet("PRAGMA user_version").getInt();
    if (version > kSchemaVersion) {
      reason = "written by a newer version of the game (schema " + std::to_string(version) + ")";
      return Check::Newer;
    }
    std::set<std::string> columns;
    SQLite::Statement info(db, "PRAGMA table_info(entries)");
    while (info.executeStep()) columns.insert(info.getColumn(1).getString());
    if (columns != std::set<std::string>{"key", "int_value", "string_value"}) {
      reason = "the entries table is missing or has other columns";
      return Check::Damaged;
    }
    return Check::Good;
  } catch (const SQLite::Exception& e) {
    reason = e.what();
    return Check::Damaged;
  }
}

// Copies a whole database with SQLite's backup API to a temporary file beside `dest`, then renames it
// over `dest`: a crash mid-copy leaves `dest` as it was.
void CopyDatabase(SQLite::Database& source, const fs::path& dest) {
  const fs::path tmp = WithSuffix(dest, ".tmp");
  RemoveWithSidecars(tmp);  // left by a copy that a crash interrupted
  {
    SQLite::Database out(tmp, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    out.exec("PRAGMA synchronous = FULL");
    SQLite::Backup backup(out, source);
    const int rc = backup.executeStep(-1);
    if (rc != SQLITE_DONE) {
      throw SQLite::Exception("backup did not complete: " + std::string(sqlite3_errstr(rc)), rc);
    }
  }
  fs::rename(tmp, dest);
  SyncFolder(dest.parent_path());
}

struct Recovery {
  bool happened = false;
  std::string notice;
};

// The main file is damaged (already moved aside) or missing: put the backup in its place when it is
// good, else leave the place empty for a fresh store. Throws StoreError when the backup cannot be
// copied, because a fresh store would later replace that backup and lose the progress it holds.
void RestoreOrStartFresh(const fs::path& file, const fs::path& backup, std::string_view what, Recovery& out) {
  out.happened = true;
  if (fs::exists(backup)) {
    std::string reason;
    const Check check = CheckStore(backup, reason);
    if (check == Check::Good) {
      try {
        SQLite::Database source(backup, SQLite::OPEN_READWRITE);
        CopyDatabase(source, file);
      } catch (const std::exception& e) {
        throw StoreError("cannot restore saved progress from " + backup.string() + " to " + file.string() +
                         ": " + e.what());
      }
      Debug::LogWarning("saved progress: restored " + file.string() + " from the backup " + backup.string());
      out.notice = "Your saved progress was " + std::string(what) + " and has been restored from the last backup.";
      return;
    }
    if (check == Check::Newer) throw StoreError("saved progress backup " + backup.string() + " was " + reason);
    const fs::path aside = MoveAside(backup);
    Debug::LogWarning("saved progress: the backup " + backup.string() + " is damaged too (" + reason +
                      "); moved it to " + aside.string());
  }
  Debug::LogWarning("saved progress: no usable backup at " + backup.string() + "; starting a fresh store at " +
                    file.string());
  out.notice = "Your saved progress was " + std::string(what) +
               " and could not be restored; a new save has been started.";
}

// Opens (or creates) the store file for writing and proves that it can be written: a location that
// cannot be written stops start-up here rather than losing every later write.
std::unique_ptr<SQLite::Database> OpenForWriting(const fs::path& file) {
  std::unique_ptr<SQLite::Database> db;
  try {
    db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  } catch (const SQLite::Exception& e) {
    throw StoreError("cannot open the saved progress file " + file.string() + ": " + e.what());
  }
  if (sqlite3_db_readonly(db->getHandle(), "main") == 1) {
    throw StoreError("the saved progress file " + file.string() + " is read-only");
  }
  try {
    db->exec("PRAGMA synchronous = FULL");
    SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
    if (!db->tableExists("entries")) {
      db->exec(kCreateSchema);
      db->exec("PRAGMA application_id = " + std::to_string(kApplicationId));
    }
    // Rewritten on every open: the write test that the location takes writes.
    db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
    transaction.commit();
  } catch (const SQLite::Exception& e) {
    throw StoreError("cannot write the saved progress file " + file.string() + ": " + e.what());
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
  std::error_code ec;
  fs::create_directories(saveDir, ec);
  if (ec || !fs::is_directory(saveDir)) {
    throw StoreError("cannot create the save folder " + saveDir.string() + ": " +
                     (ec ? ec.message() : std::string("not a folder")));
  }
  const fs::path file = saveDir / kFileName;
  const fs::path backup = saveDir / kBackupFileName;

  if (fs::exists(file) && !fs::is_regular_file(file)) {
    throw StoreError("the saved progress path " + file.string() + " is not a regular file");
  }

  Recovery recovery;
  if (fs::exists(file)) {
    std::string reason;
    const Check check = CheckStore(file, reason);
    if (check == Check::Newer) throw StoreError("saved progress " + file.string() + " was " + reason);
    if (check == Check::Damaged) {
      const fs::path aside = MoveAside(file);
      Debug::LogWarning("saved progress: " + file.string() + " is damaged (" + reason + "); moved it to " +
                        aside.string());
      RestoreOrStartFresh(file, backup, "damaged", recovery);
    }
  } else if (fs::exists(backup)) {
    // A crash between moving a damaged file aside and restoring it leaves this (so does deleting the
    // file by hand); starting fresh here would replace the backup with an empty store on the next start.
    Debug::LogWarning("saved progress: " + file.string() + " is missing but a backup exists");
    RestoreOrStartFresh(file, backup, "missing", recovery);
  }

  std::unique_ptr<SQLite::Database> db = OpenForWriting(file);
  try {
    CopyDatabase(*db, backup);
  } catch (const std::exception& e) {
    // The store itself is fine; the previous backup, if any, stays in place.
    Debug::LogWarning("saved progress: cannot write the backup " + backup.string() + ": " + e.what());
  }

  std::unique_ptr<Store> store(new Store(std::move(db), file, backup));
  store->recovered = recovery.happened;
  store->recoveryNotice = std::move(recovery.notice);
  Debug::Log("saved progress: " + file.string() + " (" + std::to_string(store->entries.size()) +
             " keys, backup " + backup.string() + ")");
  return store;
}

std::unique_ptr<Store> Store::InMemory() {
  auto db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db->exec(kCreateSchema);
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
