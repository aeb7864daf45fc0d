// Track triggers: a train drives its engine through a volume of each kind and the effect of the kind
// is checked against everything else the volumes can change; handlers that are not the engine ignore
// volumes; solid contacts with obstacles crash the train only while the level is driven.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "camera/TrainStaticCamera.h"
#include "platform/core/Debug.h"
#include "platform/physics/SphereCollider.h"
#include "state/EnumNames.h"
#include "tests/train/TrainRig.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/TrainStationTransform.h"

namespace rx::test {

// What trigger volumes can change, in one comparable record.
struct Observed {
  int limit = 0;
  bool hornZone = false;
  eDIRECTION_TO_CHANGE offer = eDIRECTION_TO_CHANGE::None;
  bool staticCamera = false;
  bool tunnel = false;
  int xp = 0;
  Transform* target = nullptr;
  bool stationLeft = false;
  bool snow = false;
  bool rain = false;
  bool stationFlag = false;
  bool volumeOn = false;
  bool volumeActive = false;
  eGAME_STATE state = eGAME_STATE::None;
  bool operator==(const Observed&) const = default;
};

void PrintTo(const Observed& o, std::ostream* os) {
  *os << "{limit " << o.limit << ", hornZone " << o.hornZone << ", offer " << ToString(o.offer) << ", staticCamera "
      << o.staticCamera << ", tunnel " << o.tunnel << ", xp " << o.xp << ", target " << o.target << ", stationLeft "
      << o.stationLeft << ", snow " << o.snow << ", rain " << o.rain << ", stationFlag " << o.stationFlag
      << ", volumeOn " << o.volumeOn << ", volumeActive " << o.volumeActive << ", state " << ToString(o.state) << "}";
}

namespace {

// Engine middle positions (z) with the volume from 120 to 130: the engine (16 long) is inside at the
// first and has left at the second, while the coach behind it is still inside.
constexpr float kVolumeStart = 120.0f;
constexpr float kVolumeEnd = 130.0f;
constexpr float kEngineInside = 118.0f;
constexpr float kEnginePassed = 140.0f;
// Read-out 9: below 10, where the XP clock would start counting.
constexpr float kCoastVelocity = 7.0f;

class TrackTriggerTest : public TrainRig {
 public:
  using TrainRig::level;
  using TrainRig::rain;
  using TrainRig::snow;

  void SetUp() override {
    level = MakeLevel();
    MakeRail();
    def.coachCount = 1;
    train = MakeTrain(def);
    level->mi_XPPoint = 500;
  }

  Observed Observe() const {
    Observed o;
    o.limit = train.movement->m_iSpeedLimiterValue;
    o.hornZone = level->mb_HornEnabled;
    o.offer = level->mDirectionToChange;
    o.staticCamera = level->isStaticCamera;
    o.tunnel = level->isTrainOnTunnel;
    o.xp = level->mi_XPPoint;
    o.target = level->_currentTraget;
    o.stationLeft = level->mb_IsStationLeftSide;
    o.snow = snow->activeSelf();
    o.rain = rain->activeSelf();
    o.stationFlag = train.engineHandler->mb_IsStationTriggered;
    o.volumeOn = volume.box->enabled();
    o.volumeActive = volume.go->activeSelf();
    o.state = GlobalVariables::mGameState;
    return o;
  }

  // Coasts at a steady speed (throttle 0: no torque, no drag) until the engine's middle reaches z.
  bool CoastTo(float z) {
    return RunUntil([&] { return train.EngineZ() >= z; }, 30.0f) > 0.0f;
  }

