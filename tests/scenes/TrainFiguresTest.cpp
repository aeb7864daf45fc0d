// The figures on the train-selection panels are what the trains do: every train of the game, driven
// at full throttle from rest on a straight rail by the unchanged train rules, reaches speed 40 and
// holds its top speed within 5 % of the figures worked out from its definition; and the 25 trains
// differ in looks and in how they drive.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "scenes/TrainCatalog.h"
#include "scenes/TrainFigures.h"
#include "tests/train/TrainRig.h"

namespace rx::test {
namespace {

class TrainFiguresTest : public TrainRig {};

TEST_F(TrainFiguresTest, ShownFiguresMatchADrivenTrain) {
  const TrainCatalog& catalog = GameTrains();
  ASSERT_EQ(catalog.trains.size(), 25u);
  for (const TrainTemplateDef& t : catalog.trains) {
    SCOPED_TRACE(t.train.name);
    engine.reset();
    ResetGameStatics();
    engine = std::make_unique<Engine>();
    MakeLevel();
    MakeRail(20000.0f);
    TrainParts train = MakeTrain(t.train);
    StepFrames(1);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    level->mb_IsBreak = false;
    level->f_DiffInSpeed = 1.0f;
    const TrainFigures shown = WorkOutTrainFigures(t.train);
    const float to40 = RunUntil([&] { return train.movement->m_fTrainSpeed >= 40.0f; }, 60.0f);
    ASSERT_GT(to40, 0.0f);
    EXPECT_NEAR(shown.secondsTo40, to40, to40 * 0.05f);
    float best = 0.0f;
    RunUntil([&] {
      best = std::max(best, train.movement->m_fTrainSpeed);
      return false;
    }, 90.0f);
    EXPECT_NEAR(static_cast<float>(shown.topSpeed), best, best * 0.05f);
  }
}

TEST(TrainContent, TwentyFiveDistinctTrains) {
  const TrainCatalog& catalog = GameTrains();
  ASSERT_TRUE(catalog.ok());
  std::set<std::tuple<std::string, std::string, float, float, float>> looks;
  std::set<std::tuple<float, int, int>> drives;
  int previous = -1;
  for (const TrainTemplateDef& t : catalog.trains) {
    const Vec4& c = t.train.bodyColor;
    EXPECT_TRUE(looks.insert({t.train.engineShape, t.livery, c.r, c.g, c.b}).second) << t.train.name << " looks like another";
    EXPECT_TRUE(drives.insert({t.train.topSpeed, t.train.EffectiveTorqueConstant(), t.train.coachCount}).second)
        << t.train.name << " drives like another";
    EXPECT_GT(t.train.price, previous) << t.train.name;
    previous = t.train.price;
  }
}

}  // namespace
}  // namespace rx::test
