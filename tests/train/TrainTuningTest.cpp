// The tuned train numbers, driven by the unchanged train rules on a straight rail: full throttle from
// rest reaches speed 40 within 25 s and the top speed within 90 s; the brake held at the top speed
// brings the train to a stand within 12 s; braking from the usual station limit (40) stops the train
// inside a short stretch, so a stop in the station zone is comfortably possible.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/train/TrainRig.h"

namespace rx::test {
namespace {

struct TuningCase {
  float topSpeed;
  int coaches;
};

std::string CaseName(const ::testing::TestParamInfo<TuningCase>& info) {
  return "Top" + std::to_string(static_cast<int>(info.param.topSpeed)) + "Coaches" + std::to_string(info.param.coaches);
}

class TrainTuningTest : public TrainRig, public ::testing::WithParamInterface<TuningCase> {
 protected:
  void SetUp() override {
    level = MakeLevel();
    MakeRail(20000.0f);
    def.topSpeed = GetParam().topSpeed;
    def.coachCount = GetParam().coaches;
    train = MakeTrain(def);
    StepFrames(1);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  }

  void Throttle(float value) {
    level->mb_IsBreak = false;
    level->f_DiffInSpeed = value;
  }
  // What holding the brake button does to the controller's flags.
  void HoldBrake() {
    level->mb_IsBreak = true;
    level->f_DiffInSpeed = -1.0f;
  }
  bool Standing(double atMost) const {
    return train.movement->m_fTrainSpeed == 0.0f && std::abs(train.Velocity()) <= atMost;
  }

  TrainDef def;
  TrainParts train;
};

TEST_P(TrainTuningTest, AcceleratesToFortyAndToTheTopSpeed) {
  Throttle(1.0f);
  const float to40 = RunUntil([&] { return train.movement->m_fTrainSpeed >= 40.0f; }, 25.0f);
  EXPECT_GT(to40, 0.0f) << "speed 40 not reached within 25 s";
  const float toTop = RunUntil([&] { return train.movement->m_fTrainSpeed >= def.topSpeed; }, 90.0f - to40);
  EXPECT_GT(toTop, 0.0f) << "top speed not reached within 90 s";
  // The wheels' angular limit only guards: the train holds its top speed and does not run away.
  Step(5.0f);
  EXPECT_LE(train.movement->m_fTrainSpeed, def.topSpeed * 1.05f);
  EXPECT_GE(train.movement->m_fTrainSpeed, def.topSpeed * 0.95f);
}

TEST_P(TrainTuningTest, BrakeAtTopSpeedStandsWithinTwelveSeconds) {
  Throttle(1.0f);
  ASSERT_GT(RunUntil([&] { return train.movement->m_fTrainSpeed >= def.topSpeed; }, 90.0f), 0.0f);
  HoldBrake();
  const float stand = RunUntil([&] { return Standing(0.1); }, 12.0f);
  EXPECT_GT(stand, 0.0f) << "still rolling at " << train.Velocity() << " units/s after 12 s";
  // Held on, the brake keeps it there (its small backwards torque is no creep worth the name).
  Step(5.0f);
  EXPECT_LE(std::abs(train.Velocity()), 0.01);
}

TEST_P(TrainTuningTest, StationStopFromTheLimitNeedsAShortStretch) {
  Throttle(1.0f);
  ASSERT_GT(RunUntil([&] { return train.movement->m_fTrainSpeed >= 40.0f; }, 25.0f), 0.0f);
  Throttle(0.0f);
  HoldBrake();
  const float z0 = train.EngineZ();
  // What station-stop detection needs: read-out 0 and wheel 0 at most 1 unit/s.
  const float stopped = RunUntil([&] { return Standing(1.0); }, 10.0f);
  ASSERT_GT(stopped, 0.0f);
  EXPECT_LE(train.EngineZ() - z0, 40.0f);
  EXPECT_LE(stopped, 6.0f);
}

INSTANTIATE_TEST_SUITE_P(Trains, TrainTuningTest,
                         ::testing::Values(TuningCase{80, 2}, TuningCase{120, 3}, TuningCase{160, 4},
                                           TuningCase{200, 2}, TuningCase{250, 4}),
                         CaseName);

}  // namespace
}  // namespace rx::test
