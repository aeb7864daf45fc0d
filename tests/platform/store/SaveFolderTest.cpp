// The save folder around the store: one running game per folder, the folder's own mode, and the log
// file that lives beside the progress.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "platform/core/Debug.h"
#include "platform/store/SaveDir.h"
#include "platform/store/SaveFolderLock.h"
#include "platform/store/Store.h"
#include "tests/platform/store/StoreFiles.h"

namespace rx {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// Whether a separate process can take the folder's lock right now.
bool AnotherProcessGetsTheLock(const fs::path& dir) {
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      _exit(SaveFolderLock::TryAcquire(dir) ? 0 : 1);
    } catch (...) {
      _exit(2);
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "status " << status;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SaveFolderLockTest, OneProcessAtATimeAndTheLockGoesWithItsHolder) {
  TempDir dir;
  EXPECT_TRUE(AnotherProcessGetsTheLock(dir.path)) << "a lock that another process held has gone with it";
  {
    auto lock = SaveFolderLock::TryAcquire(dir.path);
    ASSERT_NE(lock, nullptr);
    EXPECT_FALSE(AnotherProcessGetsTheLock(dir.path));
    EXPECT_EQ(SaveFolderLock::TryAcquire(dir.path), nullptr) << "a second copy in this process is refused too";
  }
  EXPECT_TRUE(AnotherProcessGetsTheLock(dir.path));
  EXPECT_TRUE(fs::exists(dir.path / SaveFolderLock::kFileName)) << "the lock file stays";
}

// A process killed while it holds the lock (no destructor runs) leaves no stale lock behind.
TEST(SaveFolderLockTest, AKilledHolderLeavesNoStaleLock) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    auto lock = SaveFolderLock::TryAcquire(dir.path);
    const char byte = lock ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) _exit(1);
    ::pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  EXPECT_EQ(SaveFolderLock::TryAcquire(dir.path), nullptr);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_NE(SaveFolderLock::TryAcquire(dir.path), nullptr);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(SaveFolderTest, NewFoldersArePrivateAndAnEmptyPathIsRefused) {
  TempDir dir;
  ::chmod(dir.path.c_str(), 0755);
  const fs::path nested = dir.path / "data" / "rail-express";
  MakeSaveFolder(nested);
  auto mode = [](const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
  };
  EXPECT_EQ(mode(dir.path / "data"), 0700u);
  EXPECT_EQ(mode(nested), 0700u);
  EXPECT_EQ(mode(dir.path), 0755u) << "a folder that exists keeps its mode";
  MakeSaveFolder(nested);  // already there: fine

  EXPECT_THROW(MakeSaveFolder(""), StoreError);
  test::WriteFile(dir.path / "file", "x");
  EXPECT_THROW(MakeSaveFolder(dir.path / "file"), StoreError);
}

// Descriptors a started program (the browser) would inherit: every one the save folder's lock, the
// log file and the store hold must be close-on-exec.
TEST(SaveFolderTest, NoDescriptorOfTheFolderSurvivesAnExec) {
  TempDir dir;
  Debug::SetConsoleEnabled(false);
  auto lock = SaveFolderLock::TryAcquire(dir.path);
  ASSERT_TRUE(Debug::OpenLogFile((dir.path / "railexpress.log").string()));
  auto store = Store::Open(dir.path);
  store->SetInt("sTotalCoinsAvaliable", 1);

  int checked = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(entry.path(), ec);
    if (ec || target.string().rfind(dir.path.string(), 0) != 0) continue;
    const int fd = std::stoi(entry.path().filename().string());
    SCOPED_TRACE(target.string());
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ++checked;
  }
  EXPECT_GE(checked, 3) << "the lock, the log and the store file";
  store.reset();
  Debug::CloseLogFile();
  Debug::SetConsoleEnabled(true);
}

TEST(SaveFolderTest, TheLogIsRotatedAtItsSizeKeepingThreeFiles) {
  TempDir dir;
  const fs::path log = dir.path / "railexpress.log";
  Debug::SetConsoleEnabled(false);
  ASSERT_TRUE(Debug::OpenLogFile(log.string()));
  const std::string line(1000, 'l');
  // About 3.5 times the limit: three rotations, the oldest lines dropped.
  for (int i = 0; i < 3600; ++i) Debug::Log(std::to_string(i) + " " + line);
  Debug::Log("the last line");
  Debug::CloseLogFile();
  Debug::ClearCapture();

  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"railexpress.log", "railexpress.log.1", "railexpress.log.2"}));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_LE(fs::file_size(dir.path / name), Debug::kLogFileBytes);
    EXPECT_GT(fs::file_size(dir.path / name), Debug::kLogFileBytes / 2);
  }
  const std::string newest = test::ReadFile(log);
  EXPECT_NE(newest.find("the last line"), std::string::npos);
  EXPECT_EQ(test::ReadFile(dir.path / "railexpress.log.2").find("] 0 l"), std::string::npos)
      << "the first lines are gone";
  struct stat st {};
  ::stat(log.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A log already past the limit when the game starts is rotated before the first line.
  test::WriteFile(log, std::string(Debug::kLogFileBytes + 10, 'x'));
  ASSERT_TRUE(Debug::OpenLogFile(log.string()));
  Debug::Log("fresh start");
  Debug::CloseLogFile();
  Debug::SetConsoleEnabled(true);
  EXPECT_LT(fs::file_size(log), 200u);
  EXPECT_EQ(fs::file_size(dir.path / "railexpress.log.1"), Debug::kLogFileBytes + 10);
}

}  // namespace
}  // namespace rx
