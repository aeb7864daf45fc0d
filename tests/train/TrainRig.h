#pragma once
// A headless stretch of track for the train's components and the signals, switches and traffic along
// it: a level controller with no more UI than they touch (the floating message and the direction
// slider, which springs back) and the weather objects it looks for, rails laid as RailSegments, trigger
// volumes, and two kinds of train:
// - MakeTrain: a train built from a TrainDef the way a train template arranges it (engine and coaches
//   on two wheel bodies each, the engine's wheels driven, a RailTrain holding them on the rail);
// - MakeRollingTrain: an engine marked IsEngine and the coach "Compartment1" held on the rails, with no
//   wheels and no drive: it rolls at whatever speed a test gives it, so each test decides exactly where
//   the train is when.
// The game's statics start at their process-start values (GameFixture).
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "tests/support/GameFixture.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainDef.h"
#include "train/TrainDirectionChangeController.h"
#include "train/TrainMovementScript.h"
#include "train/TrainWheelsScript.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx::test {

// Car sizes of the test trains (units): every car is this long, coupled with this gap; the wheel
// bodies sit this far before and behind a car's middle; a body's origin this high above the rail.
inline constexpr float kCarLength = 16.0f;
inline constexpr float kCarGap = 2.0f;
inline constexpr float kBogieOffset = 5.0f;
inline constexpr float kBodyHeight = 1.6f;
// Offset of the first coach's middle behind the engine's middle.
inline constexpr float kCoachOffset = -(kCarLength + kCarGap);
// A train from a TrainDef starts with its engine's middle this far along the rail (MakeRail's rail
// starts at z = 0).
inline constexpr double kStartDistance = 100.0;

struct TrainParts {
  GameObject* root = nullptr;
  TrainMovementScript* movement = nullptr;  // null on a rolling train
  RailTrain* rails = nullptr;
  Rigidbody* engine = nullptr;
  TrainCollisionHandler* engineHandler = nullptr;
  std::vector<Rigidbody*> coaches;
  std::vector<TrainCollisionHandler*> coachHandlers;
  std::vector<Rigidbody*> wheels;  // every wheel body, engine's first
  std::vector<Light*> lights;

  // World position and z of the engine's middle, and the speed along the rail (units/s).
  Vec3 EnginePosition() const { return engine->transform()->position(); }
  float EngineZ() const { return EnginePosition().z; }
  double Velocity() const { return rails->speed(); }
};

class TrainRig : public GameFixture {
 protected:
  // The level controller, with the message text, the direction slider (-1 … 1, springing back) and
  // the weather objects it looks for by name.
  GamePlayManager* MakeLevel() {
    BuildScope build;
    snow = Make("Snow");
    rain = Make("Rain_Drop");
    warning = Make("WarningText")->AddComponent<Text>();
    GameObject* sliderGo = Make("DirectionChangeSlider");
    direction = sliderGo->AddComponent<Slider>();
    direction->minValue = -1.0f;
    direction->maxValue = 1.0f;
    sliderGo->AddComponent<TrainDirectionChangeController>();
    level = Make("GamePlayManager")->AddComponent<GamePlayManager>();
    return level;
  }

  // A straight rail along +Z from z = 0, with no rail collider (always drivable).
  RailSegment* MakeRail(float length = 4000.0f) {
    BuildScope build;
    auto* seg = Make("Rail")->AddComponent<RailSegment>();
    seg->curve = RailCurve::Straight(Vec3(0.0f), Vec3(0.0f, 0.0f, length));
    rail = seg;
    return seg;
  }

  // A straight piece of track from `from` to `to`, its rail a collider on its own object (so a
  // junction can switch it).
  RailSegment* MakeStraight(const std::string& name, const Vec3& from, const Vec3& to, Transform* parent = nullptr) {
    BuildScope build;
    GameObject* go = Make(name, parent);
    go->AddComponent<BoxCollider>()->size = Vec3(2.0f, 0.2f, 1.0f);
    auto* seg = go->AddComponent<RailSegment>();
    seg->curve = RailCurve::Straight(from, to);
    return seg;
  }
  // An arc of radius 150 from `start` (heading +Z), turning `turnDegrees`, its rail a collider.
  RailSegment* MakeArc(const std::string& name, const Vec3& start, float turnDegrees, Transform* parent = nullptr) {
    BuildScope build;
    GameObject* go = Make(name, parent);
    go->AddComponent<BoxCollider>()->size = Vec3(2.0f, 0.2f, 1.0f);
    auto* seg = go->AddComponent<RailSegment>();
    seg->curve = RailCurve::Arc(start, 0.0f, 150.0f, turnDegrees);
    return seg;
  }

