// A guarded crossing end to end (alert volume, violation volume, the computer train started by an
// AITrainStart volume and clearing the signal from its own track), the signal's own rules, and the
// timed arm signal.
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "tests/train/TrainRig.h"
#include "train/AITrainSignalHandler.h"
#include "train/AIWayPointMovement.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainSignalController.h"
#include "train/TrainSignalHandler.h"

namespace rx::test {
namespace {

// The layout (units): the route runs along +Z; the computer train's track crosses it along +X at
// kCrossingZ. The player's engine starts at z = 50 and reaches the alert volume (z 300 … 310) after
// about 12 s at 20 units/s; the violation volume sits at z 370 … 372, before the crossing.
constexpr float kCrossingZ = 400.0f;
constexpr float kPlayerSpeed = 20.0f;
// The computer train: one 40-unit car along X, from x = -300 to x = +300. The volume that clears the
// signal lies at x = 60, where the car has left the route (its rear is at x = 38 - 20 = 18).
constexpr float kAITrainStartX = -300.0f;
constexpr float kAITrainEndX = 300.0f;
constexpr float kClearVolumeX = 60.0f;

class GuardedCrossingTest : public TrainRig {
 protected:
  void SetUp() override {
    MakeLevel();
    main = MakeStraight("Main", Vec3(0.0f), Vec3(0.0f, 0.0f, 2000.0f));
    BuildSignal();
    BuildComputerTrain();
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    level->mi_XPPoint = 500;
  }

  void BuildSignal() {
    Volume alert = MakeVolume(eTRIGGER_STATE::TrainSignalAlert, 300.0f, 310.0f, "SignalAlert");
    Volume exitVolume = MakeVolume(eTRIGGER_STATE::TrainSignalAlertExit, 370.0f, 372.0f, "SignalAlertExit");
    alertBox = alert.box;
    exitBox = exitVolume.box;
    BuildScope build;
    redLamp = Make("RedLamp");
    greenLamp = Make("GreenLamp");
    redEffect = Make("RedEffect");
    greenEffect = Make("GreenEffect");
    signal = alert.go->AddComponent<TrainSignalHandler>();
    signal->mg_signalRed = redLamp;
    signal->mg_signalGreen = greenLamp;
    signal->SignalEffect = {redEffect, greenEffect};
    signal->_trainAlertEntryCollider = alertBox;
    signal->_trainAlertExitCollider = exitBox;
  }

  void BuildComputerTrain() {
    BuildScope build;
    GameObject* w0 = Make("AIWayPoint0");
    w0->transform()->SetPosition(Vec3(kAITrainStartX, kBodyHeight, kCrossingZ));
    GameObject* w1 = Make("AIWayPoint1");
    w1->transform()->SetPosition(Vec3(kAITrainEndX, kBodyHeight, kCrossingZ));
    GameObject* trainGo = Make("AITrain");
    trainGo->transform()->SetPosition(w0->transform()->position());
    aiTrain = trainGo->AddComponent<AIWayPointMovement>();
    aiTrain->_WayPoints = {w0->transform(), w1->transform()};
    aiTrain->mf_Speed = 20.0f;
    GameObject* car = Make("AICoach", trainGo->transform());
    car->tag = "Obstacle";
    aiCar = car->AddComponent<BoxCollider>();
    aiCar->size = Vec3(40.0f, 3.0f, 3.0f);

    // The volume on the computer train's track that clears the signal.
    GameObject* clear = Make("AISignal");
    clear->transform()->SetPosition(Vec3(kClearVolumeX, kBodyHeight, kCrossingZ));
    aiVolume = clear->AddComponent<BoxCollider>();
    aiVolume->isTrigger = true;
    aiVolume->size = Vec3(4.0f, 6.0f, 6.0f);
    clear->AddComponent<AITrainSignalHandler>()->_trainSignalHandler = signal;
    signal->AISignalCollider = aiVolume;
  }

