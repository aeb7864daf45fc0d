// The driver aids in a real level scene (level 2: curves, grades and a junction on its route): the
// figures ahead change on the very frame the trigger volume they announce fires, the stop marker and
// its bar tick show while the train rolls, a completed run is stored and drives a see-through ghost
// (nothing on it collides) in the next run, with the time gap on the HUD; and the settings that switch
// the aids.
#include <gtest/gtest.h>

#include <string>

#include "effects/PointerHandler.h"
#include "level/DriverAids.h"
#include "level/GamePlayManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelRoute.h"
#include "state/GlobalVariables.h"
#include "tests/support/LevelRunFixture.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"

namespace rx::test {
namespace {

constexpr int kLevel = 2;

class DriverAidsTest : public LevelRunFixture {
 protected:
  DriverAidsTest() {
    LevelLoad load = LoadGameLevel(kLevel);
    EXPECT_TRUE(load.ok());
    def = *load.level;
  }

  // The level loaded and under way: the doors closed at the start station, the train in play.
  void StartRun() {
    StartLevelUnderWay(kLevel);
    if (HasFatalFailure()) return;
    aids = FindObjectOfType<DriverAids>();
    train = TrainMovementScript::Instance();
    ASSERT_NE(aids, nullptr);
    ASSERT_NE(train, nullptr);
    rails = train->GetComponent<RailTrain>();
  }

  // Puts the engine's middle `distance` along the route, rolling at `speed` units/s with no throttle.
  void RollFrom(float distance, float speed) {
    const LevelRoute route(def.route);
    size_t piece = 0;
    while (piece + 1 < route.pieceCount() && route.pieceStart(piece + 1) <= distance) ++piece;
    GameObject* rail = GameObject::Find("Rail_" + std::to_string(piece + 1));
    ASSERT_NE(rail, nullptr);
    GamePlayManager::Instance()->f_DiffInSpeed = 0.0f;
    rails->PlaceOnTrack(rail->GetComponent<RailSegment>(), distance - route.pieceStart(piece));
    rails->SetSpeed(speed);
    StepFrames(1);
  }

