/*
 * Checks how a loaded level answers the driver: engine sound, speed and limit read-outs, throttle,
 * junction choice and horn XP. The fixture loads the scene before a test body runs, and the tests
 * then set fields or controls on it and read back the manager, the texts or the sound source.
 * Speed tests push a value straight through the manager's update, while the accelerator tests step
 * a frame so that the slider is picked up. Much of the state carries over from one step to the
 * next within a test, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "tests/level/LevelFixture.h"

namespace rx::test {
namespace {

// A failed assertion in SetUp keeps the test body from running, so the bodies use the scene
// without checking it again.
class DriverControlsTest : public LevelFixture {
 protected:
  void SetUp() override {
    s = Load();
    ASSERT_TRUE(s.train);
    // The warning colour test relies on this limit: 60 is still normal there and 61 is not.
    s.train->m_iSpeedLimiterValue = 60;
  }
  // One speed update at speed `speed`.
  void Speed(float speed) {
    // Calling the update directly, without stepping a frame, means the sound and text checks see
    // exactly this speed.
    s.train->m_fTrainSpeed = speed;
    s.manager->UpdatedSpeed();
  }
  LevelScene s;
};

// ---- Engine sound ----

TEST_F(DriverControlsTest, EngineSoundStartsOncePerBand) {
  // Rows run in order on one scene, so a result depends on the row before: speed 0 gives "crowd"
  // at the start but "idle" after driving. The slow band reaches 49 and the fast band starts at
  // 50.
  struct Case {
    float speed;
    const char* clip;  // the running sound after the update
  };
  // The crowd sound of the level start stays at speed 0: the flags start cleared.
  const std::vector<Case> drive = {{0, "crowd"}, {30, "slow"}, {49, "slow"}, {50, "fast"},
                                   {60, "fast"}, {30, "slow"}, {1, "slow"},  {0, "idle"}};
  for (const Case& c : drive) {
    SCOPED_TRACE(c.speed);
    Speed(c.speed);
    EXPECT_EQ(TrainClip(s), c.clip);
  }
  // Staying in a band never restarts its sound: a clip swapped behind its back stays.
  s.sound->_TrainSource->clip = NamedClip("other");
  // The last row already left the train at 0, so it is the step to 20 that enters the slow band
  // and starts its sound. The clip has to be swapped after that for 25 to prove that nothing
  // restarts.
  Speed(0);
  Speed(20);
  s.sound->_TrainSource->clip = NamedClip("other");
  Speed(25);
  EXPECT_EQ(TrainClip(s), "other");
}

// Without the brake sound, 60 would start "fast"; after it the crowd clip stays until 30 brings
// the slow band.
TEST_F(DriverControlsTest, BrakeSoundFlagsHoldTheFastBandUntilTheSpeedDrops) {
  s.sound->PlayBreakSound();
  Speed(60);
  EXPECT_EQ(TrainClip(s), "crowd");
  Speed(30);
  EXPECT_EQ(TrainClip(s), "slow");
}

// ---- Read-out ----

TEST_F(DriverControlsTest, ReadOutShowsTheSpeedAndReverseGear) {
  Speed(42.0f);
  EXPECT_EQ(s.speed->text, "42");
  EXPECT_FALSE(LevelEnabler::ReverseDone);

  // Reverse shows as an "R" prefix, and ReverseDone turns true at standstill, not while the train
  // still rolls at 7.
  LevelEnabler::TrainDirection = -1;
  Speed(7.0f);
  EXPECT_EQ(s.speed->text, "R7");
  EXPECT_FALSE(LevelEnabler::ReverseDone);
  Speed(0.0f);
  EXPECT_EQ(s.speed->text, "R0");
  EXPECT_TRUE(LevelEnabler::ReverseDone);
}

TEST_F(DriverControlsTest, ReadOutTurnsToTheWarningColourOnlyAboveTheLimit) {
  s.manager->_cColorForNormalText = Vec4(0, 1, 0, 1);
  s.manager->_cColorForWaringText = Vec4(1, 0, 0, 1);
  struct Case {
    float speed;
    bool warning;
  };
  // The final 0 follows a warning row, so it also proves that the colour goes back to normal.
  for (const Case& c : {Case{59, false}, Case{60, false}, Case{61, true}, Case{0, false}}) {
    SCOPED_TRACE(c.speed);
    Speed(c.speed);
    EXPECT_EQ(s.speed->color, c.warning ? Vec4(1, 0, 0, 1) : Vec4(0, 1, 0, 1));
  }
}

TEST_F(DriverControlsTest, SpeedLimitIsShownOnTheLimitText) {
  // Taken before any limit is set, as the size that two figures must return to after 120 has
  // shrunk the text.
  const int built = s.limit->fontSize;
  s.manager->SetSpeedLimit(40);
  EXPECT_EQ(s.limit->text, "40");
  EXPECT_EQ(s.manager->_SpeedLimitText.get(), s.limit);
  EXPECT_EQ(s.limit->fontSize, built);
  // Three figures are set smaller inside the roundel, and two again at the size it was built with.
  s.manager->SetSpeedLimit(120);
  EXPECT_EQ(s.limit->text, "120");
  EXPECT_LT(s.limit->fontSize, built);
  s.manager->SetSpeedLimit(90);
  EXPECT_EQ(s.limit->fontSize, built);
}

// ---- Accelerator ----

TEST_F(DriverControlsTest, AcceleratorWritesTheThrottleUnlessHeldBack) {
  s.accel->SetValue(0.4f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(s.manager->f_DiffInSpeed, 0.4f);

  // A tutorial message for another step holds it back.
  s.manager->ChangeInstructionState(e_INSTRUCTION_STATE::Speed);
  s.accel->SetValue(0.9f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(s.manager->f_DiffInSpeed, 0.4f);

  // At the accelerator step, exactly 0.5 does not advance the tutorial; above it does.
  s.manager->ChangeInstructionState(e_INSTRUCTION_STATE::Accelration);
  s.accel->SetValue(0.5f);
  StepFrames(1);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Accelration);
  s.accel->SetValue(0.6f);
  StepFrames(1);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Break);
  // Clears the tutorial step, so that the next checks depend on the reverse and panel flags alone.
  s.manager->ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);

  // The crash reverse ignores it, and so does the tutorial-complete panel.
  s.manager->isReverse = true;
  // Differs from the slider's 0.2, so a write that got through would show.
  s.manager->f_DiffInSpeed = 1.0f;
  s.accel->SetValue(0.2f);
  StepFrames(1);
  EXPECT_FLOAT_EQ(s.manager->f_DiffInSpeed, 1.0f);
  // With the reverse flag off again, the panel is what holds the throttle at 1.0.
  s.manager->isReverse = false;
  s.manager->isTutorialCompletePopUpShow = true;
  StepFrames(1);
  EXPECT_FLOAT_EQ(s.manager->f_DiffInSpeed, 1.0f);
}

// ---- Direction slider ----

TEST_F(DriverControlsTest, DirectionSliderTakesTheOfferedJunctionOnlyPastATenth) {
  // Right needs a value above 0.1 and left one below -0.1; a push the wrong way, however far,
  // takes nothing.
  struct Case {
    eDIRECTION_TO_CHANGE offer;
    float value;
    bool taken;
  };
  const std::vector<Case> cases = {
      {eDIRECTION_TO_CHANGE::Right, 0.1f, false},  {eDIRECTION_TO_CHANGE::Right, 0.11f, true},
      {eDIRECTION_TO_CHANGE::Left, -0.1f, false},  {eDIRECTION_TO_CHANGE::Left, -0.11f, true},
      {eDIRECTION_TO_CHANGE::Right, -0.9f, false}, {eDIRECTION_TO_CHANGE::Left, 0.9f, false},
      {eDIRECTION_TO_CHANGE::None, 0.9f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << ToString(c.offer) << " " << c.value);
    // Set again for each row, because a taken junction clears the offer and raises the count.
    s.manager->mDirectionToChange = c.offer;
    s.manager->mi_DirectionChangeArrayVal = 0;
    s.direction->SetValue(c.value);
    s.manager->OnDirectionChangeSlider();
    EXPECT_EQ(s.manager->mi_DirectionChangeArrayVal, c.taken ? 1 : 0);
    EXPECT_EQ(s.manager->mDirectionToChange, c.taken ? eDIRECTION_TO_CHANGE::None : c.offer);
  }
}

TEST_F(DriverControlsTest, ComputerTrainTakesOnlyThePendingDirection) {
  s.manager->mDirectionToChange = eDIRECTION_TO_CHANGE::Left;
  s.manager->ChangeAIDirection(eDIRECTION_TO_CHANGE::Right);
  // A mismatched direction must leave the offer pending, or the matching call below would have
  // nothing to take.
  EXPECT_EQ(s.manager->mi_DirectionChangeArrayVal, 0);
  s.manager->ChangeAIDirection(eDIRECTION_TO_CHANGE::Left);
  EXPECT_EQ(s.manager->mi_DirectionChangeArrayVal, 1);
  EXPECT_EQ(Debug::CountContaining("--:ChangeAIDirection:=Left"), 1);
}

// ---- Horn ----

TEST_F(DriverControlsTest, HornPaysOncePerZoneAndAMissedZoneCostsFlooredAtZero) {
  // Passing true opens a horn zone and false leaves it; the first click pays 250 and the second
  // nothing.
  s.manager->OnResetHornBool(true);
  s.manager->OnHornClick();
  s.manager->OnHornClick();
  EXPECT_EQ(s.manager->mi_XPPoint, 250);
  EXPECT_EQ(s.warning->text, "250XP");
  EXPECT_EQ(s.warning->color, Vec4(1, 1, 1, 1));
  EXPECT_EQ(s.xp->text, "250");
  s.manager->OnResetHornBool(false);  // left after blowing: no cost
  EXPECT_EQ(s.manager->mi_XPPoint, 250);

  s.manager->OnResetHornBool(true);
  s.manager->OnResetHornBool(false);
  // Leaving without a blow costs 100: 250 - 100 = 150. From 40 the same cost stops at 0 instead of
  // going negative.
  EXPECT_EQ(s.manager->mi_XPPoint, 150);
  EXPECT_EQ(s.warning->text, "- 100XP");
  EXPECT_EQ(s.warning->color, Vec4(1, 0, 0, 1));

  s.manager->mi_XPPoint = 40;
  s.manager->OnResetHornBool(true);
  s.manager->OnResetHornBool(false);
  EXPECT_EQ(s.manager->mi_XPPoint, 0);

  // Outside a zone the horn only sounds.
  s.manager->OnHornClick();
  EXPECT_EQ(s.manager->mi_XPPoint, 0);
}

TEST_F(DriverControlsTest, HornXpCountsTowardsTheStars) {
  // Thresholds 500, 850, 1000.
  s.manager->mi_XPPoint = 300;
  // 300 + 250 = 550 passes the first threshold only; 900 + 250 = 1150 passes all three.
  s.manager->OnResetHornBool(true);
  s.manager->OnHornClick();
  EXPECT_EQ(s.manager->unlockedStars, 1);
  s.manager->mi_XPPoint = 900;
  s.manager->OnResetHornBool(true);
  s.manager->OnHornClick();
  EXPECT_EQ(s.manager->unlockedStars, 3);
  // Three stars stay.
  s.manager->OnResetHornBool(true);
  // The missed zone takes 1150 to 1050 and the broken signal takes another 100, leaving 950. That
  // is below the third threshold, yet the stars already won are kept.
  s.manager->OnResetHornBool(false);
  s.manager->OnSignalBroke();
  EXPECT_EQ(s.manager->mi_XPPoint, 950);
  EXPECT_EQ(s.manager->unlockedStars, 3);
}

}  // namespace
}  // namespace rx::test