  // The AITrainStart volume on the route (z 150 … 160), linked to the computer train.
  void AddStartVolume() {
    Volume start = MakeVolume(eTRIGGER_STATE::AITrainStart, 150.0f, 160.0f, "AITrainStart");
    start.go->AddComponent<TrainAIEnableOnTrigger>()->_TrainAIScript = aiTrain;
  }

  float EngineZ() const { return train.EngineZ(); }
  bool DriveTo(float z, float seconds = 60.0f) {
    return RunUntil([&] { return EngineZ() >= z; }, seconds) > 0.0f;
  }
  void ExpectLamps(bool red, bool green) {
    EXPECT_EQ(redLamp->activeSelf(), red);
    EXPECT_EQ(greenLamp->activeSelf(), green);
  }

  RailSegment* main = nullptr;
  TrainParts train;
  TrainSignalHandler* signal = nullptr;
  BoxCollider* alertBox = nullptr;
  BoxCollider* exitBox = nullptr;
  BoxCollider* aiVolume = nullptr;
  BoxCollider* aiCar = nullptr;
  AIWayPointMovement* aiTrain = nullptr;
  GameObject* redLamp = nullptr;
  GameObject* greenLamp = nullptr;
  GameObject* redEffect = nullptr;
  GameObject* greenEffect = nullptr;
};

TEST_F(GuardedCrossingTest, ComputerTrainPassedFirstNoPenaltyCanFollow) {
  aiTrain->mb_IsStart = true;
  aiTrain->mf_Speed = 40.0f;  // clears the signal about 9 s in, before the player's alert at 12 s
  train = MakeRollingTrain(main, 50.0, kPlayerSpeed);
  StepFrames(1);
  ExpectLamps(true, false);
  EXPECT_FALSE(redEffect->activeSelf());

  ASSERT_GT(RunUntil([&] { return signal->mCurrentSignal == e_TRAIN_SIGNAL::Green; }, 11.0f), 0.0f);
  EXPECT_LT(EngineZ() + 8.0f, 300.0f) << "the signal must clear before the player reaches the alert";
  EXPECT_FALSE(exitBox->enabled());
  EXPECT_FALSE(aiVolume->enabled());
  ExpectLamps(false, true);

  // The alert turns the lamps red again, but the violation volume stays off.
  ASSERT_TRUE(DriveTo(300.0f));
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
  ExpectLamps(true, false);
  EXPECT_FALSE(alertBox->enabled());
  ASSERT_TRUE(DriveTo(kCrossingZ + 60.0f));
  EXPECT_EQ(level->mi_XPPoint, 500);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(Debug::CountContaining("Signal broke"), 0);
}

TEST_F(GuardedCrossingTest, WaitingAtRedUntilTheComputerTrainHasPassed) {
  AddStartVolume();
  train = MakeRollingTrain(main, 50.0, kPlayerSpeed);

  // Stop short of the violation volume and wait.
  ASSERT_TRUE(DriveTo(340.0f));
  train.rails->SetSpeed(0.0);
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
  EXPECT_TRUE(aiTrain->mb_IsStart) << "the AITrainStart volume starts the computer train";
  EXPECT_TRUE(redEffect->activeSelf());
  ExpectLamps(true, false);

  ASSERT_GT(RunUntil([&] { return signal->mCurrentSignal == e_TRAIN_SIGNAL::Green; }, 30.0f), 0.0f);
  EXPECT_GT(aiTrain->transform()->position().x - 20.0f, 1.5f) << "green only once the car has left the route";
  ExpectLamps(false, true);
  EXPECT_TRUE(greenEffect->activeSelf());
  EXPECT_FALSE(redEffect->activeSelf());

  train.rails->SetSpeed(kPlayerSpeed);
  ASSERT_TRUE(DriveTo(kCrossingZ + 60.0f));
  EXPECT_EQ(level->mi_XPPoint, 500);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

TEST_F(GuardedCrossingTest, RunningTheRedCostsOneHundredXPNeverBelowZero) {
  struct Case {
    int xpBefore;
    int xpAfter;
  };
  for (const Case c : {Case{500, 400}, Case{60, 0}}) {
    SCOPED_TRACE(c.xpBefore);
    // The computer train stays parked far away; only the signal is run.
    level->mi_XPPoint = c.xpBefore;
    train = MakeRollingTrain(main, 50.0, kPlayerSpeed);
    ASSERT_TRUE(DriveTo(366.0f));  // the engine's front is in the violation volume
    EXPECT_EQ(level->mi_XPPoint, c.xpAfter);
    EXPECT_EQ(warning->text, "Signal broke -100xp");
    ASSERT_TRUE(DriveTo(kCrossingZ + 60.0f));
    EXPECT_EQ(level->mi_XPPoint, c.xpAfter) << "once per entry";
    EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
    EXPECT_TRUE(exitBox->enabled()) << "the violation volume stays on for every further entry";
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);

    engine->DestroyImmediate(train.root);
    signal->_AITrainSignalReset();
  }
}

TEST_F(GuardedCrossingTest, RunningTheRedIntoTheComputerTrainCrashes) {
  // The computer train stands on the crossing.
  aiTrain->transform()->SetPosition(Vec3(0.0f, kBodyHeight, kCrossingZ));
  train = MakeRollingTrain(main, 50.0, kPlayerSpeed);
  ASSERT_GT(RunUntil([] { return GlobalVariables::mGameState == eGAME_STATE::LevelFailed; }, 30.0f), 0.0f);
  EXPECT_EQ(level->mi_XPPoint, 400);
  EXPECT_LT(EngineZ(), kCrossingZ);
  EXPECT_EQ(TrainCollisionHandler::AiMovingTrainCollider.get(), aiCar);
  EXPECT_TRUE(level->levelCrashed);
}

TEST_F(GuardedCrossingTest, GreenEffectsGoOffAfterFiveSecondsAndResetRearmsEveryVolume) {
  StepFrames(1);
  // The alert volume, the computer train and the green aspect have each switched a volume off.
  alertBox->SetEnabled(false);
  aiVolume->SetEnabled(false);
  signal->SetSignalToGreen();
  EXPECT_FALSE(exitBox->enabled());
  EXPECT_TRUE(greenEffect->activeSelf());
  Step(4.9f);
  EXPECT_TRUE(greenEffect->activeSelf());
  Step(0.2f);
  EXPECT_FALSE(greenEffect->activeSelf());
  EXPECT_FALSE(redEffect->activeSelf());
  ExpectLamps(false, true);

  signal->_AITrainSignalReset();
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
  ExpectLamps(false, false);
  EXPECT_FALSE(redEffect->activeSelf());
  EXPECT_TRUE(alertBox->enabled());
  EXPECT_TRUE(exitBox->enabled());
  EXPECT_TRUE(aiVolume->enabled());

  // Only a computer train (tag "Obstacle") clears the signal.
  aiCar->gameObject()->tag = "Untagged";
  aiTrain->transform()->SetPosition(Vec3(kClearVolumeX, kBodyHeight, kCrossingZ));
  StepFrames(3);
  EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
  EXPECT_TRUE(aiVolume->enabled());
}

TEST_F(GuardedCrossingTest, StartLeavesTheLampsOfAGreenLayoutAlone) {
  GameObject* red = nullptr;
  GameObject* green = nullptr;
  GameObject* fx = nullptr;
  {
    BuildScope build;
    red = Make("Red2");
    green = Make("Green2");
    green->SetActive(false);
    fx = Make("GreenFx2");
    auto* other = Make("Signal2")->AddComponent<TrainSignalHandler>();
    other->mCurrentSignal = e_TRAIN_SIGNAL::Green;
    other->mg_signalRed = red;
    other->mg_signalGreen = green;
    other->SignalEffect = {Make("RedFx2"), fx};
  }
  StepFrames(1);
  EXPECT_TRUE(red->activeSelf());
  EXPECT_FALSE(green->activeSelf());
  EXPECT_FALSE(fx->activeSelf());
}

// ---- The timed arm signal -------------------------------------------------------------------------

class ArmSignalTest : public TrainRig {
 protected:
  TrainSignalController* MakeArmSignal(e_TRAIN_SIGNAL aspect) {
    BuildScope build;
    GameObject* go = Make("ArmSignal");
    arm = Make("Arm", go->transform());
    redFx = Make("RedFx");
    greenFx = Make("GreenFx");
    GameObject* exitGo = Make("ArmSignalExit");
    exitBox = exitGo->AddComponent<BoxCollider>();
    exitBox->isTrigger = true;
    auto* s = go->AddComponent<TrainSignalController>();
    s->mg_signalIndicator = arm;
    s->mCurrentSignal = aspect;
    s->SignalEffect = {redFx, greenFx};
    s->_trainAlertExitCollider = exitBox;
    s->f_AngelRed = 5.0f;
    s->f_AngleGreen = 80.0f;
    s->f_AngleYellow = 40.0f;
    return s;
  }
  float ArmAngle() const { return arm->transform()->localEulerAngles().x; }

