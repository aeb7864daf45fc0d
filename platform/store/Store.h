#pragma once
// The saved-progress store: named 32-bit integers and named strings kept in one SQLite file.
//
// Every write is committed on its own, at once, with synchronous=FULL, so a crash or power cut loses
// at most the write in flight. All entries are held in memory as well: reads never touch SQLite (the
// game reads some keys every frame), and a value whose write failed (disk full) stays readable for the
// session and is written again with the next write.
//
// Opening a file checks it (PRAGMA quick_check, and that it is a store of ours). A good file is copied
// to "progress.sqlite.bak" with SQLite's backup API. A damaged one is moved aside to
// "progress.sqlite.corrupt-<UTC time>", the backup is restored (or a fresh store begun when there is
// no usable backup), every path involved is logged and the player is told once (TakeRecoveryNotice).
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

  // Opens (creating the folder and the file when absent) saveDir/progress.sqlite, recovering a damaged
  // file as described above. Throws StoreError, naming the path, when the location cannot be written.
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
