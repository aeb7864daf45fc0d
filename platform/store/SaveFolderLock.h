#pragma once
// One running game per save folder. Two copies writing the same store would each keep their own
// in-memory copy of the progress and overwrite the other's writes, so the first copy takes an
// advisory lock (flock) on "<folder>/lock" and holds it for as long as it runs; the kernel drops it
// when the process ends, however it ends, so there is never a stale lock to clean up. The lock file
// stays in the folder and is never removed (removing it would let a third copy lock a fresh file).
// The descriptor is close-on-exec: a browser started by the game does not inherit the lock.
#include <filesystem>
#include <memory>

namespace rx {

class SaveFolderLock {
 public:
  static constexpr const char* kFileName = "lock";

  // Takes the lock on an existing folder. Null when another process holds it; throws StoreError,
  // naming the path, when the lock file cannot be created or opened.
  static std::unique_ptr<SaveFolderLock> TryAcquire(const std::filesystem::path& dir);

  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;
  // Releases the lock.
  ~SaveFolderLock();

  const std::filesystem::path& path() const { return path_; }

 private:
  SaveFolderLock(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}

  int fd_ = -1;
  std::filesystem::path path_;
};

}  // namespace rx
