/*
 * Drives the key-value Store through its public calls and judges it by what can be read back, from
 * the same object, from a reopened one or over a separate SQLite connection. The parameterised
 * suites run one body for the memory and file variants, and another over a table of ways to spoil
 * the file. Recovery tests build a store, close it, damage its files, open it again, then compare
 * the values, the files set aside, the log and the one-time notice. Log checks count captured
 * messages, so several tests clear the capture just before the step they examine. The last tests
 * cover PlayerPrefs forwarding and the choice of save folder from environment variables.
 */
#include "platform/store/Store.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveDir.h"
#include "tests/platform/store/StoreFiles.h"

namespace rx {
namespace {

using test::FilesStartingWith;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so no two tests share a folder. A store
// held by a derived fixture is destroyed before this base's `dir`, which closes the file before
// its folder is deleted.
class StoreTestBase : public ::testing::Test {
 protected:
  void SetUp() override {
    // This setting does not belong to the fixture object, so TearDown has to put it back. Messages
    // are still captured while the console is off, and the CountContaining checks depend on that.
    Debug::SetConsoleEnabled(false);
    Debug::ClearCapture();
  }
  void TearDown() override { Debug::SetConsoleEnabled(true); }

  TempDir dir;
  // The names are spelled out here instead of taken from Store, so renaming the files there makes
  // these tests fail.
  fs::path File() const { return dir.path / "progress.sqlite"; }
  fs::path Backup() const { return dir.path / "progress.sqlite.bak"; }
};

// The same behaviour must hold for the in-memory store and for a file, and in a file it must hold
// again after closing and reopening it.
class StoreBasics : public StoreTestBase, public ::testing::WithParamInterface<bool> {
 protected:
  // Overriding hides the base SetUp, so it has to be called by hand; otherwise the console stays
  // on and older messages stay in the capture.
  void SetUp() override {
    StoreTestBase::SetUp();
    store = GetParam() ? Store::Open(dir.path) : Store::InMemory();
  }
  // Runs `check` on the open store and, for a file, once more after reopening it.
  void CheckNowAndAfterReopen(const std::function<void(const Store&)>& check) {
    check(*store);
    if (!GetParam()) return;
    // The old store must be closed first. Assigning the result of Open directly would evaluate
    // Open while the previous object still had the file in use.
    store.reset();
    store = Store::Open(dir.path);
    EXPECT_FALSE(store->WasRecovered());
    check(*store);
  }
  // CheckNowAndAfterReopen replaces this object, so checks take the store as a parameter and must
  // not keep a reference from before the call.
  std::unique_ptr<Store> store;
};

TEST_P(StoreBasics, ValuesRoundTrip) {
  // Used as both key and value. If either were pasted into the SQL text, the quote and parenthesis
  // would end the literal and the rest would run as a statement.
  const std::string sqlLike = "'); DROP TABLE entries; --";
  store->SetInt("sTotalCoinsAvaliable", 2500);
  store->SetInt("PlayerPref", -1);
  store->SetInt("max", std::numeric_limits<int>::max());
  store->SetInt("min", std::numeric_limits<int>::min());
  store->SetString("TRAINS", "1#0#0");
  store->SetString("empty", "");
  store->SetString("FBlike", "Done");
  store->SetString(sqlLike, sqlLike);
  // The explicit length 10 counts the zero byte in the middle; without it the string would end
  // after "nul". The key holds UTF-8 bytes outside ASCII.
  store->SetString("wagon \xc3\xa9t\xc3\xa9", std::string("nul\0inside", 10));
  store->SetInt("PlayerPref", 7);  // overwrite

  CheckNowAndAfterReopen([&](const Store& s) {
    EXPECT_EQ(s.GetInt("sTotalCoinsAvaliable"), 2500);
    EXPECT_EQ(s.GetInt("PlayerPref"), 7);
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.GetString("TRAINS"), "1#0#0");
    EXPECT_TRUE(s.HasKey("empty"));
    // A stored empty string is a value, not an absence: "fallback" here would mean that the two
    // had been confused.
    EXPECT_EQ(s.GetString("empty", "fallback"), "");
    EXPECT_EQ(s.GetString("FBlike"), "Done");
    EXPECT_EQ(s.GetString(sqlLike), sqlLike);
    EXPECT_EQ(s.GetString("wagon \xc3\xa9t\xc3\xa9"), std::string("nul\0inside", 10));
  });
}

TEST_P(StoreBasics, AbsentAndMismatchedKeysGiveTheDefault) {
  store->SetInt("UnloackedLevelsCount", 3);
  store->SetString("follow", "Done");
  store->SetString("numberAsText", "42");
  // The later string replaces the integer under the same key, type included, so GetInt on it gives
  // the default -1 afterwards.
  store->SetInt("changesType", 5);
  store->SetString("changesType", "now a string");

  CheckNowAndAfterReopen([](const Store& s) {
    EXPECT_EQ(s.GetInt("videosWatched"), 0);
    EXPECT_EQ(s.GetInt("videosWatched", 5), 5);
    EXPECT_EQ(s.GetString("subscribe"), "");
    EXPECT_EQ(s.GetString("subscribe", "none"), "none");
    EXPECT_FALSE(s.HasKey("subscribe"));

    // A default other than 0 tells a real fallback from text that was converted to the number 0.
    EXPECT_EQ(s.GetInt("follow", -3), -3);
    // Text is not parsed as a number: "42" read as an integer gives the default 0, not 42.
    EXPECT_EQ(s.GetInt("numberAsText"), 0);
    EXPECT_EQ(s.GetString("UnloackedLevelsCount", "x"), "x");
    EXPECT_EQ(s.GetString("changesType"), "now a string");
    EXPECT_EQ(s.GetInt("changesType", -1), -1);
    EXPECT_TRUE(s.HasKey("follow"));
    EXPECT_TRUE(s.HasKey("UnloackedLevelsCount"));
  });
}

TEST_P(StoreBasics, KeysAreCaseSensitive) {
  store->SetInt("FBlike", 1);
  store->SetInt("fblike", 2);
  store->SetInt("FBLIKE", 3);

  CheckNowAndAfterReopen([](const Store& s) {
    EXPECT_EQ(s.GetInt("FBlike"), 1);
    EXPECT_EQ(s.GetInt("fblike"), 2);
    EXPECT_EQ(s.GetInt("FBLIKE"), 3);
    // This spelling was never written, so a lookup that ignored case would wrongly find one of the
    // other three.
    EXPECT_FALSE(s.HasKey("FbLike"));
  });
}

TEST_P(StoreBasics, DeletedKeysStayDeleted) {
  store->SetInt("a", 1);
  store->SetString("b", "two");
  store->SetInt("c", 3);
  store->DeleteKey("a");
  // Deleting a key that does not exist must pass quietly and leave the others alone.
  store->DeleteKey("never-set");
  CheckNowAndAfterReopen([](const Store& s) {
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetString("b"), "two");
  });

