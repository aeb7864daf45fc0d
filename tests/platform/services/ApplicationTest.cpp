/*
 * Checks which addresses may be opened and how the opener program is started for them. The fixture
 * switches Application to record-only, and the first two tests look just at the verdicts and the
 * recorded list. The later tests switch that off and plant shell scripts named xdg-open where a
 * PATH lookup could find them. Where a script is expected to run, it reports through a file that
 * the test polls for. PATH and the working directory belong to the whole process, so they are put
 * back before the result is asserted.
 */
#include "platform/services/Application.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/Debug.h"

namespace rx {
namespace {

namespace fs = std::filesystem;

// The recorded list and the record-only switch are static and outlive a test. googletest builds a
// new fixture for each test and destroys it even after a fatal assertion, so a test may turn
// recording off without restoring it.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    Debug::SetConsoleEnabled(false);
    Application::ClearOpenedURLs();
    Application::SetRecordOnly(true);
  }
  ~ApplicationTest() override {
    Application::SetRecordOnly(false);
    Application::ClearOpenedURLs();
  }
};

TEST_F(ApplicationTest, OnlyPlainWebAddressesAreAccepted) {
  struct Case {
    const char* url;
    bool ok;
  };
  // The scheme matches in any letter case and a one-letter host is enough, but a bare scheme is
  // refused, as is a space, tab or newline anywhere. "--help" matters because an opener could take
  // it for an option.
  for (const Case& c : {Case{"https://play.example.com/store/apps/details?id=x", true},
                        Case{"HTTP://example.com", true}, Case{"http://a", true},
                        Case{"https://", false}, Case{"ftp://example.com", false},
                        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                        Case{"--help", false}, Case{"", false}, Case{"example.com", false},
                        Case{"https://a b", false}, Case{"https://a\nb", false}, Case{"https://a\tb", false},
                        Case{" https://a", false}}) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Application::IsOpenableURL(c.url), c.ok);
  }
}

TEST_F(ApplicationTest, RecordingKeepsAcceptedAddressesOnly) {
  EXPECT_TRUE(Application::OpenURL("https://example.com/a"));
  EXPECT_FALSE(Application::OpenURL("mailto:someone@example.com"));
  EXPECT_TRUE(Application::OpenURL("http://example.com/b"));
  EXPECT_EQ(Application::OpenedURLs(), (std::vector<std::string>{"https://example.com/a", "http://example.com/b"}));
}

// A stand-in xdg-open on PATH writes what it was given: the address arrives as one argument, exactly as
// passed, and nothing in it reaches a shell.
TEST_F(ApplicationTest, AddressReachesTheOpenerAsOneUninterpretedArgument) {
  const fs::path dir = fs::temp_directory_path() / ("rx_open_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "args.txt";
  const fs::path opener = dir / "xdg-open";
  {
    std::ofstream script(opener);
    // The script writes the argument count and the first argument to args.tmp, then renames it, so
    // the polling loop can't see a half-written args.txt.
    script << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '" << (dir / "args.tmp").string() << "'\nmv '"
           << (dir / "args.tmp").string() << "' '" << out.string() << "'\n";
  }
  fs::permissions(opener, fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  // The test folder goes first to win over an installed xdg-open; the old entries stay so that the
  // script can find mv.
  setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

  Application::SetRecordOnly(false);
  const std::string url = "https://example.com/x?a=1&b=$(id);`id`|cat&c='q'";
  const bool opened = Application::OpenURL(url);
  // Restored before the ASSERT, which would leave the test at once on failure.
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_TRUE(opened);

  // The opener runs detached; give it a moment to write.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait ends after at most 500 * 10 ms, about 5 seconds.
  ASSERT_TRUE(fs::exists(out));
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  fs::remove_all(dir);
}

// Only an absolute PATH entry can supply the opener: a relative one (".", "bin", an empty entry)
// names whatever folder the game was started from.
TEST_F(ApplicationTest, AnOpenerInARelativePathEntryIsNeverRun) {
  const fs::path dir = fs::temp_directory_path() / ("rx_open_rel_" + std::to_string(getpid()));
  fs::create_directories(dir / "bin");
  const fs::path ran = dir / "ran.txt";
  for (const fs::path& opener : {dir / "bin" / "xdg-open", dir / "xdg-open"}) {
    std::ofstream(opener) << "#!/bin/sh\ntouch '" << ran.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
  }
  const fs::path oldCwd = fs::current_path();
  fs::current_path(dir);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  // Splits into "bin", ".", an empty entry and "/nonexistent"; the first three lead to the planted
  // scripts from the current folder.
  setenv("PATH", "bin:.::/nonexistent", 1);

  Application::SetRecordOnly(false);
  const bool opened = Application::OpenURL("https://example.com/");
  setenv("PATH", savedPath.c_str(), 1);
  fs::current_path(oldCwd);

  EXPECT_FALSE(opened);
  EXPECT_FALSE(fs::exists(ran));
  fs::remove_all(dir);
}

// The opener gets the standard streams and nothing else, even a descriptor that was opened without
// close-on-exec.
TEST_F(ApplicationTest, TheOpenerInheritsNoOtherDescriptor) {
  const fs::path dir = fs::temp_directory_path() / ("rx_open_fd_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const int leaked = ::open("/dev/null", O_RDONLY);  // no O_CLOEXEC
  // Descriptors 0 to 2 are the standard streams, which the opener keeps, so the probe needs a
  // higher number.
  ASSERT_GE(leaked, 3);
  const fs::path out = dir / "fd.txt";
  const fs::path opener = dir / "xdg-open";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nif [ -e /proc/$$/fd/" << leaked << " ]; then r=open; else r=closed; fi\n"
           << "printf '%s' \"$r\" > '" << (dir / "fd.tmp").string() << "'\nmv '" << (dir / "fd.tmp").string()
           << "' '" << out.string() << "'\n";
  }
  fs::permissions(opener, fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);

  Application::SetRecordOnly(false);
  // The extra descriptor is still open here, so the opener would inherit it unless the launch
  // prevents that.
  const bool opened = Application::OpenURL("https://example.com/");
  setenv("PATH", savedPath.c_str(), 1);
  ::close(leaked);
  ASSERT_TRUE(opened);
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  // If the wait ran out, the text read is empty and this fails too.
  EXPECT_EQ(got.str(), "closed");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rx