  TrainDef def;
  TrainParts train;
  Volume volume;
};

using Check = std::function<void(TrackTriggerTest&, Observed&)>;

struct TriggerCase {
  const char* name;
  eTRIGGER_STATE kind;
  Check setup;   // adds the companion, presets what the kind changes
  Check inside;  // what changes on entry (applied to the expected record; may check more)
  Check passed;  // what changes once the engine has left
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class TriggerKindTest : public TrackTriggerTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerKindTest, EngineDrivesThroughTheVolume) {
  const TriggerCase& c = GetParam();
  volume = MakeVolume(c.kind, kVolumeStart, kVolumeEnd, c.name);
  Observed expect;
  if (c.setup) c.setup(*this, expect);  // companions in place before Start
  StepFrames(1);
  if (c.setup) c.setup(*this, expect);  // presets again, over what Start did
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  expect = Observe();

  train.rails->SetSpeed(kCoastVelocity);
  ASSERT_TRUE(CoastTo(kEngineInside));
  EXPECT_EQ(train.engineHandler->_TriggerScript.get(), volume.props) << "the engine did not enter";
  if (c.inside) c.inside(*this, expect);
  EXPECT_EQ(Observe(), expect) << "inside";

  ASSERT_TRUE(CoastTo(kEnginePassed));
  if (c.passed) c.passed(*this, expect);
  EXPECT_EQ(Observe(), expect) << "passed";
  EXPECT_EQ(train.coachHandlers[0]->_TriggerScript.get(), nullptr);
}

GameObject* AddStationPoint(TrackTriggerTest& t) {
  auto* side = t.volume.go->AddComponent<TrainStationTransform>();
  GameObject* point = t.volume.go->transform()->childCount() ? t.volume.go->transform()->GetChild(0)->gameObject()
                                                             : GameObject::Create("StationPoint", t.volume.go->transform());
  side->_stationTransform = point->transform();
  return point;
}

const TriggerCase kCases[] = {
    {"None", eTRIGGER_STATE::None, {}, {}, {}},
    {"SpeedLimiter", eTRIGGER_STATE::SpeedLimiter,
     [](TrackTriggerTest& t, Observed&) { t.volume.props->SpeedLimit = 35; },
     [](TrackTriggerTest&, Observed& e) { e.limit = 35; }, {}},
    {"Horn", eTRIGGER_STATE::Horn, {},
     [](TrackTriggerTest&, Observed& e) { e.hornZone = true; },
     // Left without the horn: the zone closes at a cost, and the volume counts only once.
     [](TrackTriggerTest&, Observed& e) {
       e.hornZone = false;
       e.xp = 400;
       e.volumeActive = false;
     }},
    {"HornGateClose", eTRIGGER_STATE::HornGateClose,
     [](TrackTriggerTest& t, Observed&) {
       auto* gates = t.volume.go->GetComponent<OnTriggerFunctionalities>();
       if (!gates) gates = t.volume.go->AddComponent<OnTriggerFunctionalities>();
       if (gates->_ArrayOfObjects.empty()) {
         for (const char* arm : {"GateArm1", "GateArm2"}) {
           GameObject* go = GameObject::Create(arm);
           go->transform()->SetLocalEulerAngles(Vec3(310.0f, 90.0f, 0.0f));
           gates->_ArrayOfObjects.push_back(go);
         }
       }
     },
     [](TrackTriggerTest& t, Observed&) {
       EXPECT_EQ(t.volume.go->GetComponent<OnTriggerFunctionalities>()->mTriggerState, eTRIGGER_STATE::None);
     },
     [](TrackTriggerTest& t, Observed&) {
       // Lowered within 1 s (the engine needs over 3 s from entry to here); only about X.
       for (GameObject* arm : t.volume.go->GetComponent<OnTriggerFunctionalities>()->_ArrayOfObjects) {
         const Vec3 euler = arm->transform()->localEulerAngles();
         EXPECT_NEAR(Mathf::DeltaAngle(euler.x, 0.0f), 0.0f, 0.01f);
         EXPECT_NEAR(euler.y, 90.0f, 0.01f);
       }
     }},
    {"DirectionChangeEnable", eTRIGGER_STATE::DirectionChangeEnable,
     [](TrackTriggerTest& t, Observed&) {
       t.volume.props->mDirection = eDIRECTION_TO_CHANGE::Left;
       t.volume.props->mFakeDirection = eDIRECTION_TO_CHANGE::Right;
     },
     [](TrackTriggerTest& t, Observed& e) {
       e.offer = eDIRECTION_TO_CHANGE::Left;
       // The box made way for a trigger sphere of radius 1.5 before the first frame.
       EXPECT_FALSE(t.volume.box->enabled());
       auto* sphere = t.volume.go->GetComponent<SphereCollider>();
       ASSERT_NE(sphere, nullptr);
       EXPECT_TRUE(sphere->isTrigger);
       EXPECT_EQ(sphere->radius, 1.5f);
     },
     {}},
    {"DirectionChangeEnableFake", eTRIGGER_STATE::DirectionChangeEnable,
     [](TrackTriggerTest& t, Observed&) {
       t.volume.props->mDirection = eDIRECTION_TO_CHANGE::Left;
       t.volume.props->mb_IsFakeDirectionAvalaiable = true;
       t.volume.props->mFakeDirection = eDIRECTION_TO_CHANGE::Right;
     },
     [](TrackTriggerTest&, Observed& e) { e.offer = eDIRECTION_TO_CHANGE::Right; }, {}},
    {"StationStop", eTRIGGER_STATE::StationStop, {},
     [](TrackTriggerTest& t, Observed& e) {
       e.stationFlag = true;
       EXPECT_EQ(t.train.engineHandler->_cCollider.get(), t.volume.box);
       EXPECT_EQ(Debug::CountContaining("isMultiPlayerMode?? False"), 1);
     },
     // Rolled through without stopping: switched off behind the train, remembered for the recovery.
     [](TrackTriggerTest& t, Observed& e) {
       e.stationFlag = false;
       e.volumeOn = false;
       EXPECT_EQ(TrainCollisionHandler::finalStopCol.get(), t.volume.box);
       EXPECT_EQ(t.train.engineHandler->_cCollider.get(), nullptr);
       t.train.engineHandler->EnableCollider();
       EXPECT_TRUE(t.volume.box->enabled());
       e.volumeOn = true;
     }},
    {"DirectionChangeDisableForwards", eTRIGGER_STATE::DirectionChangeDisable,
     [](TrackTriggerTest& t, Observed&) {
       t.volume.props->mDirection = eDIRECTION_TO_CHANGE::Right;
       t.level->mDirectionToChange = eDIRECTION_TO_CHANGE::Left;
     },
     [](TrackTriggerTest&, Observed& e) { e.offer = eDIRECTION_TO_CHANGE::None; }, {}},
    {"DirectionChangeDisableBackwards", eTRIGGER_STATE::DirectionChangeDisable,
     [](TrackTriggerTest& t, Observed&) {
       t.volume.props->mDirection = eDIRECTION_TO_CHANGE::Right;
       LevelEnabler::TrainDirection = -1;
     },
     [](TrackTriggerTest&, Observed& e) { e.offer = eDIRECTION_TO_CHANGE::Right; }, {}},
    {"AITrainStart", eTRIGGER_STATE::AITrainStart, {}, {}, {}},
    {"AICarStart", eTRIGGER_STATE::AICarStart, {}, [](TrackTriggerTest&, Observed& e) { e.volumeOn = false; }, {}},
    {"TrainSignalAlert", eTRIGGER_STATE::TrainSignalAlert, {},
     [](TrackTriggerTest&, Observed& e) {
       e.volumeOn = false;
       EXPECT_EQ(Debug::CountContaining("-- TrainSignalAlert--"), 1);
     },
     {}},
    {"TrainSignalAlertExit", eTRIGGER_STATE::TrainSignalAlertExit, {},
     [](TrackTriggerTest&, Observed& e) { e.xp = 400; }, {}},
    {"LeftTrainStationTrigger", eTRIGGER_STATE::LeftTrainStationTrigger,
     [](TrackTriggerTest& t, Observed&) {
       if (!t.volume.go->GetComponent<TrainStationTransform>()) AddStationPoint(t);
       t.level->mb_IsStationLeftSide = false;
     },
     [](TrackTriggerTest& t, Observed& e) {
       e.target = t.volume.go->GetComponent<TrainStationTransform>()->_stationTransform;
       e.stationLeft = true;
     },
     {}},
    {"RightTrainStationTrigger", eTRIGGER_STATE::RightTrainStationTrigger,
     [](TrackTriggerTest& t, Observed&) {
       if (!t.volume.go->GetComponent<TrainStationTransform>()) AddStationPoint(t);
       t.level->mb_IsStationLeftSide = true;
     },
     [](TrackTriggerTest& t, Observed& e) {
       e.target = t.volume.go->GetComponent<TrainStationTransform>()->_stationTransform;
       e.stationLeft = false;
     },
     {}},
    // Without its TrainStaticCamera the entry volume is ignored.
    {"StaticCameraEntry", eTRIGGER_STATE::StaticCameraEntry, {}, {}, {}},
    {"StaticCameraEntryOnPlace", eTRIGGER_STATE::StaticCameraEntry,
     [](TrackTriggerTest& t, Observed&) {
       if (t.volume.go->GetComponent<TrainStaticCamera>()) return;
       auto* view = t.volume.go->AddComponent<TrainStaticCamera>();
       view->cameraMode = e_CAMERA_MODE::OnPlaceView;
       view->_currentTransform = GameObject::Create("TrackSideCamera")->transform();
     },
     [](TrackTriggerTest& t, Observed& e) {
       e.staticCamera = true;
       e.target = t.volume.go->GetComponent<TrainStaticCamera>()->_currentTransform;
     },
     {}},
    {"StaticCameraExit", eTRIGGER_STATE::StaticCameraExit,
     [](TrackTriggerTest& t, Observed&) { t.level->isStaticCamera = true; },
     [](TrackTriggerTest&, Observed& e) { e.staticCamera = false; }, {}},
    {"TunnelStaticCameraEntry", eTRIGGER_STATE::TunnelStaticCameraEntry, {},
     [](TrackTriggerTest&, Observed& e) { e.tunnel = true; }, {}},
    {"TunnelStaticCameraExit", eTRIGGER_STATE::TunnelStaticCameraExit,
     [](TrackTriggerTest& t, Observed&) { t.level->isTrainOnTunnel = true; },
     [](TrackTriggerTest&, Observed& e) { e.tunnel = false; }, {}},
    {"AICharacterStart", eTRIGGER_STATE::AICharacterStart, {},
     [](TrackTriggerTest&, Observed& e) { e.volumeOn = false; }, {}},
    {"MenuCameraChanger", eTRIGGER_STATE::MenuCameraChanger, {},
     [](TrackTriggerTest&, Observed&) { EXPECT_EQ(Debug::CountContaining("MenuCameraChanger"), 1); }, {}},
    {"SnowEffectOn", eTRIGGER_STATE::SnowEffectOn, {}, [](TrackTriggerTest&, Observed& e) { e.snow = true; }, {}},
    {"SnowEffectOff", eTRIGGER_STATE::SnowEffectOff,
     [](TrackTriggerTest& t, Observed&) { t.snow->SetActive(true); },
     [](TrackTriggerTest&, Observed& e) { e.snow = false; }, {}},
    {"RainEffectOn", eTRIGGER_STATE::RainEffectOn, {}, [](TrackTriggerTest&, Observed& e) { e.rain = true; }, {}},
    {"RainEffectOff", eTRIGGER_STATE::RainEffectOff,
     [](TrackTriggerTest& t, Observed&) { t.rain->SetActive(true); },
     [](TrackTriggerTest&, Observed& e) { e.rain = false; }, {}},
    {"TrainSignalAlertMP", eTRIGGER_STATE::TrainSignalAlertMP, {}, {}, {}},
    {"TrainSignalAlertExitMP", eTRIGGER_STATE::TrainSignalAlertExitMP, {}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, TriggerKindTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TriggerCase>& p) { return std::string(p.param.name); });

// The table above covers every kind.
TEST(TriggerKindTable, CoversEveryKind) {
  for (const auto& entry : AllMembers<eTRIGGER_STATE>()) {
    bool found = false;
    for (const TriggerCase& c : kCases) found = found || c.kind == entry.value;
    EXPECT_TRUE(found) << entry.name;
  }
}

TEST_F(TrackTriggerTest, CrossingGatesLowerOnlyOnce) {
  volume = MakeVolume(eTRIGGER_STATE::HornGateClose, kVolumeStart, kVolumeEnd);
  auto* gates = volume.go->AddComponent<OnTriggerFunctionalities>();
  GameObject* arm = Make("GateArm");
  gates->_ArrayOfObjects = {arm, Make("GateArm2")};
  arm->transform()->SetLocalEulerAngles(Vec3(310.0f, 0.0f, 0.0f));
  StepFrames(1);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;

  for (float expected : {0.0f, 310.0f}) {
    SCOPED_TRACE(expected);
    train.rails->PlaceOnTrack(rail, kStartDistance);
    train.rails->SetSpeed(kCoastVelocity);
    ASSERT_TRUE(CoastTo(kEnginePassed));
    Step(1.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(arm->transform()->localEulerAngles().x, expected), 0.0f, 0.01f);
    // Raised again by hand without arming the volume: the second entry finds it used.
    arm->transform()->SetLocalEulerAngles(Vec3(310.0f, 0.0f, 0.0f));
    train.rails->SetSpeed(0.0);
  }

  gates->OnHornReset();  // the endless track's reuse arms it and raises the arms
  EXPECT_EQ(gates->mTriggerState, eTRIGGER_STATE::HornGateClose);
}

// A coach's handler never reacts to a volume, so a train with several colliders reports it once.
TEST_F(TrackTriggerTest, NonEngineHandlersIgnoreVolumes) {
  // Only the coach (middle at z 82, 16 long) overlaps these volumes; the train stands.
  const Volume limit = MakeVolume(eTRIGGER_STATE::SpeedLimiter, 76.0f, 80.0f);
  limit.props->SpeedLimit = 20;
  const Volume station = MakeVolume(eTRIGGER_STATE::StationStop, 80.0f, 84.0f);
  const Volume horn = MakeVolume(eTRIGGER_STATE::Horn, 84.0f, 88.0f);
  StepFrames(1);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  StepFrames(5);
  EXPECT_EQ(train.movement->m_iSpeedLimiterValue, 60);
  EXPECT_FALSE(level->mb_HornEnabled);
  for (TrainCollisionHandler* h : {train.engineHandler, train.coachHandlers[0]}) {
    EXPECT_FALSE(h->mb_IsStationTriggered);
    EXPECT_EQ(h->_TriggerScript.get(), nullptr);
  }
  EXPECT_TRUE(station.box->enabled());
  EXPECT_TRUE(horn.go->activeSelf());
}

// A solid contact with an "Obstacle" crashes the train only in GamePlay; any handler of the train
// reports it, the engine's or a coach's.
TEST_F(TrackTriggerTest, CrashOnlyWhileDriving) {
  const struct {
    eGAME_STATE state;
    const char* tag;
    bool backwards;  // the rear coach runs into it
    bool crash;
  } cases[] = {
      {eGAME_STATE::GamePlay, "Obstacle", false, true},  {eGAME_STATE::GamePlay, "Obstacle", true, true},
      {eGAME_STATE::GamePlay, "Untagged", false, false}, {eGAME_STATE::Pause, "Obstacle", false, false},
      {eGAME_STATE::Station, "Obstacle", false, false},  {eGAME_STATE::InitialDelay, "Obstacle", false, false},
      {eGAME_STATE::LevelComplete, "Obstacle", false, false},
  };
  train.engineHandler->_Particle = [] { return GameObject::Create("Sparks"); };
  train.coachHandlers[0]->_Particle = train.engineHandler->_Particle;
  StepFrames(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.state) + " " + c.tag + (c.backwards ? " backwards" : ""));
    Debug::ClearCapture();
    TrainCollisionHandler::disabledCollider = nullptr;
    level->levelCrashed = false;
    // The level controller pins the train's bodies after a crash; loosen them for the next case.
    for (Rigidbody* body : train.root->GetComponentsInChildren<Rigidbody>()) {
      body->drag = 0.0f;
      body->angularDrag = def.wheelAngularDrag;
    }
    train.rails->PlaceOnTrack(rail, kStartDistance);
    // Just clear of the engine's nose (z 108) or of the coach's tail (z 74).
    const float z = c.backwards ? 73.45f : 108.55f;
    GameObject* rock = Make("Rock");
    rock->tag = c.tag;
    rock->transform()->SetPosition(Vec3(0.0f, kBodyHeight, z));
    auto* box = rock->AddComponent<BoxCollider>();
    box->size = Vec3(2.0f, 2.0f, 1.0f);
    GlobalVariables::mGameState = c.state;
    train.rails->SetSpeed(c.backwards ? -5.0 : 5.0);
    StepFrames(3);