  // In the file variant this already acts on the reopened store. The write that follows shows that
  // a cleared store still accepts values, and that clearing does not wipe them later.
  store->DeleteAll();
  store->SetInt("afterClear", 9);
  CheckNowAndAfterReopen([](const Store& s) {
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_FALSE(s.HasKey("c"));
    EXPECT_EQ(s.GetInt("afterClear"), 9);
  });
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, StoreBasics, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "File" : "Memory"; });

// --- Damaged files -------------------------------------------------------------------------------

struct Damage {
  const char* name;
  // Receives the path of the store file and runs while no store has it open.
  std::function<void(const fs::path&)> apply;
  bool movedAside = true;  // false where the file is gone rather than damaged
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Damage;
// otherwise a failing parameter is printed as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class StoreRecovery : public StoreTestBase, public ::testing::WithParamInterface<Damage> {
 protected:
  // A store whose backup holds 1234 coins, and whose file holds a later 999 and many more pages, so
  // that recovered values can be told apart from the damaged file's.
  void MakeStoreWithBackup() {
    {
      auto store = Store::Open(dir.path);
      store->SetInt("sTotalCoinsAvaliable", 1234);
      store->SetString("TRAINS", "1#0#1");
      // Twenty values of 1000 bytes make at least 20000 bytes, above the 16384 that the test
      // demands before it applies the damage.
      for (int i = 0; i < 20; ++i) store->SetString("filler" + std::to_string(i), std::string(1000, 'x'));
    }
    auto store = Store::Open(dir.path);  // a good file is backed up on opening
    // Written after the backup was taken, so 999 exists in the main file alone and reading 1234
    // later proves a restore.
    store->SetInt("sTotalCoinsAvaliable", 999);
  }
};

