// The start of the program around saved progress: one copy per save folder, the player told on the
// first screen when the store had to be recovered, and no empty save folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/AppOptions.h"
#include "app/NoticeToast.h"
#include "app/Program.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "tests/platform/store/StoreFiles.h"

namespace rx::app {
namespace {

// Starts headless programs on one temporary save folder, side by side or one after another, and
// checks what reaches the error stream, the log, the scene and the stored values. Options() names
// the same folder on each call, so a later Program in a test meets the files an earlier one left.
// Lifetimes therefore matter: the copy test keeps its first Program alive, while the recovery test
// ends its first before damaging the store.
class ProgramStartTest : public ::testing::Test {
 protected:
  ProgramStartTest() { Debug::SetConsoleEnabled(false); }
  ~ProgramStartTest() override { Debug::SetConsoleEnabled(true); }

  AppOptions Options() const {
    AppOptions options;
    options.headless = true;
    options.mute = true;
    options.seed = 3;
    options.saveDir = dir.path.string();
    return options;
  }
  // Advances by fixed frames, not by the clock. The count is cut to a whole number: 0.1 seconds
  // gives 6 frames.
  void Step(Program& program, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) program.StepFrame(Program::kFixedFrame);
  }

  test::TempDir dir;
};

TEST_F(ProgramStartTest, ASecondCopyOnTheSameFolderStopsWithoutTouchingIt) {
  Program first(Options());
  ASSERT_EQ(first.Start(), -1);
  // Taken after the first start and before any stepping, so a difference later can only come from
  // the second copy.
  const std::string logBefore = test::ReadFile(dir.path / "railexpress.log");

  testing::internal::CaptureStderr();
  {
    // The inner scope destroys the second copy before the checks, so its teardown must leave the
    // log alone as well.
    Program second(Options());
    EXPECT_EQ(second.Start(), kExitFailure);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Rail Express is already running with the save folder " + dir.path.string()), std::string::npos)
      << err;
  EXPECT_EQ(test::ReadFile(dir.path / "railexpress.log"), logBefore) << "the second copy must not even log there";

  // The first copy carries on with its progress.
  PlayerPrefs::SetInt("sTotalCoinsAvaliable", 321);
  Step(first, 0.1f);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 321);
}

TEST_F(ProgramStartTest, ARecoveryIsShownOnTheFirstScreenAndLoggedInFull) {
  {
    // This run has to leave a store and its backup behind, and has to be over before the file is
    // overwritten and the folder is used again.
    Program before(Options());
    ASSERT_EQ(before.Start(), -1);
  }
  test::WriteFile(dir.path / "progress.sqlite", "not a database");

  Program program(Options());
  ASSERT_EQ(program.Start(), -1);
  // No frame has been stepped yet, so the notice must already exist when Start returns.
  GameObject* toast = GameObject::Find(NoticeToast::kObjectName);
  ASSERT_NE(toast, nullptr);
  Text* text = toast->GetComponentInChildren<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->text.find("restored from the last backup"), std::string::npos) << text->text;

  const std::string log = test::ReadFile(dir.path / "railexpress.log");
  // The end of the name varies, hence the search by prefix; the size check also guards the
  // aside[0] below.
  const auto aside = test::FilesStartingWith(dir.path, "progress.sqlite.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(log.find("moved it to " + aside[0].string()), std::string::npos) << log;
  EXPECT_NE(log.find("restored " + (dir.path / "progress.sqlite").string() + " from the backup"), std::string::npos);

  // Half a second past the display time leaves room for the removal to take effect.
  Step(program, NoticeToast::kSeconds + 0.5f);
  EXPECT_EQ(GameObject::Find(NoticeToast::kObjectName), nullptr) << "shown once, then gone";
}

// The folder is new and holds no store yet; that must not be taken for a recovery.
TEST_F(ProgramStartTest, AnOrdinaryStartShowsNoNotice) {
  Program program(Options());
  ASSERT_EQ(program.Start(), -1);
  EXPECT_EQ(GameObject::Find(NoticeToast::kObjectName), nullptr);
}

TEST(AppOptionsTest, AnEmptySaveFolderIsRefused) {
  // The value is present but empty, which is a different case from an option with nothing after
  // it.
  const char* argv[] = {"railexpress", "--save-dir", ""};
  AppOptions options;
  std::ostringstream out, err;
  EXPECT_EQ(ParseCommandLine(3, argv, options, out, err), kExitUsage);
  EXPECT_NE(err.str().find("--save-dir"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace rx::app
