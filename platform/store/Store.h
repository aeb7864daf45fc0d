#pragma once
// The saved-progress store: named 32-bit integers and named strings kept in one SQLite file.
//
// Every write is committed on its own, at once, durably (rollback journal, synchronous=EXTRA: the
// folder is synced after the journal is deleted), so a crash or power cut loses at most the write in
// flight. All entries are held in memory as well: reads never touch SQLite (the game reads some keys
// every frame), and a value whose write failed (disk full) stays readable for the session and is
// written again with the next write.
//
// Opening tells damage from trouble:
//   - damaged: not an SQLite file, failing PRAGMA quick_check, or not a store of ours (application id,
//     entries table). The file is moved aside to "progress.sqlite.corrupt-<UTC time>", the backup
//     "progress.sqlite.bak" is restored (or a fresh store begun when there is no usable backup), every
//     path involved is logged and the player is told once (TakeRecoveryNotice);
//   - trouble: a lock held by another program (waited for up to 2 s), no permission, a read-only file
//     or file system, an I/O error, a store of a newer version. Open throws StoreError naming the file
//     and the problem, and nothing in the folder is changed.
// The file is checked through a read-only connection; a rollback journal beside it is replayed only
// when it provably belongs to it (HotJournal), any other is set aside as "<file>-journal.foreign-…".
// A new store is built under "progress.sqlite.new" and renamed into place.
//
// The backup is a checked copy, refreshed when the store opens and at every RefreshBackup (the game
// calls it when a level's results are written), so a restore loses at most the run in progress.
// Nothing is overwritten or deleted silently.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/StoreError.h"

namespace SQLite {
class Database;
}

namespace rx {

class Store {
 public:
  static constexpr const char* kFileName = "progress.sqlite";
  static constexpr const char* kBackupFileName = "progress.sqlite.bak";

  // Opens (creating the folder, mode 0700, and the file when absent) saveDir/progress.sqlite, recovering
  // a damaged file as described above. Throws StoreError, naming the path, on any trouble. Does not
  // lock the folder: the program holds a SaveFolderLock for that.
  static std::unique_ptr<Store> Open(const std::filesystem::path& saveDir);
  // A store that lives in memory only and starts empty; for tests.
  static std::unique_ptr<Store> InMemory();

  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  // Makes one last attempt at writes that are still pending; logs every key that stays unsaved.
  ~Store();

  // The integer under `key`; `defaultValue` when the key is absent or holds a string.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // The string under `key`; `defaultValue` when the key is absent or holds an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  // Whether `key` exists, whatever its type. Keys are case-sensitive.
  bool HasKey(std::string_view key) const;

  // Each of these changes the value in memory at once and commits it to the file before returning.
  // A failed commit is logged, never thrown; the change is kept and written with the next write.
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Copies the store, checked, over the backup. False (and a log line) when that fails; the previous
  // backup then stays. Does nothing for an in-memory store.
  bool RefreshBackup();

  // True when this open found a damaged or foreign file and replaced it (from the backup or fresh).
  bool WasRecovered() const { return recovered; }
  // The message for the player about that recovery, once: empty on every later call.
  std::string TakeRecoveryNotice();

  // True while some change has not reached the file yet (a write failed and waits for a retry).
  bool HasUnsavedChanges() const { return clearPending || !pending.empty(); }
  // The file and its backup; empty for an in-memory store.
  const std::filesystem::path& Path() const { return path; }
  const std::filesystem::path& BackupPath() const { return backupPath; }

  // Test hook: while on, the file may not grow by a single page, so a write that needs more room fails
  // with SQLITE_FULL exactly as on a full disk.
  void LimitGrowthForTest(bool limited);

 private:
  using Value = std::variant<std::int64_t, std::string>;

  Store(std::unique_ptr<SQLite::Database> db, std::filesystem::path path, std::filesystem::path backupPath);

  static std::unique_ptr<Store> OpenIn(const std::filesystem::path& saveDir);
  void LoadAll();
  void Write(std::string_view key, std::optional<Value> value);
  // Commits every pending change in one transaction; on failure keeps them and says why in `error`.
  bool Flush(std::string& error);

  std::unique_ptr<SQLite::Database> db;
  std::filesystem::path path;
  std::filesystem::path backupPath;
  std::map<std::string, Value, std::less<>> entries;
  // Changes not yet committed: a value to write, or nullopt for a deletion. `clearPending` stands for
  // a DeleteAll that comes before all of them.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  bool clearPending = false;
  bool recovered = false;
  std::string recoveryNotice;
  std::int64_t defaultMaxPages = 0;
};

}  // namespace rx