TEST_P(StoreRecovery, DamagedFileIsMovedAsideAndTheBackupRestored) {
  MakeStoreWithBackup();
  // The damages cut or overwrite at fixed offsets, up to byte 8255, so a smaller file would make
  // some of them meaningless or index past its end.
  ASSERT_GT(fs::file_size(File()), 4u * 4096u);
  GetParam().apply(File());
  // Read before opening, because Open moves the file. In the "Missing" case there is nothing to
  // read, and the comparison is skipped since movedAside is false.
  const std::string damagedBytes = fs::exists(File()) ? ReadFile(File()) : "";
  Debug::ClearCapture();

  auto store = Store::Open(dir.path);

  EXPECT_EQ(store->GetInt("sTotalCoinsAvaliable"), 1234);
  EXPECT_EQ(store->GetString("TRAINS"), "1#0#1");
  EXPECT_EQ(store->GetString("filler19"), std::string(1000, 'x'));
  const auto aside = FilesStartingWith(dir.path, "progress.sqlite.corrupt-");
  if (GetParam().movedAside) {
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), damagedBytes) << "the damaged file must be kept as it was";
    EXPECT_GE(Debug::CountContaining(aside[0].string()), 1);
  } else {
    EXPECT_TRUE(aside.empty());
  }
  EXPECT_GE(Debug::CountContaining(File().string()), 1);
  EXPECT_GE(Debug::CountContaining(Backup().string()), 1);

  EXPECT_TRUE(store->WasRecovered());
  // Taking the notice uses it up, so the second call gives an empty string, while WasRecovered
  // stays true for the life of this object.
  const std::string notice = store->TakeRecoveryNotice();
  EXPECT_NE(notice.find("restored from the last backup"), std::string::npos) << notice;
  EXPECT_EQ(store->TakeRecoveryNotice(), "");
  EXPECT_TRUE(store->WasRecovered());

  // The restored file is a good store: it takes writes and opens cleanly next time.
  store->SetInt("sTotalCoinsAvaliable", 1500);
  store.reset();
  store = Store::Open(dir.path);
  EXPECT_FALSE(store->WasRecovered());
  EXPECT_EQ(store->TakeRecoveryNotice(), "");
  // 1500 rather than 1234 shows that the second opening read the repaired file and did not fall
  // back to the backup again.
  EXPECT_EQ(store->GetInt("sTotalCoinsAvaliable"), 1500);
}

void TruncateTo(const fs::path& p, std::uintmax_t size) { fs::resize_file(p, size); }

// Except for "Missing", each entry leaves something at the path that must be kept byte for byte.
// The cut to 60 bytes ends inside SQLite's 100-byte file header.
const Damage kDamages[] = {
    {"TruncatedToHalf", [](const fs::path& p) { TruncateTo(p, fs::file_size(p) / 2); }},
    {"TruncatedToOnePage", [](const fs::path& p) { TruncateTo(p, 4096); }},
    {"TruncatedInsideTheHeader", [](const fs::path& p) { TruncateTo(p, 60); }},
    {"TruncatedToNothing", [](const fs::path& p) { TruncateTo(p, 0); }},
    {"ZeroFilled", [](const fs::path& p) { WriteFile(p, std::string(fs::file_size(p), '\0')); }},
    {"BadHeader",
     [](const fs::path& p) {
       std::string bytes = ReadFile(p);
       // Sixteen characters replace the sixteen bytes of SQLite's header string, so the file keeps
       // its length and the rest of its content.
       bytes.replace(0, 16, "NOT SQLITE AT AL");
       WriteFile(p, bytes);
     }},
    {"GarbageInsideAPage",
     [](const fs::path& p) {
       std::string bytes = ReadFile(p);
       // Overwrites bytes 8192 to 8255, the start of the third 4096-byte block. Header and file
       // size stay as they were, so the damage shows only when the content itself is examined.
       for (std::size_t i = 2 * 4096; i < 2 * 4096 + 64; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
       WriteFile(p, bytes);
     }},
    {"TextFile", [](const fs::path& p) { WriteFile(p, "coins=1000000\n"); }},
    {"ForeignSchema",
     [](const fs::path& p) {
       // Without the removal, the new table would be added to the existing store, whose own
       // entries would still be there.
       fs::remove(p);
       SQLite::Database other(p, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
       // This is a sound SQLite database, just not one of ours, so it has to be recognised by its
       // tables rather than by a read error.
       other.exec("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('me', 3)");
     }},
    {"Missing", [](const fs::path& p) { fs::remove(p); }, false},
};

INSTANTIATE_TEST_SUITE_P(Damages, StoreRecovery, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.name); });