  GameObject* arm = nullptr;
  GameObject* redFx = nullptr;
  GameObject* greenFx = nullptr;
  BoxCollider* exitBox = nullptr;
};

TEST_F(ArmSignalTest, StartShowsTheArmAngleOfTheLayoutAspect) {
  struct Case {
    e_TRAIN_SIGNAL aspect;
    float angle;
  };
  for (const Case c : {Case{e_TRAIN_SIGNAL::Red, 5.0f}, Case{e_TRAIN_SIGNAL::Green, 80.0f}, Case{e_TRAIN_SIGNAL::Yellow, 40.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.aspect));
    TrainSignalController* s = MakeArmSignal(c.aspect);
    StepFrames(1);
    EXPECT_NEAR(ArmAngle(), c.angle, 1e-3f);
    EXPECT_FALSE(redFx->activeSelf());
    EXPECT_FALSE(greenFx->activeSelf());
    EXPECT_FALSE(s->mb_IsEnableUpdate) << "the timer waits for SetSignaltoRed";
    engine->DestroyImmediate(s->gameObject());
  }
}

TEST_F(ArmSignalTest, TurnsGreenOnTheFirstFrameAfterItsTargetTime) {
  // Quarter-second frames add up exactly, so the 400th frame ends at 100 s of red to the bit.
  constexpr float kQuarter = 0.25f;
  TrainSignalController* s = MakeArmSignal(e_TRAIN_SIGNAL::Green);
  engine->Tick(kQuarter);
  s->mCurrentSignal = e_TRAIN_SIGNAL::Red;
  s->SetSignaltoRed();
  EXPECT_TRUE(s->mb_IsEnableUpdate);
  EXPECT_TRUE(redFx->activeSelf());
  for (int i = 0; i < 400; ++i) engine->Tick(kQuarter);
  EXPECT_NEAR(ArmAngle(), 0.0f, 1e-3f) << "the arm went down";
  EXPECT_EQ(s->mf_Timer, 100.0f);
  EXPECT_EQ(s->mCurrentSignal, e_TRAIN_SIGNAL::Red) << "not yet: the timer must exceed the target";
  EXPECT_TRUE(exitBox->enabled());

  engine->Tick(kQuarter);
  EXPECT_EQ(s->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  EXPECT_EQ(s->mf_Timer, 0.0f);
  EXPECT_FALSE(s->mb_IsEnableUpdate);
  EXPECT_FALSE(exitBox->enabled());
  EXPECT_FALSE(redFx->activeSelf());
  EXPECT_TRUE(greenFx->activeSelf());
  engine->Tick(kQuarter);
  engine->Tick(kQuarter);
  engine->Tick(kQuarter);
  EXPECT_NEAR(ArmAngle(), 90.0f, 1e-2f) << "the arm is up after 0.5 s";
  for (int i = 0; i < 20; ++i) engine->Tick(kQuarter);
  EXPECT_FALSE(greenFx->activeSelf()) << "the green effect shows for 5 s";
  EXPECT_EQ(s->mCurrentSignal, e_TRAIN_SIGNAL::Green) << "and the signal stays green";
}

}  // namespace
}  // namespace rx::test
