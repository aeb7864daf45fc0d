// The speed read-out's warning sign follows the read-out's rule: shown above the limit in force.
#include <gtest/gtest.h>

#include "level/SpeedWarningSymbol.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/GameFixture.h"
#include "train/TrainMovementScript.h"

namespace rx::test {
namespace {

class SpeedWarningSymbolTest : public GameFixture {};

TEST_F(SpeedWarningSymbolTest, ShownOnlyAboveTheLimitInForce) {
  TrainMovementScript* train = nullptr;
  Image* image = nullptr;
  Text* mark = nullptr;
  SpeedWarningSymbol* sign = nullptr;
  {
    // The Mark child and warningColour are in place before the scope closes and the first frame
    // runs, so the sign meets a complete hierarchy.
    BuildScope scope;
    train = Make("Train")->AddComponent<TrainMovementScript>();
    GameObject* go = Make("SpeedWarning");
    image = go->AddComponent<Image>();
    mark = Make("Mark", go->transform())->AddComponent<Text>();
    sign = go->AddComponent<SpeedWarningSymbol>();
    sign->warningColour = Vec4(1.0f, 0.6f, 0.0f, 1.0f);
  }
  // The train's speed has not been set yet, so this frame checks the resting state: picture and
  // text are both off.
  StepFrames(1);
  EXPECT_FALSE(image->enabled());
  EXPECT_FALSE(mark->enabled());
  struct Case {
    float speed;
    int limit;
    bool shown;
  };
  // The read-out shows whole units: 60.9 reads 60, within a limit of 60.
  for (Case c : {Case{30.0f, 60, false}, Case{60.9f, 60, false}, Case{61.0f, 60, true}, Case{61.0f, 80, false},
                 Case{26.0f, 25, true}, Case{0.0f, 25, false}}) {
    // The rows share one sign, so they also test it going out again: 61 under 60 shows it, then 61
    // under 80 must hide it.
    train->m_fTrainSpeed = c.speed;
    train->m_iSpeedLimiterValue = c.limit;
    StepFrames(1);
    EXPECT_EQ(sign->shown(), c.shown) << c.speed << " under " << c.limit;
    EXPECT_EQ(image->enabled(), c.shown);
    EXPECT_EQ(mark->enabled(), c.shown);
    // The colour matters only while the sign shows, so hidden rows make no demand on it.
    if (c.shown) {
      EXPECT_EQ(image->color, sign->warningColour);
    }
  }
}

}  // namespace
}  // namespace rx::test
