/*
 * Checks the level countdown: the text it shows, its flashing near the end, and the failure it
 * triggers when time runs out. Each test starts from a scene without a train, sets the time left
 * directly or through UpdateTime, switches isTimmerUpdate on and steps frames. Expiry runs on into
 * GamePlayManager, so that test also reads the game state, the coins and the failed panel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/store/PlayerPrefs.h"
#include "tests/level/LevelFixture.h"

namespace rx::test {
namespace {

const Vec4 kBase{1, 1, 1, 1};
const Vec4 kAlert{1, 0, 0, 1};

class GameTimerHandlerTest : public LevelFixture {
 protected:
  void SetUp() override {
    s = Load({.withTrain = false});
    s.timer->BaseColor = kBase;
    s.timer->AlertColor = kAlert;
  }
  // Leaves `seconds` on the clock after one running frame.
  void RunTo(float seconds) {
    // The running frame takes kFrame off again, so the text is computed from the wanted value.
    s.timer->mf_LevelCompleteTimer = seconds + kFrame;
    s.timer->isTimmerUpdate = true;
    StepFrames(1);
  }
  LevelScene s;
};

TEST_F(GameTimerHandlerTest, ShowsMinutesAndSecondsOfTheRoundedUpTime) {
  s.timer->UpdateTime(90);
  EXPECT_EQ(s.timerText->text, "01:30");
  s.timer->UpdateTime(605);
  EXPECT_EQ(s.timerText->text, "10:05");
  EXPECT_EQ(s.timer->min, 10);
  EXPECT_EQ(s.timer->sec, 5);
  struct Case {
    float left;
    const char* shown;
  };
  // Rounding up comes before the split into minutes: 59.5 becomes 60 and shows as 01:00, not
  // 00:60, and 0.4 still shows one second.
  for (const Case& c : {Case{90.2f, "01:31"}, Case{0.4f, "00:01"}, Case{59.5f, "01:00"}}) {
    SCOPED_TRACE(c.left);
    RunTo(c.left);
    EXPECT_EQ(s.timerText->text, c.shown);
  }
}

TEST_F(GameTimerHandlerTest, FailsTheLevelOnceOnTheFirstFrameBelowZero) {
  s.manager->unlockedStars = 1;  // pays mi_CoinReward1 = 501 on the final failure
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  // One frame brings the clock to exactly 0, which does not yet count as expired; the second frame
  // takes it below zero.
  s.timer->mf_LevelCompleteTimer = kFrame;
  s.timer->isTimmerUpdate = true;
  StepFrames(1);
  EXPECT_EQ(s.timer->mf_LevelCompleteTimer, 0.0f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_TRUE(s.timer->isTimmerUpdate);

  StepFrames(1);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
  EXPECT_TRUE(s.manager->mb_isTimeUp);
  EXPECT_FALSE(s.timer->isTimmerUpdate);
  // Time up is a final failure at once: no crash pop-up, the coins for the stars are paid.
  EXPECT_FALSE(s.manager->levelCrashed);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 501);
  EXPECT_EQ(s.timerText->text, "00:00");

  const float left = s.timer->mf_LevelCompleteTimer;
  // A stopped clock cannot expire again, so the 501 coins are not paid twice. The second also
  // covers the delay before the failed panel appears.
  Step(1.0f);
  EXPECT_EQ(s.timer->mf_LevelCompleteTimer, left);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 501);
  EXPECT_TRUE(s.failed->enabled());
}

TEST_F(GameTimerHandlerTest, FlashesOncePerSecondInTheLastFiveSeconds) {
  s.timer->UpdateTime(7);
  s.timer->isTimmerUpdate = true;
  // Record each colour change and the time left when it happened.
  struct Change {
    Vec4 color;
    float left;
  };
  std::vector<Change> changes;
  Vec4 last = s.timerText->color;
  // 300 frames take the clock from 7 s to about 2 s: two calm seconds, then colour changes near 5,
  // 4 and 3.
  for (int frame = 0; frame < 60 * 5; ++frame) {
    StepFrames(1);
    if (s.timerText->color != last) {
      last = s.timerText->color;
      changes.push_back({last, s.timer->mf_LevelCompleteTimer});
    }
    if (s.timer->mf_LevelCompleteTimer > 5.0f) {
      ASSERT_EQ(s.timerText->color, kBase);
      ASSERT_FALSE(s.timer->isColorChange);
    } else {
      ASSERT_TRUE(s.timer->isColorChange);
    }
  }
  ASSERT_GE(changes.size(), 3u);
  // Alert in the first frame at 5 s or less, then base, then alert, one second apart.
  EXPECT_EQ(changes[0].color, kAlert);
  EXPECT_GT(changes[0].left, 5.0f - 2 * kFrame);
  EXPECT_EQ(changes[1].color, kBase);
  EXPECT_NEAR(changes[0].left - changes[1].left, 1.0f, 2 * kFrame);
  EXPECT_EQ(changes[2].color, kAlert);
  EXPECT_NEAR(changes[1].left - changes[2].left, 1.0f, 2 * kFrame);

  // Back above five seconds the base colour shows at once.
  s.timer->UpdateTime(30);
  StepFrames(1);
  EXPECT_EQ(s.timerText->color, kBase);
  EXPECT_FALSE(s.timer->isColorChange);
}

TEST_F(GameTimerHandlerTest, StoppedTimerKeepsItsValueAndColour) {
  // Starting at 5 s puts the first frame inside the flashing range, so a flash that went on while
  // stopped would change the colour within the 3 s.
  s.timer->UpdateTime(5);
  s.timer->isTimmerUpdate = true;
  StepFrames(1);
  const Vec4 shown = s.timerText->color;
  const float left = s.timer->mf_LevelCompleteTimer;
  s.timer->isTimmerUpdate = false;
  Step(3.0f);
  EXPECT_EQ(s.timer->mf_LevelCompleteTimer, left);
  EXPECT_EQ(s.timerText->color, shown);
  s.timer->isTimmerUpdate = true;
  StepFrames(1);
  EXPECT_FLOAT_EQ(s.timer->mf_LevelCompleteTimer, left - kFrame);
}

TEST_F(GameTimerHandlerTest, PauseStopsTheCountdown) {
  s.timer->UpdateTime(50);
  s.timer->isTimmerUpdate = true;
  // isTimmerUpdate stays true here; the zero time scale alone makes each frame subtract nothing.
  Time::SetTimeScale(0.0f);
  Step(2.0f);
  EXPECT_EQ(s.timer->mf_LevelCompleteTimer, 50.0f);
}

}  // namespace
}  // namespace rx::test