    EXPECT_TRUE(train.rails->wasStopped() || train.Velocity() == 0.0);  // it ran into the rock
    TrainCollisionHandler* hitter = c.backwards ? train.coachHandlers[0] : train.engineHandler;
    if (c.crash) {
      EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
      EXPECT_FALSE(box->enabled());
      EXPECT_EQ(TrainCollisionHandler::disabledCollider.get(), box);
      EXPECT_EQ(Debug::CountContaining("--ObstacleName: Rock"), 1);
      EXPECT_NE(hitter->transform()->Find("Sparks"), nullptr);
    } else {
      EXPECT_EQ(GlobalVariables::mGameState, c.state);
      EXPECT_TRUE(box->enabled());
      EXPECT_EQ(TrainCollisionHandler::disabledCollider.get(), nullptr);
      EXPECT_EQ(hitter->transform()->Find("Sparks"), nullptr);
    }
    engine->DestroyImmediate(rock);
    if (Transform* sparks = hitter->transform()->Find("Sparks")) engine->DestroyImmediate(sparks->gameObject());
  }
}

TEST_F(TrackTriggerTest, FailCallFailsTheLevel) {
  StepFrames(1);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  EXPECT_EQ(TrainCollisionHandler::mee.get(), train.coachHandlers[0]);  // the last to start
  TrainCollisionHandler::mee->lFailCall();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
}

}  // namespace
}  // namespace rx::test
