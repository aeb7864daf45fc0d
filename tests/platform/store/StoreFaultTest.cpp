// What opening the store does with each kind of trouble it can meet on disk: only real damage is
// replaced (from the backup); a lock, a permission, a read-only file or a newer store is refused with
// the folder left exactly as it was; a journal is replayed only into the file it was written for.
#include <SQLiteCpp/Database.h>
#include <sqlite3.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/store/Store.h"
#include "tests/platform/store/StoreFiles.h"

namespace rx {
namespace {

using test::FilesStartingWith;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

constexpr const char* kCoins = "sTotalCoinsAvaliable";
constexpr int kInBackup = 1234;
constexpr int kInFile = 999;

fs::path FileIn(const fs::path& dir) { return dir / Store::kFileName; }
fs::path JournalIn(const fs::path& dir) { return dir / "progress.sqlite-journal"; }

// A store whose backup holds 1234 coins and whose file holds the later 999, so that the value read
// afterwards tells which of the two survived.
void MakeStore(const fs::path& dir) {
  auto store = Store::Open(dir);
  store->SetString("TRAINS", "1#0#1");
  store->SetInt(kCoins, kInBackup);
  ASSERT_TRUE(store->RefreshBackup());
  store->SetInt(kCoins, kInFile);
}

// An SQLite file system that works like the real one, except that, while `refuseJournalDelete` is on,
// deleting a rollback journal fails. Deleting the journal is the moment a commit takes effect, so a
// commit stopped there has written the file and left its hot journal: exactly what a kill or power cut
// at the last moment of a write leaves on disk.
struct CutOffVfs {
  static inline bool refuseJournalDelete = false;
  static inline sqlite3_vfs vfs{};
  static inline int (*realDelete)(sqlite3_vfs*, const char*, int) = nullptr;

  static int Delete(sqlite3_vfs* self, const char* name, int syncDir) {
    const std::string_view path(name);
    if (refuseJournalDelete && path.size() > 8 && path.substr(path.size() - 8) == "-journal") return SQLITE_IOERR_DELETE;
    return realDelete(self, name, syncDir);
  }
  static const char* Name() {
    if (realDelete == nullptr) {
      vfs = *sqlite3_vfs_find(nullptr);
      realDelete = vfs.xDelete;
      vfs.xDelete = &Delete;
      vfs.zName = "rx-cut-off";
      vfs.pNext = nullptr;
      sqlite3_vfs_register(&vfs, 0);
    }
    return vfs.zName;
  }
};

// Copies the store folder `from` into `to` as a write that sets the coins to `coins` is cut off at its
// last moment (see CutOffVfs); `from` itself is rolled back afterwards.
void CopyMidWrite(const fs::path& from, const fs::path& to, int coins) {
  {
    SQLite::Database db(FileIn(from), SQLite::OPEN_READWRITE, 0, CutOffVfs::Name());
    CutOffVfs::refuseJournalDelete = true;
    try {
      db.exec("UPDATE entries SET int_value = " + std::to_string(coins) + " WHERE key = 'sTotalCoinsAvaliable'");
      ADD_FAILURE() << "the commit was not cut off";
    } catch (const SQLite::Exception&) {
    }
    CutOffVfs::refuseJournalDelete = false;
    ASSERT_TRUE(fs::exists(JournalIn(from)));
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
      fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
  }
  // The next reader of `from` rolls the cut-off write back, as after a real crash.
  SQLite::Database(FileIn(from), SQLite::OPEN_READWRITE).execAndGet("PRAGMA user_version");
  EXPECT_FALSE(fs::exists(JournalIn(from)));
}

// Every file in the folder with its bytes: "touching nothing" means this stays the same.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    struct stat st {};
    ::stat(entry.path().c_str(), &st);
    const std::string bytes = ReadFile(entry.path());
    files[entry.path().filename().string()] = std::to_string(st.st_mode) + " " + std::to_string(bytes.size()) + " " +
                                              std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

struct Attempt {
  bool opened = false;
  bool recovered = false;
  int coins = 0;
  std::string error;
};

Attempt OpenHere(const fs::path& dir) {
  Attempt a;
  try {
    auto store = Store::Open(dir);
    a.opened = true;
    a.recovered = store->WasRecovered();
    a.coins = store->GetInt(kCoins);
  } catch (const StoreError& e) {
    a.error = e.what();
  }
  return a;
}

// Opens the store in a child process that runs as an ordinary user: permission bits do not bind root,
// which the tests may run as. Without root the child simply keeps the test's own user.
Attempt OpenAsOrdinaryUser(const fs::path& dir) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {false, false, 0, "pipe failed"};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    if (::getuid() == 0) {
      constexpr uid_t kNobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(3);
    }
    const Attempt a = OpenHere(dir);
    std::ostringstream out;
    out << a.opened << ' ' << a.recovered << ' ' << a.coins << ' ' << a.error;
    const std::string text = out.str();
    if (::write(pipeFds[1], text.data(), text.size()) < 0) _exit(4);
    _exit(0);
  }
  ::close(pipeFds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Attempt a;
  std::istringstream in(text);
  in >> a.opened >> a.recovered >> a.coins;
  std::getline(in >> std::ws, a.error);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) a.error = "the child failed (status " + std::to_string(status) + ")";
  return a;
}

