// Delayed steps of the level controller (the pause's and the exit pop-up's time stops, the door
// routine, the end of the crash reverse) meet a level whose situation changed while they waited: each
// acts only while the situation it was scheduled for still holds, and a final failure wins over all.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/level/StationFixture.h"

namespace rx::test {
namespace {

using S = eGAME_STATE;

class DelayedStepsTest : public StationFixture {
 protected:
  bool Shown(const char* canvas) const { return GameObject::Find(canvas)->GetComponent<Canvas>()->enabled(); }
  void Drive(float secondsLeft) {
    GlobalVariables::mGameState = S::GamePlay;
    s.timer->UpdateTime(0);
    s.timer->mf_LevelCompleteTimer = secondsLeft;
    s.timer->isTimmerUpdate = true;
  }
  void Crash() {
    GlobalVariables::mGameState = S::LevelFailed;
    s.manager->OnLevelFailed();
  }
  LevelScene s;
};

// The clock runs out while the pause pop-up comes in: the level fails and stays failed, with time
// running for the failure pop-up; the pause neither stops time nor can resume a failed level.
TEST_F(DelayedStepsTest, TimeRunningOutBeforeAPauseTakesEffectFailsTheLevel) {
  for (float secondsLeft : {0.2f, 0.6f}) {
    SCOPED_TRACE(secondsLeft);
    engine.reset();
    engine = std::make_unique<Engine>();
    Time::SetTimeScale(1.0f);
    s = LoadWithRoute();
    Drive(secondsLeft);
    s.manager->OnButtonClick("PauseButton");
    ASSERT_EQ(GlobalVariables::mGameState, S::Station);
    Step(1.5f);
    EXPECT_EQ(GlobalVariables::mGameState, S::LevelFailed);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("PausePopUp"));
    EXPECT_TRUE(Shown("LevelFailed"));
    EXPECT_TRUE(s.manager->mb_isTimeUp);
    s.manager->OnButtonClick("Resume");
    EXPECT_EQ(GlobalVariables::mGameState, S::LevelFailed);
    EXPECT_FALSE(s.timer->isTimmerUpdate);
  }
}

// The same for the exit pop-up: time up while it comes in closes it, and its controls no longer act.
TEST_F(DelayedStepsTest, TimeRunningOutUnderTheExitPopUpFailsTheLevel) {
  s = LoadWithRoute();
  Drive(0.4f);
  s.manager->EnableExitPopUp();
  ASSERT_EQ(GlobalVariables::mGameState, S::ExitPopUp);
  Step(1.5f);
  EXPECT_EQ(GlobalVariables::mGameState, S::LevelFailed);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Shown("ExitCanvas"));
  EXPECT_TRUE(Shown("LevelFailed"));
  s.manager->CloseExit();
  EXPECT_EQ(GlobalVariables::mGameState, S::LevelFailed) << "staying cannot undo the failure";
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Closing the exit pop-up and opening it again: the first opening's time stop is gone with it.
TEST_F(DelayedStepsTest, ExitPopUpOpenedAgainStopsTimeOnItsOwnDelay) {
  s = LoadWithRoute();
  Drive(100.0f);
  s.manager->EnableExitPopUp();
  Step(0.5f);
  s.manager->CloseExit();
  s.manager->EnableExitPopUp();
  Step(0.5f);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "0.5 s after the second opening";
  Step(0.4f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

// A second crash during the reverse fails for good; the reverse's end 12 s after it began then leaves
// the failed train braked and the crash's obstacle switched off.
TEST_F(DelayedStepsTest, ReverseEndLeavesAFinalFailureAlone) {
  s = LoadWithRoute();
  BoxCollider* obstacle = nullptr;
  {
    BuildScope scope;
    obstacle = Make("Obstacle")->AddComponent<BoxCollider>();
  }
  StepFrames(1);
  Drive(100.0f);
  Crash();
  s.manager->VWatchedContinue();
  Step(4.0f);
  obstacle->SetEnabled(false);
  TrainCollisionHandler::disabledCollider = obstacle;
  Crash();
  ASSERT_TRUE(s.manager->mb_IsBreak);
  Step(9.0f);
  EXPECT_EQ(GlobalVariables::mGameState, S::LevelFailed);
  EXPECT_TRUE(s.manager->mb_IsBreak);
  EXPECT_FALSE(obstacle->enabled());
  EXPECT_TRUE(Shown("LevelFailed"));
}

// Backing up twice from one crash pop-up starts one reverse, not two: the second would end a reverse
// again 12 s after it, stopping the train dead in normal driving.
TEST_F(DelayedStepsTest, BackingUpIsOnePressPerCrash) {
  s = LoadWithRoute();
  Drive(100.0f);
  Crash();
  s.manager->VWatchedContinue();
  Step(6.0f);
  s.manager->VWatchedContinue();
  Step(6.5f);
  ASSERT_FALSE(s.manager->isReverse) << "the reverse ends 12 s after the first press";
  Rigidbody* body = s.train->_EngineRigidBody;
  body->velocity = Vec3(0.0f, 0.0f, 5.0f);
  Step(6.0f);
  EXPECT_EQ(body->velocity, Vec3(0.0f, 0.0f, 5.0f));
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
}

// The open door button's routine shows the close button 3 s later only while the start station is
// still boarding: closing the doors at once starts play, and the close button stays hidden after.
TEST_F(DelayedStepsTest, DoorRoutineActsOnlyInTheStopItBelongsTo) {
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  s = LoadWithRoute();
  s.manager->DoorAfterInitialCameraPos();
  s.manager->OnButtonClick("DoorOpen");
  Step(0.5f);
  s.manager->OnButtonClick("DoorClose");
  Step(1.1f);
  ASSERT_EQ(GlobalVariables::mGameState, S::GamePlay);
  Step(2.0f);
  EXPECT_FALSE(r.closeButton->activeSelf());
  s.manager->OnStationStopLevelBase();
  EXPECT_FALSE(r.closeButton->activeSelf()) << "the close button stays hidden through a numbered stop";
}

// The close button tapped twice at the start station starts play once: the first camera tap after
// play began is kept, and the tutorial is not started a second time.
TEST_F(DelayedStepsTest, DoorCloseTappedTwiceStartsPlayOnce) {
  GlobalVariables::isSinglePlayerMode = true;
  s = LoadWithRoute();
  s.manager->DoorAfterInitialCameraPos();
  s.manager->OnButtonClick("DoorClose");
  Step(0.3f);
  s.manager->OnButtonClick("DoorClose");
  Step(0.8f);
  ASSERT_EQ(GlobalVariables::mGameState, S::GamePlay);
  ASSERT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::CameraButton);
  s.manager->OnButtonClick("CameraButton");
  ASSERT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FrontView);
  Step(1.0f);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FrontView);
  EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::CameraDriverMode);
  EXPECT_EQ(Debug::CountContaining("instrucion true"), 1);
}

}  // namespace
}  // namespace rx::test
