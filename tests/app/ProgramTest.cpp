// The program's start against levels that do not exist or cannot be loaded: a level number that no
// file has is named with the levels that exist, a broken level ends a measured run with its problem,
// and the autoplay reports it as an error at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/Program.h"
#include "app/SceneCatalog.h"
#include "level/GameStatics.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "scenes/LevelDataDir.h"

namespace rx::app {
namespace {

// Whatever is written to std::cerr while it lives.
class CapturedErr {
 public:
  CapturedErr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CapturedErr() { std::cerr.rdbuf(old_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* old_;
};

class ProgramTest : public ::testing::Test {
 protected:
  // Each run starts as a new process would: the game's statics at their process-start values.
  ProgramTest() {
    ResetGameStatics();
    Debug::SetConsoleEnabled(false);
    dir = std::filesystem::temp_directory_path() / ("rx_program_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "data" / "levels");
    for (const char* f : {"themes.json", "trains.json", "levels/level01.json", "levels/level02.json", "levels/level03.json"}) {
      std::filesystem::copy_file(DataPath(f), dir / "data" / f);
    }
    SetDataDir((dir / "data").string());
  }
  ~ProgramTest() override {
    ResetGameStatics();
    SetDataDir("");
    std::filesystem::remove_all(dir);
  }

  // Options from a command line, as main reads them.
  AppOptions Options(std::vector<const char*> args) {
    args.insert(args.begin(), "railexpress");
    const std::string saves = (dir / "saves").string();
    args.push_back("--save-dir");
    args.push_back(saves.c_str());
    AppOptions options;
    std::ostringstream out, err;
    EXPECT_EQ(ParseCommandLine(static_cast<int>(args.size()), args.data(), options, out, err), -1) << err.str();
    return options;
  }

  // Level 1 with its first piece 1e400 long: a number no double holds.
  void BreakLevel1() {
    const std::string file = (dir / "data" / "levels" / "level01.json").string();
    std::string text;
    {
      std::ifstream in(file);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string first = "\"length\": 700";
    ASSERT_NE(text.find(first), std::string::npos);
    text.replace(text.find(first), first.size(), "\"length\": 1e400");
    std::ofstream(file, std::ios::trunc) << text;
  }

  std::string BrokenProblem() const {
    return (dir / "data" / "levels" / "level01.json").string() + ": route.pieces[0].length: the number 1e400 is too large";
  }

  std::filesystem::path dir;
};

TEST_F(ProgramTest, ALevelThatDoesNotExistIsNamedWithTheLevelsThatDo) {
  AppOptions options = Options({"--headless", "--frames", "5", "--level", "99999"});
  EXPECT_EQ(options.level, 99999);
  CapturedErr err;
  Program program(options);
  EXPECT_EQ(program.Start(), kExitUsage);
  EXPECT_NE(err.text().find("railexpress: there is no level 99999 (levels: 1, 2, 3)"), std::string::npos) << err.text();
}

TEST_F(ProgramTest, ABrokenLevelEndsAMeasuredRunWithItsProblem) {
  BreakLevel1();
  CapturedErr err;
  Program program(Options({"--headless", "--frames", "5", "--level", "1"}));
  EXPECT_EQ(program.Start(), kExitFailure);
  EXPECT_NE(err.text().find("railexpress: level 1 could not be loaded: " + BrokenProblem()), std::string::npos)
      << err.text();
}

TEST_F(ProgramTest, TheAutoplayReportsABrokenLevelAsAnErrorAtOnce) {
  BreakLevel1();
  std::unique_ptr<Store> store = Store::InMemory();
  PlayerPrefs::SetStore(store.get());
  {
    Engine engine;
    RegisterScenes();
    EngineStepper frames(engine);
    const AutoplayResult broken = PlayLevel(frames, 1);
    EXPECT_EQ(broken.result, "error");
    EXPECT_EQ(broken.simSeconds, 0.0);  // not played until "stuck"
    const std::string line = ResultLine(broken);
    EXPECT_NE(line.find("\"result\":\"error\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"error\":\"level 1 could not be loaded: " + BrokenProblem()), std::string::npos) << line;

    const AutoplayResult missing = PlayLevel(frames, 99999);
    EXPECT_EQ(missing.result, "error");
    EXPECT_EQ(missing.error, "there is no level 99999");

    std::ostringstream out;
    EXPECT_EQ(RunAutoplay(frames, {1}, out), 1);
    const std::string lines = out.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
  }
  PlayerPrefs::SetStore(nullptr);
}

}  // namespace
}  // namespace rx::app