enum class Outcome {
  Refused,   // StoreError naming the file; the folder untouched
  Opened,    // opened as it is, no recovery
  Restored,  // the file moved aside, the backup restored
};

// Spoils a folder made by MakeStore; returns what undoes the spoiling once the attempt is over (a
// lock released, permissions given back), or nothing.
using Spoil = std::function<std::function<void()>(const fs::path& dir)>;

struct Fault {
  const char* name;
  Spoil spoil;
  Outcome outcome;
  int coinsAfter;                   // read once the fault is undone (Refused) or from the opened store
  const char* messageHas = "";      // Refused: what the message says is wrong
  bool asOrdinaryUser = false;      // a permission fault: see OpenAsOrdinaryUser
  const char* leavesFile = nullptr; // a file (name prefix) that must exist afterwards
  bool reopens = true;              // Refused: whether the undone folder opens again
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

// An SQLite connection of another program that holds the file's write lock while it writes.
std::shared_ptr<SQLite::Database> HoldWriteLock(const fs::path& dir, int coins) {
  auto other = std::make_shared<SQLite::Database>(FileIn(dir), SQLite::OPEN_READWRITE);
  other->exec("BEGIN EXCLUSIVE");
  other->exec("UPDATE entries SET int_value = " + std::to_string(coins) + " WHERE key = 'sTotalCoinsAvaliable'");
  return other;
}

std::function<void()> ChmodFor(const fs::path& target, fs::perms mode, const fs::path& dir) {
  fs::permissions(dir, fs::perms::all);  // the ordinary user must reach the files
  const fs::perms old = fs::status(target).permissions();
  fs::permissions(target, mode);
  return [target, old] { fs::permissions(target, old); };
}

const Fault kFaults[] = {
    {"LockHeldThroughTheWait",
     [](const fs::path& dir) -> std::function<void()> {
       auto other = HoldWriteLock(dir, 5);
       return [other] { other->exec("ROLLBACK"); };
     },
     Outcome::Refused, kInFile, "locked by another program"},
    {"LockReleasedWhileWaiting",
     [](const fs::path& dir) -> std::function<void()> {
       auto other = HoldWriteLock(dir, 4321);
       auto release = std::make_shared<std::thread>([other] {
         std::this_thread::sleep_for(std::chrono::milliseconds(300));
         other->exec("COMMIT");
       });
       return [release] { release->join(); };
     },
     Outcome::Opened, 4321},
    {"FileWithModeNone",
     [](const fs::path& dir) { return ChmodFor(FileIn(dir), fs::perms::none, dir); },
     Outcome::Refused, kInFile, "cannot be opened for reading and writing", true},
    {"ReadOnlyFileWithItsJournal",
     [](const fs::path& dir) -> std::function<void()> {
       TempDir scratch;
       fs::remove_all(scratch.path);
       CopyMidWrite(dir, scratch.path, 5555);
       fs::copy(scratch.path, dir, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
       return ChmodFor(FileIn(dir), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, dir);
     },
     Outcome::Refused, kInFile, "read-only", true, "progress.sqlite-journal"},
    {"FolderThatCannotBeWritten",
     [](const fs::path& dir) -> std::function<void()> {
       using P = fs::perms;
       fs::permissions(dir, P::owner_read | P::owner_exec | P::group_read | P::group_exec | P::others_read |
                                P::others_exec);
       return {};
     },
     Outcome::Refused, kInFile, "cannot use the save folder", true},
    {"NewerVersion",
     [](const fs::path& dir) -> std::function<void()> {
       SQLite::Database(FileIn(dir), SQLite::OPEN_READWRITE).exec("PRAGMA user_version = 2");
       return {};
     },
     Outcome::Refused, kInFile, "newer version", false, nullptr, false},
    {"OwnJournalOfAWriteCutOff",
     [](const fs::path& dir) -> std::function<void()> {
       TempDir scratch;
       fs::remove_all(scratch.path);
       CopyMidWrite(dir, scratch.path, 5555);
       fs::copy(scratch.path, dir, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
       return {};
     },
     Outcome::Opened, kInFile},
    {"JournalOfAnotherStore",
     [](const fs::path& dir) -> std::function<void()> {
       TempDir other, cut;
       fs::remove_all(cut.path);
       auto store = Store::Open(other.path);
       store->SetInt(kCoins, 1);
       store.reset();
       CopyMidWrite(other.path, cut.path, 5555);
       fs::copy_file(JournalIn(cut.path), JournalIn(dir));
       return {};
     },
     Outcome::Opened, kInFile, "", false, "progress.sqlite-journal.foreign-"},
    {"JournalOfAFileBeingCreated",
     [](const fs::path& dir) -> std::function<void()> {
       // SQLite's journal of a new file records an original size of 0 pages: replayed, it would cut
       // our file to nothing.
       TempDir other;
       const fs::path file = other.path / "new.sqlite";
       SQLite::Database db(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
       db.exec("PRAGMA cache_size = 2");
       db.exec("BEGIN");
       db.exec("CREATE TABLE t (x)");
       for (int i = 0; i < 40; ++i) db.exec("INSERT INTO t VALUES ('" + std::string(3000, 'n') + "')");
       fs::copy_file(other.path / "new.sqlite-journal", JournalIn(dir));
       db.exec("ROLLBACK");
       return {};
     },
     Outcome::Opened, kInFile, "", false, "progress.sqlite-journal.foreign-"},
    {"StaleJournalOfThisStore",
     [](const fs::path& dir) -> std::function<void()> {
       TempDir cut;
       fs::remove_all(cut.path);
       CopyMidWrite(dir, cut.path, 5555);
       auto store = Store::Open(dir);
       for (int i = 0; i < 5; ++i) store->SetInt("later", i);
       store->SetInt(kCoins, kInFile);
       store.reset();
       fs::copy_file(JournalIn(cut.path), JournalIn(dir));
       return {};
     },
     Outcome::Opened, kInFile, "", false, "progress.sqlite-journal.foreign-"},
    {"TruncatedToHalf",
     [](const fs::path& dir) -> std::function<void()> {
       fs::resize_file(FileIn(dir), fs::file_size(FileIn(dir)) / 2);
       return {};
     },
     Outcome::Restored, kInBackup},
    {"Zeroed",
     [](const fs::path& dir) -> std::function<void()> {
       WriteFile(FileIn(dir), std::string(fs::file_size(FileIn(dir)), '\0'));
       return {};
     },
     Outcome::Restored, kInBackup},
    {"OtherSchema",
     [](const fs::path& dir) -> std::function<void()> {
       fs::remove(FileIn(dir));
       SQLite::Database other(FileIn(dir), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
       other.exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('me', 3)");
       return {};
     },
     Outcome::Restored, kInBackup},
};

class StoreFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleEnabled(false);
    Debug::ClearCapture();
  }
  void TearDown() override { Debug::SetConsoleEnabled(true); }
  TempDir dir;
};

class StoreFaults : public StoreFolder, public ::testing::WithParamInterface<Fault> {};

TEST_P(StoreFaults, OnlyDamageIsReplacedAndTheRightValueSurvives) {
  const Fault& fault = GetParam();
  MakeStore(dir.path);
  // Padding makes the file long enough that cutting it in half leaves pages to read.
  {
    SQLite::Database db(FileIn(dir.path), SQLite::OPEN_READWRITE);
    for (int i = 0; i < 12; ++i) {
      db.exec("INSERT INTO entries (key, string_value) VALUES ('filler" + std::to_string(i) + "', '" +
              std::string(1000, 'f') + "')");
    }
  }
  std::function<void()> undo = fault.spoil(dir.path);
  const auto before = Snapshot(dir.path);
  Debug::ClearCapture();

  const Attempt attempt = fault.asOrdinaryUser ? OpenAsOrdinaryUser(dir.path) : OpenHere(dir.path);
  const auto after = Snapshot(dir.path);
  if (undo) undo();

  switch (fault.outcome) {
    case Outcome::Refused: {
      ASSERT_FALSE(attempt.opened) << "coins " << attempt.coins;
      EXPECT_NE(attempt.error.find(dir.path.string()), std::string::npos) << attempt.error;
      EXPECT_NE(attempt.error.find(fault.messageHas), std::string::npos) << attempt.error;
      EXPECT_EQ(after, before) << "a refused open must leave the folder as it was";
      if (fault.leavesFile) {
        EXPECT_FALSE(FilesStartingWith(dir.path, fault.leavesFile).empty());
      }
      if (fault.reopens) {
        const Attempt again = OpenHere(dir.path);
        ASSERT_TRUE(again.opened) << again.error;
        EXPECT_FALSE(again.recovered);
        EXPECT_EQ(again.coins, fault.coinsAfter);
      } else {
        EXPECT_EQ(SQLite::Database(FileIn(dir.path)).execAndGet("SELECT int_value FROM entries WHERE key = "
                                                                "'sTotalCoinsAvaliable'")
                      .getInt(),
                  fault.coinsAfter);
      }
      break;
    }
    case Outcome::Opened:
      ASSERT_TRUE(attempt.opened) << attempt.error;
      EXPECT_FALSE(attempt.recovered);
      EXPECT_EQ(attempt.coins, fault.coinsAfter);
      EXPECT_TRUE(FilesStartingWith(dir.path, "progress.sqlite.corrupt-").empty());
      if (fault.leavesFile) {
        const auto left = FilesStartingWith(dir.path, fault.leavesFile);
        ASSERT_EQ(left.size(), 1u);
        EXPECT_GE(Debug::CountContaining(left[0].string()), 1) << "the log says where the journal went";
      }
      break;
    case Outcome::Restored:
      ASSERT_TRUE(attempt.opened) << attempt.error;
      EXPECT_TRUE(attempt.recovered);
      EXPECT_EQ(attempt.coins, fault.coinsAfter);
      EXPECT_EQ(FilesStartingWith(dir.path, "progress.sqlite.corrupt-").size(), 1u);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& param) { return std::string(param.param.name); });

// A damaged file is only moved aside once its replacement is known to be readable: with a backup that
// cannot be read (no permission), moving it would leave nothing to restore and nothing in place.
TEST_F(StoreFolder, ADamagedFileStaysWhileItsBackupCannotBeRead) {
  MakeStore(dir.path);
  WriteFile(FileIn(dir.path), "garbage");
  fs::permissions(FileIn(dir.path), fs::perms::all);  // the ordinary user may write the damaged file
  std::function<void()> undo = ChmodFor(dir.path / Store::kBackupFileName, fs::perms::none, dir.path);
  const auto before = Snapshot(dir.path);

  const Attempt attempt = OpenAsOrdinaryUser(dir.path);
  const auto after = Snapshot(dir.path);
  undo();

  EXPECT_FALSE(attempt.opened);
  EXPECT_NE(attempt.error.find((dir.path / Store::kBackupFileName).string()), std::string::npos) << attempt.error;
  EXPECT_EQ(after, before);
  const Attempt again = OpenHere(dir.path);
  EXPECT_TRUE(again.recovered);
  EXPECT_EQ(again.coins, kInBackup);
}

// --- New stores ----------------------------------------------------------------------------------

// A start cut off while creating the very first store leaves a part-made draft, or (from an older
// build) an empty file; either way the next start simply begins a new store and tells nobody.
TEST_F(StoreFolder, ACutOffFirstCreationGivesANewStoreWithoutANotice) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> leave;
  };
  const Case cases[] = {
      {"part-made draft",
       [](const fs::path& d) {
         WriteFile(d / "progress.sqlite.new", std::string("SQLite format 3\0", 16) + std::string(300, '\x11'));
         WriteFile(d / "progress.sqlite.new-journal", std::string(512, '\x22'));
       }},
      {"empty file", [](const fs::path& d) { WriteFile(d / "progress.sqlite", ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    c.leave(folder.path);
    auto store = Store::Open(folder.path);
    EXPECT_FALSE(store->WasRecovered());
    EXPECT_EQ(store->TakeRecoveryNotice(), "");
    EXPECT_FALSE(fs::exists(folder.path / "progress.sqlite.new"));
    EXPECT_FALSE(fs::exists(folder.path / "progress.sqlite.new-journal"));
    store->SetInt(kCoins, 2500);
    store.reset();
    EXPECT_EQ(OpenHere(folder.path).coins, 2500);
  }
}

// --- Backups -------------------------------------------------------------------------------------

// The backup follows every checkpoint, so a store damaged later loses only what came after the last
// one (the level being played), never the whole session.
TEST_F(StoreFolder, ARestoreLosesOnlyWhatCameAfterTheLastCheckpoint) {
  {
    auto store = Store::Open(dir.path);
    store->SetInt("StarsGainedInEachLevel1", 3);  // level 1 done: its results are checkpointed
    ASSERT_TRUE(store->RefreshBackup());
    store->SetInt("StarsGainedInEachLevel2", 2);  // level 2 done
    ASSERT_TRUE(store->RefreshBackup());
    store->SetInt(kCoins, 77);  // a run still in progress
  }
  WriteFile(FileIn(dir.path), "garbage");

  auto store = Store::Open(dir.path);
  EXPECT_TRUE(store->WasRecovered());
  EXPECT_EQ(store->GetInt("StarsGainedInEachLevel1"), 3);
  EXPECT_EQ(store->GetInt("StarsGainedInEachLevel2"), 2);
  EXPECT_FALSE(store->HasKey(kCoins));
}

}  // namespace
}  // namespace rx
