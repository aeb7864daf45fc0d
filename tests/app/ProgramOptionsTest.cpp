// The first use of the program: what its command line refuses and why, what it says without a
// display, and what reaches the terminal and the log file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Program.h"
#include "platform/core/Debug.h"

namespace rx::app {
namespace {

// Checks the command-line parser by itself and then whole Program starts, by exit code and by the
// words they print. The fixture supplies a scratch folder that takes the scripts, the save folders
// and the captured output. Parser messages come back through string streams, while a running
// Program writes to the process's real standard error, so that is redirected at descriptor level.
// In both cases -1 means carry on and another value is the exit code.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ProgramOptionsTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running at once apart. Tests within one process reuse the
  // name, which works because the destructor removes the folder after each.
  ProgramOptionsTest() {
    dir = std::filesystem::temp_directory_path() / ("rx_options_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  // The console switches are static and outlive the test, so they are set to fixed values here for
  // whichever test runs next in this process.
  ~ProgramOptionsTest() override {
    Debug::SetConsoleVerbose(true);
    Debug::SetConsoleEnabled(false);
    std::filesystem::remove_all(dir);
  }

  // Parses `args`; the exit code (-1: go on) and what was written to the error stream.
  int Parse(std::vector<std::string> args, std::string& err, AppOptions& options) {
    // Fills the place of argv[0]. It has to happen before the pointers are collected, because
    // inserting moves the strings and would leave earlier c_str() results dangling.
    args.insert(args.begin(), "railexpress");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, errors;
    const int code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, errors);
    err = errors.str();
    return code;
  }

  // Runs `body` with the process's standard error going to a file; returns what was written.
  std::string CaptureStderr(const std::function<void()>& body) {
    const std::filesystem::path file = dir / "stderr.txt";
    // Text still buffered from before the call must go to the real stream, not into the file.
    std::fflush(stderr);
    const int saved = dup(2);
    // Truncating matters when one test captures twice: the second result must not contain the
    // first.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    // Descriptor 2 now keeps the file open by itself, so the extra one can go.
    close(fd);
    body();
    // Flushed while descriptor 2 still points at the file; anything left in a buffer would
    // otherwise come out on the real stream after the switch back.
    std::cerr.flush();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return ReadAll(file);
  }

  std::filesystem::path dir;
};

// Each refusal is one line that names the way out.
TEST_F(ProgramOptionsTest, RefusalsSayWhatToDoInstead) {
  const std::string folder = dir.string();
  const std::string missing = (dir / "missing.script").string();
  const std::string script = (dir / "ok.script").string();
  std::ofstream(script) << "frames 1\n";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> mentions;
  };
  // Each row pairs the arguments with fragments that must all occur in the message. For "--size
  // 10x10" these are 64, 16384 and the refused value itself.
  const std::vector<Case> cases = {
      {{"--headless"}, {"--frames N", "--script FILE", "--autoplay"}},
      {{"--size", "10x10"}, {"64", "16384", "10x10"}},
      {{"--script", folder}, {"is a folder"}},
      {{"--script", missing}, {"there is no file", missing}},
      {{"--script", script, "--frames", "10"}, {"--frames", "leave it out"}},
      {{"--autoplay", "1", "--frames", "10"}, {"--frames", "leave it out"}},
      {{"--headless", "--screenshot", "x.png"}, {"--headless", "SDL_VIDEODRIVER=offscreen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    std::string err;
    AppOptions options;
    EXPECT_EQ(Parse(c.args, err, options), kExitUsage);
    // One newline means one line: a usage text printed along with the refusal would fail here.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    for (const std::string& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << m << " in: " << err;
  }
  // Root can open a file whatever its permission bits say, so the refusal cannot be provoked when
  // the tests run as root.
  if (geteuid() != 0) {
    const std::filesystem::path locked = dir / "locked.script";
    std::ofstream(locked) << "frames 1\n";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    std::string err;
    AppOptions options;
    EXPECT_EQ(Parse({"--script", locked.string()}, err, options), kExitUsage);
    EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
  }

  // What works together.
  for (std::vector<std::string> args : {std::vector<std::string>{"--script", script, "--screenshot", "end.png"},
                                        std::vector<std::string>{"--autoplay", "1", "--screenshot", "end.png"},
                                        std::vector<std::string>{"--headless", "--script", script},
                                        std::vector<std::string>{"--headless", "--frames", "5", "--verbose"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    std::string err;
    AppOptions options;
    EXPECT_EQ(Parse(args, err, options), -1) << err;
  }
}

// Without a display the program says how to play anyway and what --headless is for.
TEST_F(ProgramOptionsTest, NoDisplaySaysHowToPlayAnyway) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  // The optional tells a variable that was unset from one set to an empty string. The value is
  // copied because getenv's pointer need not survive the unsetenv below.
  std::vector<Saved> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    unsetenv(name);
  }
  AppOptions options;
  options.mute = true;
  options.saveDir = (dir / "saves").string();
  int code = -1;
  const std::string err = CaptureStderr([&] {
    // Built and destroyed inside the capture, so output from construction and teardown is included
    // too.
    Program program(options);
    code = program.Start();
  });
  // Put back for later tests in this process; a variable that had no value before is simply left
  // unset.
  for (const Saved& s : saved) {
    if (s.value) setenv(s.name, s.value->c_str(), 1);
  }
  EXPECT_EQ(code, kExitFailure);
  for (const char* m : {"no display", "xvfb-run -a make play", "SDL_VIDEODRIVER=offscreen", "--headless"}) {
    EXPECT_NE(err.find(m), std::string::npos) << m << " in: " << err;
  }
}

// The diagnostic lines go to the log file beside the saved progress; the terminal shows warnings and
// errors, and everything with --verbose.
TEST_F(ProgramOptionsTest, DiagnosticLinesGoToTheLogFileAndTheTerminalOnlyWhenVerbose) {
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    AppOptions options;
    options.headless = true;
    options.frames = 1;
    options.verbose = verbose;
    // A folder per pass, so the log read below holds the lines of that pass alone.
    options.saveDir = (dir / (verbose ? "verbose" : "quiet")).string();
    Debug::SetConsoleEnabled(true);
    const std::string terminal = CaptureStderr([&] {
      Program program(options);
      // A failed ASSERT returns from the lambda only, so the checks after the capture still run.
      ASSERT_EQ(program.Start(), -1);
      Debug::Log("a diagnostic line");
      Debug::LogWarning("a warning line");
    });
    EXPECT_NE(terminal.find("a warning line"), std::string::npos) << terminal;
    // Comparing with the flag tests both directions: the line must be absent in the quiet pass and
    // present in the verbose one.
    EXPECT_EQ(terminal.find("a diagnostic line") != std::string::npos, verbose) << terminal;
    const std::string log = ReadAll(std::filesystem::path(options.saveDir) / "railexpress.log");
    EXPECT_NE(log.find("a diagnostic line"), std::string::npos);
    EXPECT_NE(log.find("a warning line"), std::string::npos);
  }
}

}  // namespace
}  // namespace rx::app
