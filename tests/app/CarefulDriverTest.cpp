// The careful driver on a short straight level of its own (heading along +Z from the origin, so the
// engine's z is its distance along the route): it keeps a fifth under the limit in force, is down to a
// lower limit by the limit's sign where the normal driver gets there only at the limit itself, never
// runs over a limit, earns more XP than the normal driver for it, and drives with the head lights on
// after dark (and only then).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Autoplay.h"
#include "level/GamePlayManager.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "state/GlobalVariables.h"
#include "tests/support/GameFixture.h"
#include "train/TrainMovementScript.h"

namespace rx::app {
namespace {

constexpr float kFastLimitAt = 300.0f;
constexpr int kFastLimit = 90;
constexpr float kSlowLimitAt = 1100.0f;
constexpr int kSlowLimit = 40;

LevelDef StraightLevel(bool night) {
  LevelDef d;
  d.file = "test";
  d.level = 1;
  d.name = "Test Line";
  d.theme = "meadow";  // it has a night look
  d.night = night;
  d.time = 400;
  d.stops = 1;
  d.xpTarget = 500;
  d.coinTarget = 1000;
  d.route.pieces = {{TrackPieceKind::Straight, 1800.0f}};
  StationDef start;
  start.name = "Start";
  start.at = 150.0f;
  StationDef end;
  end.name = "End";
  end.at = 1600.0f;
  d.stations = {start, end};
  d.speedLimits = {{kFastLimitAt, kFastLimit}, {kSlowLimitAt, kSlowLimit}};
  return d;
}

// What one play showed, frame by frame while driving.
struct Drive {
  bool completed = false;
  int xp = 0;
  int overLimit = 0;         // frames above the limit in force
  int fastCruise = 0;        // the highest speed between the two limits, well clear of both
  int slowFromSign = 0;      // the highest speed from the slower limit's sign to the limit
  bool lightsOnWhileDriving = false;
};

class CarefulDriverTest : public test::GameFixture {
 protected:
  CarefulDriverTest() {
    RegisterGameContent();
    Input::Reset();
    PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  }

  Drive Play(bool careful, bool night) {
    const LevelDef level = StraightLevel(night);
    SceneRegistry::Register("Level1", [level](Scene&) {
      BuildLevelScene(level, *GameThemes().Find(level.theme), GameTrains());
    });
    GlobalVariables::isSinglePlayerMode = true;
    GlobalVariables::iCurrentLevel = 1;
    EXPECT_TRUE(engine->LoadSceneNow("Level1"));
    EngineStepper frames(*engine);
    AutoplayDriver driver(careful);
    Drive out;
    for (int i = 0; i < 60 * 600; ++i) {
      frames.Step(test::kFrame, [&] { driver.Control(*engine); });
      if (GlobalVariables::mGameState == eGAME_STATE::LevelComplete) {
        out.completed = true;
        break;
      }
      TrainMovementScript* train = TrainMovementScript::Instance();
      GamePlayManager* gpm = GamePlayManager::Instance();
      if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || !train || !gpm) continue;
      const int speed = static_cast<int>(train->m_fTrainSpeed);
      const float z = train->_EngineRigidBody->transform()->position().z;
      out.overLimit += speed > train->m_iSpeedLimiterValue;
      if (z > kFastLimitAt + 250.0f && z < kSlowLimitAt - kSpeedSignLead - 250.0f) out.fastCruise = std::max(out.fastCruise, speed);
      if (z >= kSlowLimitAt - kSpeedSignLead && z < kSlowLimitAt) out.slowFromSign = std::max(out.slowFromSign, speed);
      if (speed > 10) out.lightsOnWhileDriving = gpm->isLightsOn;
      out.xp = gpm->mi_XPPoint;
    }
    return out;
  }
};

TEST_F(CarefulDriverTest, KeepsAMarginUnderEveryLimitFromItsSignOn) {
  const Drive careful = Play(true, false);
  ResetGameStatics();
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  const Drive normal = Play(false, false);
  ASSERT_TRUE(careful.completed);
  ASSERT_TRUE(normal.completed);
  EXPECT_EQ(careful.overLimit, 0);
  // A fifth under the limit (the read-out is whole units, and a train is never quite steady).
  EXPECT_LE(careful.fastCruise, kFastLimit * 4 / 5 + 2);
  EXPECT_GE(careful.fastCruise, kFastLimit * 4 / 5 - 6);
  EXPECT_GT(normal.fastCruise, careful.fastCruise);
  // Down to the slower limit by its sign; the normal driver brakes on to the limit itself.
  EXPECT_LE(careful.slowFromSign, kSlowLimit);
  EXPECT_GT(normal.slowFromSign, kSlowLimit);
  // The XP clock pays for every second within the limits: the careful run takes longer and earns more.
  EXPECT_GT(careful.xp, normal.xp);
}

TEST_F(CarefulDriverTest, DrivesWithTheHeadLightsOnAfterDarkOnly) {
  EXPECT_TRUE(Play(true, true).lightsOnWhileDriving);
  ResetGameStatics();
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  EXPECT_FALSE(Play(true, false).lightsOnWhileDriving);
}

}  // namespace
}  // namespace rx::app
