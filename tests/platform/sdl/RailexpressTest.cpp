// The railexpress program from the outside: its command line, and a clear message with a non-zero
// exit for each thing a machine may lack (a display, OpenGL 3.3, the fonts).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/PngFile.h"

// Each test starts the built program as a child process and judges it by its exit code and the
// text it printed. Run does the work: it merges the environment, forks, sends the child's output
// to files in the test's own directory, waits with a limit and returns an Outcome. The tests of
// flags and lacking machines then pass stderr through MessageLines to count the messages. The
// tests of game state instead write a script of expectations and hand it to the program, so there
// the exit code alone carries the verdict and stderr only explains a failure.
extern char** environ;

namespace rx {
namespace {

// A code of -1 means the child never exited by itself: it ran out of time or a signal ended it.
// Real exit codes run from 0 to 255, so the two cannot be confused.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, so a child that failed before making its
// output files shows up as empty text, not as an error here.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The lines of `text` that are the program's own messages (not the engine's timestamped log).
std::vector<std::string> MessageLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line);) {
    // Blank lines do not count as messages. A message that itself began with '[' would be dropped
    // too, so the program's messages must not start that way.
    if (!line.empty() && line[0] != '[') lines.push_back(line);
  }
  return lines;
}

// The directory's name joins the process id and the test's name, so tests run side by side in
// several processes do not share saves, scripts or output files.
class RailexpressTest : public ::testing::Test {
 protected:
  RailexpressTest() {
    dir = std::filesystem::temp_directory_path() /
          ("rx_cli_" + std::to_string(getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
  }
  ~RailexpressTest() override { std::filesystem::remove_all(dir); }

  // Runs the program with `args`; `env` entries replace the test's environment ("" removes one).
  Outcome Run(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {}) {
    // A map holds one value per name, so an override takes the place of the inherited value
    // instead of standing beside it as a second entry.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
      std::string kv = *e;
      // Only the first '=' splits: "A=b=c" becomes the name A with the value "b=c".
      size_t eq = kv.find('=');
      if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : env) {
      // Because empty means remove, a test cannot pass a variable that is set but empty.
      if (v.empty()) {
        vars.erase(k);
      } else {
        vars[k] = v;
      }
    }
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
    // The pointers reach into envStrings, so they are taken only once that vector is complete:
    // growing it later could move the strings. execve needs the null at the end of both lists.
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    // The program's path serves twice, as the file to execute and as the child's argv[0], so the
    // caller's args start at argv[1].
    std::vector<std::string> argStrings{RAILEXPRESS_PATH};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    const std::string outPath = (dir / "out.txt").string(), errPath = (dir / "err.txt").string();
    std::fflush(nullptr);  // or the child would write this process's pending output again
    pid_t pid = fork();
    if (pid == 0) {
      // _exit skips the exit handlers and buffers copied from the test process. The 127 matches
      // none of the codes the tests expect, so a failed redirect or exec fails the test.
      if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(127);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    // A program that does not stop by itself is a failure, not a hung test run.
    int status = 0;
    bool exited = false;
    // Up to 12000 polls with 10 ms of sleep between them, about 120 seconds. WNOHANG makes waitpid
    // return 0 while the child still runs, so the loop ends soon after the child does.
    for (int waited = 0; waited < 120000 && !exited; waited += 10) {
      exited = waitpid(pid, &status, WNOHANG) == pid;
      if (!exited) usleep(10000);
    }
    if (!exited) {
      kill(pid, SIGKILL);
      // The killed child must still be reaped, or it would stay a zombie. `exited` remains false,
      // so the outcome is -1 whatever status says.
      waitpid(pid, &status, 0);
    }
    Outcome o;
    o.code = exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after the child is gone, when its output is complete. The next Run in the same
    // test overwrites both files, which is why the Outcome keeps copies.
    o.out = ReadAll(outPath);
    o.err = ReadAll(errPath);
    return o;
  }

  std::filesystem::path dir;
};

TEST_F(RailexpressTest, BadFlagsGetOneLineAndExitCode2) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  const std::vector<Case> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--size", "1280"}, "--size"},
      {{"--size", "20x20"}, "--size"},
      {{"--windowed", "--fullscreen"}, "--fullscreen"},
      {{"--headless", "--screenshot", "x.png"}, "--screenshot"},
      {{"--seed", "-1"}, "--seed"},
      {{"--headless", "--scene", "NoSuchScene"}, "NoSuchScene"},
      {{"--level", "0"}, "--level"},
      {{"--level", "one"}, "--level"},
      {{"--headless", "--level", "99"}, "level 99"},
      {{"--scene", "TestScene", "--level", "1"}, "--level"},
      {{"--train", "25"}, "--train"},
      {{"--train", "-1"}, "--train"},
      {{"--train", "2x"}, "--train"},
      {{"--msaa", "3"}, "--msaa"},
      {{"--msaa", "8"}, "--msaa"},
      {{"--msaa", "-1"}, "--msaa"},
      {{"--max-fps", "-5"}, "--max-fps"},
      {{"--max-fps", "fast"}, "--max-fps"},
  };
  // Each would otherwise start (and keep its saves here, for a frame): the flags must stop it first.
  for (Case c : cases) {
    // `c` is a copy of the row, so the additions do not touch the table.
    c.args.insert(c.args.end(), {"--save-dir", (dir / "saves").string()});
    // Should a bad flag be accepted, the run ends after one frame instead of using up the time
    // limit. The --frames rows are left alone, since a second, valid --frames could hide the bad
    // one.
    if (c.args[0] != "--frames") c.args.insert(c.args.end(), {"--frames", "1"});
    // With the offscreen driver a missing display cannot be what stops the program. Code 2 stands
    // for a bad command line, while a lacking machine gives 1.
    Outcome o = Run(c.args, {{"SDL_VIDEODRIVER", "offscreen"}});
    EXPECT_EQ(o.code, 2) << c.args[0];
    std::vector<std::string> lines = MessageLines(o.err);
    // An assertion, because the next line reads lines[0].
    ASSERT_EQ(lines.size(), 1u) << c.args[0] << ": " << o.err;
    EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
  }
  Outcome help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* flag : {"--scene", "--frames", "--screenshot", "--size", "--windowed", "--fullscreen", "--headless",
                           "--mute", "--seed", "--save-dir", "--level", "--train", "--msaa", "--max-fps"}) {
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  }
}