// With no usable backup the player gets a fresh, empty store, and every damaged file is kept.
TEST_F(StoreTestBase, DamagedFileWithoutUsableBackupStartsFresh) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoilBackup;
    const char* backupAsidePrefix;  // nullptr: no backup to move aside
  };
  const Case cases[] = {
      {"no backup", [](const fs::path& b) { fs::remove(b); }, nullptr},
      {"damaged backup", [](const fs::path& b) { WriteFile(b, std::string(8192, '\0')); }, "progress.sqlite.bak.corrupt-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder per case keeps the files set aside in one case out of the counts of the next.
    TempDir folder;
    {
      auto store = Store::Open(folder.path);
      store->SetInt("sTotalCoinsAvaliable", 1234);
    }
    c.spoilBackup(folder.path / "progress.sqlite.bak");
    WriteFile(folder.path / "progress.sqlite", "garbage");
    Debug::ClearCapture();

    auto store = Store::Open(folder.path);

    EXPECT_FALSE(store->HasKey("sTotalCoinsAvaliable"));
    EXPECT_EQ(FilesStartingWith(folder.path, "progress.sqlite.corrupt-").size(), 1u);
    if (c.backupAsidePrefix != nullptr) {
      EXPECT_EQ(FilesStartingWith(folder.path, c.backupAsidePrefix).size(), 1u);
    }
    EXPECT_GE(Debug::CountContaining((folder.path / "progress.sqlite.bak").string()), 1);
    EXPECT_TRUE(store->WasRecovered());
    // The wording differs from that of a restore, so the player can tell lost progress from
    // recovered progress.
    EXPECT_NE(store->TakeRecoveryNotice().find("a new save has been started"), std::string::npos);
    EXPECT_EQ(store->TakeRecoveryNotice(), "");

    store->SetInt("sTotalCoinsAvaliable", 2500);
    store.reset();
    store = Store::Open(folder.path);
    EXPECT_FALSE(store->WasRecovered());
    EXPECT_EQ(store->GetInt("sTotalCoinsAvaliable"), 2500);
  }
}

// --- Locations that cannot be written ------------------------------------------------------------

