/*
 * Opens the lock file without following a symbolic link, then tries flock without waiting; the
 * returned object owns the descriptor, and closing it releases the lock.
 */
#include "platform/store/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/store/StoreError.h"

namespace rx {

std::unique_ptr<SaveFolderLock> SaveFolderLock::TryAcquire(const std::filesystem::path& dir) {
  std::filesystem::path file = dir / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    throw StoreError("cannot open the lock file " + file.string() + ": " + std::strerror(errno));
  }
  int rc = 0;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return nullptr;
    throw StoreError("cannot lock " + file.string() + ": " + std::strerror(error));
  }
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<SaveFolderLock>(new SaveFolderLock(fd, std::move(file)));
}

SaveFolderLock::~SaveFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace rx