TEST_F(RailexpressTest, WhatTheMachineLacksIsSaidInOneLine) {
  const std::string saves = (dir / "saves").string();
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::string mentions;
  };
  // Each row spoils one thing: no video driver or display server is named, Mesa is told to report
  // OpenGL 3.1, or the font directory is one that is never created.
  const std::vector<Case> cases = {
      {"no display", {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "--headless"},
      {"no OpenGL 3.3", {{"SDL_VIDEODRIVER", "offscreen"}, {"MESA_GL_VERSION_OVERRIDE", "3.1"}}, "OpenGL 3.3"},
      {"no fonts", {{"SDL_VIDEODRIVER", "offscreen"}, {"RX_FONT_DIR", (dir / "nofonts").string()}}, "fonts-dejavu-core"},
  };
  for (const Case& c : cases) {
    // The flags are all valid and ask for a window, so only the row's environment can stop the
    // run.
    Outcome o = Run({"--scene", "TestScene", "--frames", "1", "--mute", "--save-dir", saves}, c.env);
    EXPECT_EQ(o.code, 1) << c.what;
    std::vector<std::string> lines = MessageLines(o.err);
    ASSERT_EQ(lines.size(), 1u) << c.what << ": " << o.err;
    EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << c.what << ": " << lines[0];
  }
}

TEST_F(RailexpressTest, RunsHeadlessAndWritesAScreenshotWithAWindow) {
  const std::string saves = (dir / "saves").string();
  // DISPLAY is removed to show that a headless run needs no X server.
  Outcome headless = Run({"--headless", "--frames", "30", "--seed", "7", "--save-dir", saves}, {{"DISPLAY", ""}});
  EXPECT_EQ(headless.code, 0) << headless.err;
  EXPECT_NE(headless.out.find("30 frames"), std::string::npos) << headless.out;

  const std::filesystem::path shot = dir / "shot.png";
  Outcome windowed = Run({"--scene", "TestScene", "--size", "640x360", "--frames", "3", "--mute", "--screenshot", shot.string(), "--save-dir", saves},
                         {{"SDL_VIDEODRIVER", "offscreen"}});
  EXPECT_EQ(windowed.code, 0) << windowed.err;
  std::string error;
  std::optional<Texture> png = PngFile::Read(shot, &error);
  // Asserted because the size checks dereference `png`; they expect the 640 by 360 asked for with
  // --size.
  ASSERT_TRUE(png) << error;
  EXPECT_EQ(png->width, 640);
  EXPECT_EQ(png->height, 360);
}