  // A train built from `def` on MakeRail's rail, its engine's middle `distance` along it.
  TrainParts MakeTrain(const TrainDef& def, double distance = kStartDistance) {
    BuildScope build;
    TrainParts t;
    t.root = Make("Train");
    t.rails = t.root->AddComponent<RailTrain>();
    t.movement = t.root->AddComponent<TrainMovementScript>();
    t.movement->_iConstantForMoveVelocity = def.EffectiveTorqueConstant();
    t.movement->_fMaxSpeedOfTrain = def.topSpeed;
    t.movement->maxAngularVelocity = def.EffectiveMaxAngularVelocity();
    t.movement->_fDoorOpenXVal = def.doorOpenX;
    t.movement->_fDoorOpenZVal = def.doorOpenZ;
    t.movement->doorOpenTimer = def.doorOpenTime;

    auto car = [&](const std::string& name, float mass, float offset, bool engine) {
      const int part = AddCar(t, name, mass, offset, engine);
      for (int w = 0; w < def.wheelsPerCar; ++w) {
        float along = w == 0 ? kBogieOffset : -kBogieOffset;
        GameObject* wo = Make(name + "Wheel" + std::to_string(w), t.root->transform());
        auto* wheel = wo->AddComponent<Rigidbody>();
        wheel->mass = def.wheelMass;
        wheel->angularDrag = def.wheelAngularDrag;
        wo->AddComponent<TrainWheelsScript>();
        t.rails->AddWheel(wheel, def.wheelRadius, offset + along, part);
        t.wheels.push_back(wheel);
        if (engine && w < def.drivenWheels) t.movement->_WheelRigidBodys.push_back(wheel);
      }
    };

    car("Engine", def.engineMass, 0.0f, true);
    t.movement->_EngineRigidBody = t.engine;
    t.movement->_scrEngineColliderScript = t.engineHandler;
    for (const char* name : {"HeadLight", "CabLight"}) {
      auto* light = Make(name, t.engine->transform())->AddComponent<Light>();
      light->type = LightType::Spot;
      t.movement->_TrainLights.push_back(light);
      t.lights.push_back(light);
    }
    for (int i = 0; i < def.coachCount; ++i) {
      car("Compartment" + std::to_string(i + 1), def.coachMass, static_cast<float>(i + 1) * kCoachOffset, false);
    }
    t.rails->PlaceOnTrack(rail, distance);
    return t;
  }

  // The player's two-car rolling train with its engine's middle `distance` along `segment`, rolling at
  // `speed`.
  TrainParts MakeRollingTrain(RailSegment* segment, double distance, double speed = 0.0) {
    BuildScope build;
    TrainParts t;
    t.root = Make("Train");
    t.rails = t.root->AddComponent<RailTrain>();
    t.rails->bufferMargin = 8.0f;
    AddCar(t, "Engine", 20000.0f, 0.0f, true);
    AddCar(t, "Compartment1", 20000.0f, kCoachOffset, false);
    t.rails->PlaceOnTrack(segment, distance);
    t.rails->SetSpeed(speed);
    return t;
  }

  // A trigger volume of `kind` centred on `centre`, `size` across.
  struct Volume {
    GameObject* go = nullptr;
    BoxCollider* box = nullptr;
    TriggerPropertiesForTrain* props = nullptr;
  };
  Volume MakeVolume(eTRIGGER_STATE kind, const Vec3& centre, const Vec3& size, const std::string& name = "Volume") {
    BuildScope build;
    Volume v;
    v.go = Make(name);
    v.go->transform()->SetPosition(centre);
    v.box = v.go->AddComponent<BoxCollider>();
    v.box->isTrigger = true;
    v.box->size = size;
    v.props = v.go->AddComponent<TriggerPropertiesForTrain>();
    v.props->mTriggerState = kind;
    return v;
  }
  // A volume across the main track (along +Z at x = 0) from z0 to z1.
  Volume MakeVolume(eTRIGGER_STATE kind, float z0, float z1, const std::string& name = "Volume") {
    return MakeVolume(kind, Vec3(0.0f, kBodyHeight, 0.5f * (z0 + z1)), Vec3(6.0f, 6.0f, z1 - z0), name);
  }

  // Runs frames until `done` holds or `seconds` have passed; returns the seconds taken (or -1).
  template <class Pred>
  float RunUntil(Pred done, float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 1; i <= frames; ++i) {
      StepFrames(1);
      if (done()) return static_cast<float>(i) * kFrame;
    }
    return -1.0f;
  }

  static float VelocityFor(float speedUnits) { return std::sqrt(5.0f * speedUnits); }

  RailSegment* rail = nullptr;
  GamePlayManager* level = nullptr;
  Slider* direction = nullptr;
  Text* warning = nullptr;
  GameObject* snow = nullptr;
  GameObject* rain = nullptr;

 private:
  // A car of `t`: a body of `mass` on the rails `offset` behind the engine's middle, with its box and
  // collision handler; the engine's is marked IsEngine. Returns the body's part index on the RailTrain.
  int AddCar(TrainParts& t, const std::string& name, float mass, float offset, bool engine) {
    GameObject* go = Make(name, t.root->transform());
    auto* body = go->AddComponent<Rigidbody>();
    body->mass = mass;
    go->AddComponent<BoxCollider>()->size = Vec3(3.0f, 3.2f, kCarLength);
    auto* handler = go->AddComponent<TrainCollisionHandler>();
    handler->IsEngine = engine;
    if (engine) {
      t.engine = body;
      t.engineHandler = handler;
    } else {
      t.coaches.push_back(body);
      t.coachHandlers.push_back(handler);
    }
    return t.rails->AddBody(body, offset, kBodyHeight);
  }
};

}  // namespace rx::test