TEST_F(StoreTestBase, UnwritableLocationThrowsNamingThePath) {
  // Tests run as root, which ignores permission bits, so these places are unusable by their shape.
  WriteFile(dir.path / "file.txt", "a regular file");
  fs::create_directories(dir.path / "folder" / "progress.sqlite");
  // The first place would need a folder beneath a regular file; the second has a directory where
  // the store file belongs. Neither can work, even for root.
  const fs::path places[] = {dir.path / "file.txt" / "sub", dir.path / "folder"};
  for (const fs::path& place : places) {
    SCOPED_TRACE(place.string());
    try {
      auto store = Store::Open(place);
      ADD_FAILURE() << "opened a store at an unusable place";
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(place.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(fs::is_directory(dir.path / "folder" / "progress.sqlite")) << "nothing may be moved or removed";
}

// --- Writes that fail during play ----------------------------------------------------------------

// What a second connection (another process, the next start) finds in the file.
std::optional<std::string> StringOnDisk(const fs::path& file, const std::string& key) {
  // A separate connection sees what was committed to the file, not the values that the Store under
  // test still holds in memory.
  SQLite::Database db(file, SQLite::OPEN_READONLY);
  SQLite::Statement query(db, "SELECT string_value FROM entries WHERE key = ?1");
  query.bind(1, key);
  // No row gives nullopt, which keeps a key that was never written apart from one holding an empty
  // string.
  if (!query.executeStep()) return std::nullopt;
  return query.getColumn(0).getString();
}

TEST_F(StoreTestBase, FailedWriteIsKeptInMemoryAndRetriedWithTheNextWrite) {
  const std::string big(64 * 1024, 'T');  // needs new pages, which a full disk cannot give
  auto store = Store::Open(dir.path);
  store->SetInt("sTotalCoinsAvaliable", 100);

  store->LimitGrowthForTest(true);
  store->SetString("TRAINS", big);

  EXPECT_EQ(store->GetString("TRAINS"), big);
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_EQ(StringOnDisk(File(), "TRAINS"), std::nullopt) << "the write must really have failed";
  EXPECT_EQ(Debug::CountContaining("cannot save \"TRAINS\" to " + File().string()), 1);

  store->SetInt("sTotalCoinsAvaliable", 200);  // still no room: fails again, both kept
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_EQ(store->GetInt("sTotalCoinsAvaliable"), 200);

  store->LimitGrowthForTest(false);  // room again
  // One small write to another key is enough to carry the pending ones with it: both the 64 KiB
  // string and the 200 reach the file.
  store->SetInt("PlayerPref", -1);
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(StringOnDisk(File(), "TRAINS"), big);

  store.reset();
  // The object that kept the values in memory is gone, so what is read from here on came from
  // disk.
  store = Store::Open(dir.path);
  EXPECT_EQ(store->GetString("TRAINS"), big);
  EXPECT_EQ(store->GetInt("sTotalCoinsAvaliable"), 200);
  EXPECT_EQ(store->GetInt("PlayerPref"), -1);
}

TEST_F(StoreTestBase, ChangesStillUnsavedAtCloseAreLoggedByKey) {
  auto store = Store::Open(dir.path);
  store->LimitGrowthForTest(true);
  store->SetString("TRAINS", std::string(64 * 1024, 'T'));
  // The failed SetString has already logged a message naming "TRAINS". Without this, the count
  // after closing would include it and exceed 1.
  Debug::ClearCapture();
  store.reset();
  EXPECT_EQ(Debug::CountContaining("\"TRAINS\""), 1);
  EXPECT_EQ(Debug::CountContaining("are lost"), 1);
}

// --- PlayerPrefs ---------------------------------------------------------------------------------

TEST_F(StoreTestBase, PlayerPrefsForwardsToTheCurrentStore) {
  auto store = Store::InMemory();
  // PlayerPrefs is handed a raw pointer while the test keeps ownership, so it must be detached
  // before the store is destroyed at the end of the test.
  PlayerPrefs::SetStore(store.get());
  PlayerPrefs::SetInt("sTotalCoinsAvaliable", 2500);
  PlayerPrefs::SetString("TRAINS", "1#0");
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::DeleteKey("gone");
  EXPECT_EQ(store->GetInt("sTotalCoinsAvaliable"), 2500);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 2500);
  EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), "1#0");
  EXPECT_EQ(PlayerPrefs::GetInt("videosWatched2", 7), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));

  PlayerPrefs::SetStore(nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable", 5), 5);
  EXPECT_EQ(PlayerPrefs::GetString("TRAINS", "none"), "none");
  EXPECT_FALSE(PlayerPrefs::HasKey("TRAINS"));
  // With no store set, the write is dropped and logged; the detached store must still hold 2500.
  PlayerPrefs::SetInt("sTotalCoinsAvaliable", 1);
  EXPECT_EQ(Debug::CountContaining("PlayerPrefs.SetInt(\"sTotalCoinsAvaliable\") with no store"), 1);
  EXPECT_EQ(store->GetInt("sTotalCoinsAvaliable"), 2500);
}

// --- Save folder ---------------------------------------------------------------------------------

// Sets an environment variable (nullptr unsets it) for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    // The value is copied because the pointer from getenv may become invalid once the variable is
    // changed.
    if (const char* old = std::getenv(name)) saved = old;
    Set(value);
  }
  // A variable that was unset before is unset again, whereas one that was set to an empty string
  // gets the empty string back.
  ~ScopedEnv() { Set(saved ? saved->c_str() : nullptr); }

 private:
  void Set(const char* value) {
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Just the pointer is kept, and the destructor uses it again, so the name must outlive this
  // object; string literals do.
  const char* name;
  std::optional<std::string> saved;
};

TEST(SaveDir, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/rail-express"},
      {nullptr, "/home/driver/.local/share/rail-express"},
      {"", "/home/driver/.local/share/rail-express"},
      {"relative/data", "/home/driver/.local/share/rail-express"},  // ignored, as the XDG rules say
  };
  ScopedEnv home("HOME", "/home/driver");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    // Destroyed at the end of each pass, so the next case starts from the original value, while
    // HOME stays fixed for the whole loop.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DefaultSaveDir(), fs::path(c.expected));
  }
}

}  // namespace
}  // namespace rx
