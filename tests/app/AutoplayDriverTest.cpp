// The autoplay driver on a short level of its own (two straight pieces, a start and an end station),
// once with a red signal on the way and once with a junction whose straight way is a dead-end spur.
// The game's levels have neither yet; these show that the driver waits for the signal and takes the
// junction the route needs, through the controls only.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "level/GamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelRoute.h"
#include "state/GlobalVariables.h"
#include "state/LevelManager.h"
#include "tests/support/GameFixture.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalHandler.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx::app {
namespace {

constexpr int kLevel = 1;  // the driver starts "Level1"; the test registers its own scene under that name

LevelDef ShortLevel() {
  LevelDef d;
  d.file = "test";
  d.level = kLevel;
  d.name = "Test Line";
  d.theme = GameThemes().themes.front().name;
  d.time = 300;
  d.stops = 1;
  d.xpTarget = 500;
  d.coinTarget = 1000;
  d.route.pieces = {{TrackPieceKind::Straight, 800.0f}, {TrackPieceKind::Straight, 1000.0f}};
  StationDef start;
  start.name = "Start";
  start.at = 150.0f;
  StationDef end;
  end.name = "End";
  end.at = 1600.0f;
  d.stations = {start, end};
  return d;
}

// A trigger box over the track from `from` to `to`, as the level builder lays its volumes.
TriggerPropertiesForTrain* Volume(const LevelRoute& route, const std::string& name, float from, float to,
                                  eTRIGGER_STATE kind) {
  GameObject* go = GameObject::Create(name);
  const RailPose pose = route.PoseAt((from + to) * 0.5f);
  go->transform()->SetPositionAndRotation(pose.position, pose.rotation);
  auto* box = go->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = Vec3(8.0f, 10.0f, to - from);
  box->center = Vec3(0.0f, 3.5f, 0.0f);
  auto* props = go->AddComponent<TriggerPropertiesForTrain>();
  props->mTriggerState = kind;
  return props;
}

// Stands in for the computer train that clears the signal: once the player's train has passed the
// alert and stood still in front of the signal for 4 s, the signal turns green.
class SignalClearer : public Behaviour {
 public:
  Ref<TrainSignalHandler> signal;
  float still = 0.0f;
  void Update() override {
    TrainMovementScript* train = TrainMovementScript::Instance();
    if (!signal.get() || signal->mCurrentSignal == e_TRAIN_SIGNAL::Green || !train) return;
    // Only once the train has passed the alert volume (which switches itself off).
    if (signal->_trainAlertEntryCollider->enabled()) return;
    const float z = train->_EngineRigidBody->transform()->position().z;  // the line runs along +Z from 0
    if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || train->m_fTrainSpeed > 0.0f || z > 1000.0f) {
      still = 0.0f;
      return;
    }
    still += Time::deltaTime();
    if (still >= 4.0f) {
      Debug::Log("signal cleared");
      signal->SetSignalToGreen();
    }
  }
};

// On the signal's violation volume: the train met it while it was on (the signal was run).
class ViolationProbe : public Behaviour {
 public:
  void OnTriggerEnter(Collider&) override { Debug::Log("signal run"); }
};

void BuildSignalLevel(Scene&) {
  const LevelDef level = ShortLevel();
  BuildLevelScene(level, GameThemes().themes.front(), GameTrains());
  const LevelRoute route(level.route);
  TriggerPropertiesForTrain* alert = Volume(route, "SignalAlert", 900.0f, 903.0f, eTRIGGER_STATE::TrainSignalAlert);
  TriggerPropertiesForTrain* exit = Volume(route, "SignalExit", 1000.0f, 1003.0f, eTRIGGER_STATE::TrainSignalAlertExit);
  auto* signal = alert->gameObject()->AddComponent<TrainSignalHandler>();
  signal->mCurrentSignal = e_TRAIN_SIGNAL::Red;
  signal->mg_signalRed = GameObject::Create("LampRed");
  signal->mg_signalGreen = GameObject::Create("LampGreen");
  signal->SignalEffect = {GameObject::Create("EffectRed"), GameObject::Create("EffectGreen")};
  signal->_trainAlertEntryCollider = alert->GetComponent<Collider>();
  signal->_trainAlertExitCollider = exit->GetComponent<Collider>();
  exit->gameObject()->AddComponent<ViolationProbe>();
  GameObject::Create("SignalClearer")->AddComponent<SignalClearer>()->signal = signal;
}