  LevelDef def;
  DriverAids* aids = nullptr;
  TrainMovementScript* train = nullptr;
  RailTrain* rails = nullptr;
};

TEST_F(DriverAidsTest, NextLimitMovesOnTheFrameItsTriggerFires) {
  StartRun();
  const SpeedLimitDef& first = def.speedLimits[0];
  const SpeedLimitDef& second = def.speedLimits[1];
  RollFrom(first.at - 60.0f, 8.0f);
  ASSERT_TRUE(aids->figures.hasLimit);
  EXPECT_EQ(aids->figures.limit, first.limit);
  EXPECT_NEAR(aids->figures.limitIn, first.at - aids->noseDistance, 1e-3);
  EXPECT_EQ(aids->limitText->text,
            std::to_string(first.limit) + " in " + AheadInfo::Distance(aids->figures.limitIn));

  float lastIn = aids->figures.limitIn;
  bool fired = false;
  for (int i = 0; i < 600 && !fired; ++i) {
    StepFrames(1);
    fired = train->m_iSpeedLimiterValue == first.limit;
    if (!fired) {
      // Counting down with the train (a frame without a physics step moves nothing).
      EXPECT_EQ(aids->figures.limit, first.limit);
      EXPECT_LE(aids->figures.limitIn, lastIn);
      EXPECT_GT(aids->figures.limitIn, 0.0f);
      lastIn = aids->figures.limitIn;
    }
  }
  ASSERT_TRUE(fired);
  // At most one frame's travel (two physics steps) before the trigger fired.
  EXPECT_LE(lastIn, 2.0f * 8.0f * 0.02f + 1e-3f);
  EXPECT_EQ(aids->figures.limit, second.limit) << "the limit in force is still shown as ahead";
  EXPECT_NEAR(aids->figures.limitIn, second.at - aids->noseDistance, 1e-3);
}

TEST_F(DriverAidsTest, PlatformZoneStartsWhenTheStationVolumeSeesTheEngine) {
  StartRun();
  const StationDef& station = def.stations[1];
  RollFrom(station.PlatformStart() - 40.0f, 6.0f);
  TrainCollisionHandler* engine = train->_scrEngineColliderScript;
  ASSERT_NE(engine, nullptr);
  ASSERT_FALSE(aids->figures.inZone);
  EXPECT_EQ(aids->stationText->text, "in " + AheadInfo::Distance(aids->figures.stationIn));
  // The marker and the bar tick show where the brake would stop the train.
  EXPECT_TRUE(aids->stopMarkerOn);
  EXPECT_TRUE(aids->stopMarker->activeSelf());
  EXPECT_TRUE(aids->stopTick->enabled());
  EXPECT_GT(aids->forecast.distance, 1.0);
  // On the bar the tick stands ahead of the player's marker by the forecast's share of the route.
  const PointerHandler* pointer = PointerHandler::Instance();
  ASSERT_NE(pointer, nullptr);
  const float tickY = aids->stopTick->GetComponent<RectTransform>()->anchoredPosition().y;
  const float markerY = pointer->_pointerPlayer->GetComponent<RectTransform>()->anchoredPosition().y;
  EXPECT_NEAR(tickY - markerY, aids->forecast.distance / pointer->totalDistance * pointer->pointerToTravel, 0.05);

  bool entered = false;
  for (int i = 0; i < 600 && !entered; ++i) {
    StepFrames(1);
    entered = engine->mb_IsStationTriggered;
    EXPECT_EQ(aids->figures.inZone, entered) << "frame " << i << ", nose at " << aids->noseDistance;
  }
  ASSERT_TRUE(entered);
  EXPECT_EQ(aids->stationText->text, AheadInfo::Distance(aids->figures.zoneLeft) + " left");
}

TEST_F(DriverAidsTest, CompletedRunDrivesTheGhostOfTheNextRun) {
  StartRun();
  EXPECT_FALSE(aids->ghostTrain->activeSelf()) << "no run stored yet";
  RollFrom(def.stations[0].PlatformEnd(), 10.0f);
  Step(3.0f);
  GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
  StepFrames(1);
  const std::optional<GhostRun> stored = GhostRun::Load(kLevel);
  ASSERT_TRUE(stored.has_value());
  EXPECT_NEAR(stored->duration(), 3.0f, 0.15f);

  StartRun();
  ASSERT_TRUE(aids->best.has_value());
  Step(1.0f);
  ASSERT_TRUE(aids->ghostTrain->activeSelf());
  // The ghost rolled off at 10 units/s while this train stands: it is ahead, and so is its time.
  EXPECT_GT(aids->ghostDistance, aids->engineDistance + 5.0f);
  ASSERT_TRUE(aids->gap.has_value());
  EXPECT_GT(*aids->gap, 0.5f);
  EXPECT_EQ(aids->gapText->text.rfind("Ghost +", 0), 0u);
  // It touches nothing: no collider, no body anywhere on it.
  for (const DriverAids::GhostCar& g : aids->ghostCars) {
    EXPECT_EQ(g.car->gameObject()->GetComponentInChildren<Collider>(), nullptr);
    EXPECT_EQ(g.car->gameObject()->GetComponentInChildren<Rigidbody>(), nullptr);
  }
}

TEST(DriverAidSettingsTest, KeysSwitchTheAids) {
  struct Row {
    int stopMarker;  // -1: key absent
    int ghost;
    int level;
    bool markerOn;
    bool ghostOn;
  };
  const Row rows[] = {
      {-1, -1, 1, true, true}, {-1, -1, 5, true, true}, {-1, -1, 6, false, true},
      {1, 1, 12, true, true},  {0, 0, 3, false, false}, {-1, 0, 30, false, false},
  };
  auto store = Store::InMemory();
  PlayerPrefs::SetStore(store.get());
  for (const Row& r : rows) {
    for (auto [key, value] : {std::pair{DriverAids::kStopMarkerKey, r.stopMarker}, std::pair{DriverAids::kGhostTrainKey, r.ghost}}) {
      if (value < 0) {
        PlayerPrefs::DeleteKey(key);
      } else {
        PlayerPrefs::SetInt(key, value);
      }
    }
    EXPECT_EQ(DriverAids::StopMarkerWanted(r.level), r.markerOn) << "level " << r.level << ", key " << r.stopMarker;
    EXPECT_EQ(DriverAids::GhostWanted(), r.ghostOn) << "key " << r.ghost;
  }
  PlayerPrefs::SetStore(nullptr);
}

}  // namespace
}  // namespace rx::test
