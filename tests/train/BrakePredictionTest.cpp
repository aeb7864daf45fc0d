// The predicted stop against real braking runs: every train of the game, from speed 20 to its top
// speed, on the level, downhill and uphill, forecast before the brake goes on or while it is already
// biting; the forecast lies within 2 % of where the train comes to rest (slows to the speed at which a
// platform stop counts). The table a train not yet braking on level track is answered from lies as
// close. A buffer stop ahead cuts the forecast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scenes/TrainCatalog.h"
#include "tests/train/TrainRig.h"
#include "train/BrakePrediction.h"

namespace rx::test {
namespace {

struct BrakeCase {
  size_t train = 0;
  float speed = 0.0f;    // speed units; 0: the train's top speed
  float grade = 0.0f;    // percent, + climbs
  float heldFor = 0.0f;  // seconds the brake is already held when the forecast is made
};

std::vector<BrakeCase> Cases() {
  std::vector<BrakeCase> cases;
  const size_t count = GameTrains().trains.size();
  for (size_t t = 0; t < count; ++t) {
    for (float speed : {20.0f, 60.0f, 0.0f}) cases.push_back({t, speed});
  }
  // Grades and a brake that has been biting a while, on the lightest and the fastest trains.
  for (size_t t : {size_t{0}, count - 1}) {
    cases.push_back({t, 0.0f, -2.5f});
    cases.push_back({t, 0.0f, 2.5f});
    cases.push_back({t, 0.0f, 0.0f, 1.5f});
    cases.push_back({t, 40.0f, -1.0f, 0.5f});
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<BrakeCase>& info) {
  const BrakeCase& c = info.param;
  std::string name = "Train" + std::to_string(c.train) + "Speed" + (c.speed > 0.0f ? std::to_string(int(c.speed)) : "Top");
  if (c.grade != 0.0f) name += (c.grade < 0.0f ? "Down" : "Up") + std::to_string(int(std::fabs(c.grade * 10.0f)));
  if (c.heldFor > 0.0f) name += "Held" + std::to_string(int(c.heldFor * 10.0f));
  return name;
}

class BrakePredictionTest : public TrainRig, public ::testing::WithParamInterface<BrakeCase> {
 protected:
  // A straight rail along +Z climbing `grade` percent, `length` long.
  void MakeGradedRail(float grade, float length) {
    BuildScope build;
    auto* seg = Make("Rail")->AddComponent<RailSegment>();
    seg->curve = RailCurve::Straight(Vec3(0.0f), Vec3(0.0f, length * grade / 100.0f, length));
    rail = seg;
  }
  void Start(const TrainDef& def, float speed, float grade, float railLength = 6000.0f) {
    level = MakeLevel();
    MakeGradedRail(grade, railLength);
    train = MakeTrain(def);
    StepFrames(1);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    level->f_DiffInSpeed = 0.0f;
    train.rails->SetSpeed(VelocityFor(speed));
    StepFrames(1);
  }
  void HoldBrake() {
    level->mb_IsBreak = true;
    level->f_DiffInSpeed = -1.0f;
  }
  double Along() const { return train.rails->DistanceOnSegmentAt(0.0f); }

  TrainParts train;
  BrakePrediction prediction;
};

TEST_P(BrakePredictionTest, ForecastLiesWithinTwoPercentOfTheRealStop) {
  const BrakeCase& c = GetParam();
  const TrainDef& def = GameTrains().trains.at(c.train).train;
  const float speed = c.speed > 0.0f ? c.speed : def.topSpeed;
  Start(def, speed, c.grade);
  if (c.heldFor > 0.0f) {
    HoldBrake();
    Step(c.heldFor);
  }
  const BrakeForecast forecast = prediction.Predict(*train.movement, kFrame);
  ASSERT_TRUE(forecast.valid);
  EXPECT_FALSE(forecast.reachesEnd);
  // The table answers only a train not yet braking on level track.
  const BrakeForecast table = prediction.PredictOnLevel(*train.movement, kFrame);
  EXPECT_EQ(table.valid, c.grade == 0.0f && c.heldFor == 0.0f);

  const double from = Along();
  HoldBrake();
  const float took = RunUntil([&] { return train.Velocity() <= BrakePrediction::kRestSpeed; }, BrakePrediction::kHorizon);
  ASSERT_GT(took, 0.0f) << "still rolling at " << train.Velocity();
  const double real = Along() - from;
  ASSERT_GT(real, 1.0);
  const double error = (forecast.distance - real) / real;
  RecordProperty("real_m", std::to_string(real));
  RecordProperty("error_percent", std::to_string(error * 100.0));
  EXPECT_LE(std::fabs(error), 0.02) << "forecast " << forecast.distance << " units, real stop " << real << " units";
  EXPECT_NEAR(forecast.seconds, took, 0.05f * took + 0.1f);
  if (table.valid) {
    RecordProperty("table_error_percent", std::to_string((table.distance - real) / real * 100.0));
    EXPECT_LE(std::fabs(table.distance - real), 0.02 * real) << "table " << table.distance << ", real stop " << real;
  }
}

INSTANTIATE_TEST_SUITE_P(Trains, BrakePredictionTest, ::testing::ValuesIn(Cases()), CaseName);

class BrakePredictionEdgeTest : public BrakePredictionTest {};

TEST_F(BrakePredictionEdgeTest, BufferStopAheadCutsTheForecastAtTheEndOfTheTrack) {
  const TrainDef& def = GameTrains().trains.front().train;
  Start(def, def.topSpeed, 0.0f, 130.0f);
  const BrakeForecast forecast = prediction.Predict(*train.movement, kFrame);
  ASSERT_TRUE(forecast.valid);
  EXPECT_TRUE(forecast.reachesEnd);
  EXPECT_FALSE(prediction.PredictOnLevel(*train.movement, kFrame).valid) << "the table knows no buffer stops";
  // The train's foremost body (the test train has no buffer margin) meets the end.
  float nose = 0.0f;
  for (const RailTrain::BodyEntry& e : train.rails->entries()) nose = std::max(nose, e.offset);
  EXPECT_NEAR(Along() + forecast.distance + nose, 130.0, 0.5);
}

TEST_F(BrakePredictionEdgeTest, NothingToForecastAtRestOrBackingUp) {
  const TrainDef& def = GameTrains().trains.front().train;
  Start(def, 0.0f, 0.0f);
  BrakeForecast rest = prediction.Predict(*train.movement, kFrame);
  EXPECT_TRUE(rest.valid);
  EXPECT_EQ(rest.distance, 0.0);
  train.rails->SetSpeed(-3.0);
  StepFrames(1);
  EXPECT_FALSE(prediction.Predict(*train.movement, kFrame).valid);
}

}  // namespace
}  // namespace rx::test