// At the end of the first piece a spur leaves to the left and is the way set; the route (the second
// piece, to the end station) is the diverging way of the switch.
void BuildJunctionLevel(Scene&) {
  const LevelDef level = ShortLevel();
  BuildLevelScene(level, GameThemes().themes.front(), GameTrains());
  const LevelRoute route(level.route);
  RailSegment* first = GameObject::Find("Rail_1")->GetComponent<RailSegment>();
  RailSegment* second = GameObject::Find("Rail_2")->GetComponent<RailSegment>();

  const RailPose at = route.PoseAt(800.0f);
  const Vec3 spurDir = AngleAxis(-8.0f, Vectors::up) * at.forward;
  auto* spur = GameObject::Create("Spur")->AddComponent<RailSegment>();
  spur->curve = RailCurve::Straight(at.position, at.position + spurDir * 150.0f);
  RailSegment::Connect(*first, *spur);

  GameObject* switchGo = GameObject::Create("Switch_1");
  GameObject::Create("SwitchMarker", switchGo->transform());
  auto* change = switchGo->AddComponent<TrackChangeHandler>();
  GameObject* straightWay = GameObject::Create("StraightWay");
  GameObject* divergingWay = GameObject::Create("DivergingWay");
  auto rail = [](GameObject* parent, RailSegment* seg, const char* name) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetPosition(seg->PoseAt(seg->length() * 0.5).position + Vec3(0.0f, -5.0f, 0.0f));
    auto* box = go->AddComponent<BoxCollider>();
    box->size = Vec3(0.1f);
    seg->railCollider = box;
  };
  rail(straightWay, spur, "SpurRail");
  rail(divergingWay, second, "RouteRail");
  change->_CurrentTrack = straightWay->transform();
  change->_NewTrack = divergingWay->transform();

  TriggerPropertiesForTrain* offer = Volume(route, "JunctionOffer", 700.0f, 703.0f, eTRIGGER_STATE::DirectionChangeEnable);
  offer->mDirection = eDIRECTION_TO_CHANGE::Right;
  Volume(route, "JunctionEnd", 840.0f, 843.0f, eTRIGGER_STATE::DirectionChangeDisable)->mDirection =
      eDIRECTION_TO_CHANGE::Right;
  GameObject::Find("LevelManager")->GetComponent<LevelManager>()->_scrTrackChange.push_back({change, offer->gameObject()});
}

class AutoplayDriverTest : public test::GameFixture {
 protected:
  AutoplayDriverTest() {
    RegisterGameContent();
    Input::Reset();
    PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  }

  // Plays the level frame by frame as PlayLevel does, watching the XP for penalties on the way.
  AutoplayResult Play() {
    GlobalVariables::isSinglePlayerMode = true;
    GlobalVariables::iCurrentLevel = kLevel;
    EXPECT_TRUE(engine->LoadSceneNow("Level1"));
    EngineStepper frames(*engine);
    AutoplayDriver driver;
    AutoplayResult r;
    r.level = kLevel;
    int lastXp = 0;
    for (int i = 0; i < 60 * 600 && r.result.empty(); ++i) {
      frames.Step(test::kFrame, [&] { driver.Control(*engine); });
      GamePlayManager* level = GamePlayManager::Instance();
      if (!level) continue;
      if (level->mi_XPPoint < lastXp) ++xpDrops;
      lastXp = level->mi_XPPoint;
      if (GlobalVariables::mGameState == eGAME_STATE::LevelComplete) r.result = "completed";
      if (GlobalVariables::mGameState == eGAME_STATE::LevelFailed) r.result = "failed";
    }
    return r;
  }

  int xpDrops = 0;
};

TEST_F(AutoplayDriverTest, WaitsAtARedSignalUntilItClears) {
  SceneRegistry::Register("Level1", BuildSignalLevel);
  const AutoplayResult r = Play();
  EXPECT_EQ(r.result, "completed");
  EXPECT_EQ(Debug::CountContaining("-- TrainSignalAlert--"), 1);
  EXPECT_EQ(Debug::CountContaining("signal cleared"), 1);
  EXPECT_EQ(Debug::CountContaining("signal run"), 0);
  EXPECT_EQ(xpDrops, 0);
}

TEST_F(AutoplayDriverTest, TakesTheJunctionToTheNextPlatform) {
  SceneRegistry::Register("Level1", BuildJunctionLevel);
  const AutoplayResult r = Play();
  EXPECT_EQ(r.result, "completed");
  GamePlayManager* level = GamePlayManager::Instance();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->mi_DirectionChangeArrayVal, 1);
  EXPECT_EQ(GameObject::Find("SwitchMarker"), nullptr);  // hidden when the switch was thrown
  EXPECT_EQ(xpDrops, 0);
}

}  // namespace
}  // namespace rx::app