// "Empty" (a camera and a clear) gives the floor of a frame on this machine, measured the same way.
TEST_F(RailexpressTest, TheEmptySceneRunsWithAnyAntiAliasingAndFrameLimit) {
  const std::string saves = (dir / "saves").string();
  // Six runs, three sample counts by two frame limits.
  for (const char* msaa : {"0", "2", "4"}) {
    for (const char* fps : {"0", "30"}) {
      Outcome o = Run({"--scene", "Empty", "--frames", "3", "--msaa", msaa, "--max-fps", fps, "--mute", "--save-dir", saves},
                      {{"SDL_VIDEODRIVER", "offscreen"}});
      EXPECT_EQ(o.code, 0) << msaa << " " << fps << ": " << o.err;
      EXPECT_NE(o.out.find("3 frames: first"), std::string::npos) << o.out;
    }
  }
}

// --level starts a level as the level page would, with train 0 unless --train says otherwise. A script
// run starts the same way, so a script can look.
TEST_F(RailexpressTest, StartsALevelInSinglePlayerModeWithTheChosenTrain) {
  struct Case {
    std::vector<std::string> args;
    int level, train;
  };
  // The first row leaves out --train and so expects 0. The last uses 24, just below the 25 that
  // the bad flags test expects to be refused.
  const std::vector<Case> cases = {
      {{"--level", "1"}, 1, 0}, {{"--level", "2", "--train", "3"}, 2, 3}, {{"--level", "1", "--train", "24"}, 1, 24}};
  for (const Case& c : cases) {
    const std::filesystem::path script = dir / "start.script";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the child starts, and each case overwrites the last one's. The second case, for instance,
    // expects scene Level2 and train 3.
    std::ofstream(script) << "expect scene == Level" << c.level << "\n"
                          << "expect global:isSinglePlayerMode == true\n"
                          << "expect global:iCurrentLevel == " << c.level << "\n"
                          << "expect global:i_CurrentTrainSelected == " << c.train << "\n"
                          << "expect pref:CurrentLevel_Playerpref == " << c.level << "\n"
                          << "frames 1\n"
                          << "expect state == InitialDelay\n";
    std::vector<std::string> args = c.args;
    // The cases share one save directory, but the levels go 1, 2, 1, so a level left over from the
    // run before would not match.
    args.insert(args.end(), {"--headless", "--save-dir", (dir / "saves").string(), "--script", script.string()});
    Outcome o = Run(args, {{"DISPLAY", ""}});
    EXPECT_EQ(o.code, 0) << "level " << c.level << " train " << c.train << ": " << o.err;
  }
}

// Without a flag the game opens build position 0, as a player's launch does, with the game manager
// already there: a fresh store gets its first-run defaults. A flag's scene gets them too.
TEST_F(RailexpressTest, AFirstLaunchOpensTheStartUpSceneAndWritesTheDefaults) {
  const std::vector<std::vector<std::string>> starts = {{}, {"--scene", "GameUI"}, {"--level", "1"}};
  int run = 0;
  for (const std::vector<std::string>& start : starts) {
    const std::filesystem::path script = dir / "first.script";
    std::ofstream(script) << "expect pref:PlayerPref == -1\n"
                          << "expect pref:sTotalCoinsAvaliable == 2500\n"
                          << "expect active:GameManager == true\n";
    // Append mode keeps the three expectations already written. Only the start without flags
    // expects StartUp, as the others name their own scene or level.
    if (start.empty()) std::ofstream(script, std::ios::app) << "expect scene == StartUp\n";
    std::vector<std::string> args = start;
    // The directories fresh0, fresh1 and fresh2 give every start an empty store; with a shared
    // one, the later runs would find the defaults the first had written.
    const std::string saves = (dir / ("fresh" + std::to_string(run++))).string();
    args.insert(args.end(), {"--headless", "--save-dir", saves, "--script", script.string()});
    Outcome o = Run(args, {{"DISPLAY", ""}});
    EXPECT_EQ(o.code, 0) << o.err;
  }
}

// Escape (the phone's back key) while driving brings up the pop-up that asks whether to leave.
TEST_F(RailexpressTest, TheBackKeyAsksWhetherToLeaveTheLevel) {
  const std::filesystem::path script = dir / "back.script";
  // The pop-up is expected while Escape is still down, so the press must bring it up, not the
  // release. The wait for GamePlay comes first because the key is meant to arrive during play.
  std::ofstream(script) << "pref Kivra_TutorialDone int 1\n"
                        << "scene Level1\n"
                        << "drive on\n"
                        << "until state == GamePlay within 60\n"
                        << "drive off\n"
                        << "key Escape down\n"
                        << "expect state == ExitPopUp\n"
                        << "key Escape up\n";
  Outcome o = Run({"--headless", "--save-dir", (dir / "saves").string(), "--script", script.string()}, {{"DISPLAY", ""}});
  EXPECT_EQ(o.code, 0) << o.err;
}

}  // namespace
}  // namespace rx
