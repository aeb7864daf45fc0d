// Train movement on a real rail: parking with the level state, the torque rule forwards and in reverse,
// the brake, station-stop detection and the doors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/MotionBlur.h"
#include "platform/tween/Tween.h"
#include "tests/train/TrainRig.h"

namespace rx::test {
namespace {

class TrainMovementTest : public TrainRig {
 protected:
  void SetUp() override {
    blur = Make("Main Camera")->AddComponent<MotionBlur>();
    level = MakeLevel();
    MakeRail();
    def.topSpeed = 120.0f;
    def.coachCount = 1;
    train = MakeTrain(def);
    StepFrames(1);  // every Start has run
  }

  // The level is being driven (the wheels' parking drag goes with the first frame).
  void Drive() {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    StepFrames(1);
  }

  // Puts the train at `velocity` units/s (forwards when positive) and lets the physics and the train take
  // one frame.
  void RollAt(float velocity) {
    train.rails->SetSpeed(velocity);
    StepFrames(1);
  }

  TrainDef def;
  MotionBlur* blur = nullptr;
  TrainParts train;
};

// Every state either parks the train (no constraint on the engine), runs it (vertical position frozen)
// or leaves it as it is.
TEST_F(TrainMovementTest, ParkingFollowsTheLevelState) {
  enum Expect { Park, Run, Keep };
  const struct {
    eGAME_STATE state;
    Expect expect;
  } cases[] = {
      {eGAME_STATE::InitialDelay, Park}, {eGAME_STATE::Station, Park},     {eGAME_STATE::LevelComplete, Park},
      {eGAME_STATE::LevelFailed, Park},  {eGAME_STATE::Rate, Park},        {eGAME_STATE::ExitPopUp, Park},
      {eGAME_STATE::GamePlay, Run},      {eGAME_STATE::Pause, Run},        {eGAME_STATE::Instruction, Run},
      {eGAME_STATE::StartStation, Keep}, {eGAME_STATE::MiddleStation, Keep}, {eGAME_STATE::LastStation, Keep},
      {eGAME_STATE::Crash, Keep},        {eGAME_STATE::Share, Keep},       {eGAME_STATE::Tutorial, Keep},
      {eGAME_STATE::None, Keep},
  };
  for (const auto& c : cases) {
    for (bool parked : {false, true}) {
      SCOPED_TRACE(ToString(c.state) + (parked ? " from parked" : " from running"));
      // Put the train into the starting condition through the states that set it.
      GlobalVariables::mGameState = parked ? eGAME_STATE::Station : eGAME_STATE::GamePlay;
      StepFrames(1);
      ASSERT_EQ(train.movement->ISKinematic, parked);

      GlobalVariables::mGameState = c.state;
      StepFrames(1);
      const bool nowParked = c.expect == Park || (c.expect == Keep && parked);
      EXPECT_EQ(train.movement->ISKinematic, nowParked);
      EXPECT_EQ(train.engine->constraints,
                nowParked ? RigidbodyConstraints::None : RigidbodyConstraints::FreezePositionY);
    }
  }
}

TEST_F(TrainMovementTest, InitialDelayZeroesTheTorqueAndStopsTheTrain) {
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  level->f_DiffInSpeed = 1.0f;
  Step(3.0f);
  ASSERT_GT(train.movement->_fTrainMoveVelocity, 0.0f);
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  Step(1.0f);
  EXPECT_EQ(train.movement->_fTrainMoveVelocity, 0.0f);
  EXPECT_EQ(train.Velocity(), 0.0);  // the parked wheels' drag of 50 holds it
}

TEST_F(TrainMovementTest, NoThrottleNoTorque) {
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Step(2.0f);
  EXPECT_EQ(train.movement->currentMaxSpeed, 0.0f);
  EXPECT_EQ(train.movement->m_fTrainSpeed, 0.0f);
  EXPECT_EQ(train.Velocity(), 0.0);
}

// The forward smoothing rate is 0.005 below (top - 50) and 0.007 from there up; the torque stops at
// the cap.
TEST_F(TrainMovementTest, ForwardTorqueRateSwitchesAtTopMinusFifty) {
  Drive();
  level->f_DiffInSpeed = 1.0f;
  const struct {
    float speedUnits;  // read-out wanted this frame (set half-way into the unit)
    float rate;
  } cases[] = {{0.0f, 0.005f}, {69.0f, 0.005f}, {70.0f, 0.007f}, {119.0f, 0.007f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speedUnits);
    train.movement->_fTrainMoveVelocity = 0.0f;
    RollAt(VelocityFor(c.speedUnits + 0.5f));
    ASSERT_EQ(train.movement->m_fTrainSpeed, c.speedUnits);
    EXPECT_FLOAT_EQ(train.movement->dragSpeed, c.rate);
    // Two driven wheels, each smoothing once: 1 - (1 - dt·rate)² of the way to the target.
    const float k = kFrame * c.rate;
    const float target = static_cast<float>(train.movement->_iConstantForMoveVelocity);
    EXPECT_NEAR(train.movement->_fTrainMoveVelocity, target * (1.0f - (1.0f - k) * (1.0f - k)), target * 1e-5f);
  }

  // At the top speed the torque is no longer applied: the train keeps (not gains) its speed.
  train.movement->_fTrainMoveVelocity = 1e6f;
  RollAt(VelocityFor(120.5f));
  const double v = train.Velocity();
  StepFrames(3);
  EXPECT_LE(train.Velocity(), v);
}

// In reverse the torque target is half the forward one; rate 5 while the reverse still stops a
// forward-rolling train, 10 once it has come to rest, else the last rate; once at rest the train backs
// at most to speed 5.
TEST_F(TrainMovementTest, ReverseRates) {
  Drive();
  LevelEnabler::TrainDirection = -1;
  level->f_DiffInSpeed = 0.5f;
  const float target = 0.5f * static_cast<float>(train.movement->_iConstantForMoveVelocity) * 0.5f;
  const struct {
    float speedUnits;
    bool reverseDone;
    float rateBefore;
    float rateAfter;
    bool torque;
  } cases[] = {
      {30.0f, false, 0.001f, 5.0f, true},   // still rolling forwards: the reverse brakes it
      {1.0f, false, 0.123f, 0.123f, true},  // nearly at rest: keeps the rate it had
      {3.0f, true, 0.001f, 10.0f, true},    // backing away from rest
      {6.0f, true, 0.001f, 10.0f, false},   // backing at speed 5 or more: no more torque
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speedUnits);
    LevelEnabler::ReverseDone = c.reverseDone;
    train.movement->dragSpeed = c.rateBefore;
    train.movement->_fTrainMoveVelocity = 0.0f;
    train.movement->m_fTrainSpeed = c.speedUnits;  // as rolling already: the read-out sees it too
    const float v0 = VelocityFor(c.speedUnits + 0.5f) * (c.reverseDone ? -1.0f : 1.0f);
    RollAt(v0);
    ASSERT_EQ(train.movement->m_fTrainSpeed, c.speedUnits);
    EXPECT_FLOAT_EQ(train.movement->dragSpeed, c.rateAfter);
    const float k = kFrame * c.rateAfter;
    EXPECT_NEAR(train.movement->_fTrainMoveVelocity, target * (1.0f - (1.0f - k) * (1.0f - k)), target * 1e-4f);
    // The torque of this frame acts in the next physics step: backwards, or not at all.
    const double before = train.Velocity();
    StepFrames(1);
    if (c.torque) {
      EXPECT_LT(train.Velocity(), before - 1e-4);
    } else {
      EXPECT_GE(train.Velocity(), before);  // only the rolling resistance, towards 0
    }
  }
}

// Reverse chosen while rolling forwards at 30 with the accelerator at 0.5: the backwards torque stops
// the train, the read-out 0 marks the reverse as done, and the train then backs below speed 5.
TEST_F(TrainMovementTest, ReverseRunStopsThenBacksSlowly) {
  Drive();
  RollAt(VelocityFor(30.5f));
  LevelEnabler::TrainDirection = -1;
  level->f_DiffInSpeed = 0.5f;
  ASSERT_GT(RunUntil([&] { return LevelEnabler::ReverseDone; }, 20.0f), 0.0f);
  float fastest = 0.0f;
  Step(10.0f);
  for (int i = 0; i < 120; ++i) {
    StepFrames(1);
    fastest = std::max(fastest, train.movement->m_fTrainSpeed);
  }
  EXPECT_LT(train.Velocity(), 0.0);
  EXPECT_LE(fastest, 6.0f);
  EXPECT_FLOAT_EQ(train.movement->dragSpeed, 10.0f);
}

// The torque of a frame is scaled to the frame's length: the physics sums what the frames add between
// two of its steps, so unscaled the train would pull twice as hard at 120 frames a second as at 60.
TEST_F(TrainMovementTest, PullDoesNotDependOnTheFrameRate) {
  Drive();
  level->f_DiffInSpeed = 1.0f;
  std::vector<double> speeds;
  for (float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
    SCOPED_TRACE(frame);
    train.rails->PlaceOnTrack(rail, kStartDistance);
    train.rails->SetSpeed(0.0);
    train.movement->_fTrainMoveVelocity = 0.0f;
    for (int i = 0, n = static_cast<int>(12.0f / frame + 0.5f); i < n; ++i) engine->Tick(frame);
    speeds.push_back(train.Velocity());
  }
  ASSERT_GT(speeds[1], 1.0);
  EXPECT_NEAR(speeds[0], speeds[1], speeds[1] * 0.02);
  EXPECT_NEAR(speeds[2], speeds[1], speeds[1] * 0.02);
}

// Braking throws away the built-up torque: every wheel gets -1, the cap is 0, and after the brake the
// torque builds up again from -1.
TEST_F(TrainMovementTest, BrakeResetsTheBuiltUpTorque) {
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  level->f_DiffInSpeed = 1.0f;
  Step(10.0f);
  ASSERT_GT(train.movement->_fTrainMoveVelocity, 100.0f);
  const double moving = train.Velocity();

  level->mb_IsBreak = true;
  level->f_DiffInSpeed = -1.0f;
  StepFrames(1);
  EXPECT_TRUE(train.movement->ISBreak);
  EXPECT_EQ(train.movement->_fTrainMoveVelocity, -1.0f);
  EXPECT_EQ(train.movement->currentMaxSpeed, 0.0f);
  // The wheels' drag builds up towards 3 at half the frame time per frame.
  Step(2.0f);
  for (Rigidbody* wheel : train.wheels) EXPECT_NEAR(wheel->drag, 3.0f * (1.0f - std::exp(-1.0f)), 0.05f);
  EXPECT_LT(train.Velocity(), moving);

  level->mb_IsBreak = false;
  level->f_DiffInSpeed = 1.0f;
  StepFrames(1);
  for (Rigidbody* wheel : train.wheels) EXPECT_EQ(wheel->drag, 0.0f);
  const float k = kFrame * 0.005f;
  const float target = static_cast<float>(train.movement->_iConstantForMoveVelocity);
  const float fromMinusOne = -1.0f + (target + 1.0f) * (1.0f - (1.0f - k) * (1.0f - k));
  EXPECT_NEAR(train.movement->_fTrainMoveVelocity, fromMinusOne, target * 1e-5f);
}

TEST_F(TrainMovementTest, StationStopIsReportedOnceWhenTheTrainStands) {
  const Volume station = MakeVolume(eTRIGGER_STATE::StationStop, 110.0f, 200.0f, "Station1");
  Drive();
  RollAt(VelocityFor(3.5f));
  ASSERT_GT(RunUntil([&] { return train.engineHandler->mb_IsStationTriggered; }, 5.0f), 0.0f);
  EXPECT_EQ(Debug::CountContaining("--OnStationStop"), 0);

  // Rolling at speed 3: nothing until the read-out is 0 and wheel 0 moves at most 1 unit/s.
  level->mb_IsBreak = true;
  level->f_DiffInSpeed = -1.0f;
  ASSERT_GT(RunUntil([&] { return !train.engineHandler->mb_IsStationTriggered; }, 20.0f), 0.0f);
  EXPECT_EQ(train.movement->m_fTrainSpeed, 0.0f);
  EXPECT_LE(std::abs(train.Velocity()), 1.0);
  EXPECT_EQ(Debug::CountContaining("--OnStationStop.. isReverseFalse"), 1);
  EXPECT_FALSE(station.box->enabled());

  Step(2.0f);
  EXPECT_EQ(Debug::CountContaining("--OnStationStop"), 1);
}

TEST_F(TrainMovementTest, StationStopDuringTheCrashReverseKeepsTheVolume) {
  const Volume station = MakeVolume(eTRIGGER_STATE::StationStop, 80.0f, 200.0f);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  level->isReverse = true;
  StepFrames(2);
  ASSERT_FALSE(train.engineHandler->mb_IsStationTriggered);  // reported at once: the train stands
  EXPECT_EQ(Debug::CountContaining("--OnStationStop.. isReverseTrue"), 1);
  EXPECT_TRUE(station.box->enabled());
}

TEST_F(TrainMovementTest, DoorsOpenedTwiceMoveTwiceAsFar) {
  std::vector<GameObject*> leaves;
  Doors coach;
  for (const char* name : {"DoorLF", "DoorLB", "DoorRF", "DoorRB"}) {
    GameObject* leaf = Make(name, train.coaches[0]->transform());
    leaf->transform()->SetLocalPosition(Vec3(0.0f, 1.0f, 2.0f));
    leaves.push_back(leaf);
  }
  coach._DoorLF = leaves[0];
  coach._DoorLB = leaves[1];
  coach._DoorRF = leaves[2];
  coach._DoorRB = leaves[3];
  train.movement->_CompartmentDoors.push_back(coach);
  const float X = train.movement->_fDoorOpenXVal;
  const float Z = train.movement->_fDoorOpenZVal;
  // Outwards (left -X, right +X) and away from the door's middle (front +Z, back -Z).
  const Vec3 open[] = {{-X, 0, Z}, {-X, 0, -Z}, {X, 0, Z}, {X, 0, -Z}};

  auto expectAt = [&](float times) {
    for (size_t i = 0; i < leaves.size(); ++i) {
      SCOPED_TRACE(leaves[i]->name);
      const Vec3 p = leaves[i]->transform()->localPosition();
      const Vec3 want = Vec3(0.0f, 1.0f, 2.0f) + open[i] * times;
      EXPECT_NEAR(p.x, want.x, 1e-4f);
      EXPECT_NEAR(p.y, want.y, 1e-4f);
      EXPECT_NEAR(p.z, want.z, 1e-4f);
    }
  };

  train.movement->OpenDoor();
  Step(train.movement->doorOpenTimer * 0.5f);
  for (GameObject* leaf : leaves) EXPECT_GT(Tween::Count(leaf), 0);  // returns at once, moves over time
  Step(train.movement->doorOpenTimer);
  expectAt(1.0f);
  train.movement->OpenDoor();
  Step(train.movement->doorOpenTimer + 0.1f);
  expectAt(2.0f);
  train.movement->CloseDoor();
  train.movement->CloseDoor();
  Step(train.movement->doorOpenTimer + 0.1f);
  // The second close started from where the leaves stood, so together they closed once.
  expectAt(1.0f);
}

TEST_F(TrainMovementTest, MotionBlurNearTheTopSpeed) {
  Drive();
  const struct {
    float speedUnits;
    bool on;
  } cases[] = {{100.0f, false}, {111.0f, true}, {110.0f, false}, {125.0f, true}, {0.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speedUnits);
    RollAt(VelocityFor(c.speedUnits + 0.5f));
    EXPECT_EQ(blur->enabled(), c.on);
  }
}

TEST_F(TrainMovementTest, StartSwitchesTheLightsOffAndSetsLimit60) {
  ASSERT_FALSE(train.lights.empty());
  for (Light* light : train.lights) EXPECT_FALSE(light->enabled());
  train.movement->SetLights(true);
  for (Light* light : train.lights) EXPECT_TRUE(light->enabled());
  EXPECT_EQ(train.movement->m_iSpeedLimiterValue, 60);
  EXPECT_EQ(train.movement->selectedTrainID, GlobalVariables::i_CurrentTrainSelected);
  EXPECT_EQ(TrainMovementScript::Instance(), train.movement);
}

TEST_F(TrainMovementTest, WheelsTakeTheTrainsAngularLimit) {
  for (Rigidbody* wheel : train.wheels) EXPECT_FLOAT_EQ(wheel->maxAngularVelocity, train.movement->maxAngularVelocity);
}

}  // namespace
}  // namespace rx::test
