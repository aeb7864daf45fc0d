#pragma once
// A headless level for the train's components: a long straight rail along +Z, a level controller
// without any UI, and a train built from a TrainDef the way a train template arranges it (engine and
// coaches on two wheel bodies each, the engine's wheels driven, a RailTrain holding them on the rail).
// Game state is put back to its process-start values first, so no test sees what another left.
#include <cmath>
#include <string>
#include <vector>

#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "state/EngineSoundFlags.h"
#include "state/GlobalVariables.h"
#include "tests/support/EngineFixture.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainDef.h"
#include "train/TrainMovementScript.h"
#include "train/TrainWheelsScript.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx::test {

// Car sizes of the test train (units): every car is this long, coupled with this gap; the wheel
// bodies sit this far before and behind a car's middle; a body's origin this high above the rail.
inline constexpr float kCarLength = 16.0f;
inline constexpr float kCarGap = 2.0f;
inline constexpr float kBogieOffset = 5.0f;
inline constexpr float kBodyHeight = 1.6f;
// The train starts with its engine's middle this far along the rail (the rail starts at z = 0).
inline constexpr double kStartDistance = 100.0;

struct TrainParts {
  GameObject* root = nullptr;
  TrainMovementScript* movement = nullptr;
  RailTrain* rails = nullptr;
  Rigidbody* engine = nullptr;
  TrainCollisionHandler* engineHandler = nullptr;
  std::vector<Rigidbody*> coaches;
  std::vector<TrainCollisionHandler*> coachHandlers;
  std::vector<Rigidbody*> wheels;  // every wheel body, engine's first
  std::vector<Light*> lights;

  // World z of the engine's middle, and the speed along the rail (units/s).
  float EngineZ() const { return engine->transform()->position().z; }
  double Velocity() const { return rails->speed(); }
};

class TrainRig : public EngineFixture {
 protected:
  TrainRig() {
    GlobalVariables::ResetToDefaults();
    EngineSoundFlags::goingSpeed = EngineSoundFlags::goingSlow = EngineSoundFlags::crowdSnd = false;
    LevelEnabler::TrainDirection = 1;
    LevelEnabler::ReverseDone = false;
    TrainBreakScript::waitForbreak = false;
    TrainCollisionHandler::mee = nullptr;
    TrainCollisionHandler::finalStopCol = nullptr;
    TrainCollisionHandler::disabledCollider = nullptr;
    TrainCollisionHandler::AiMovingTrainCollider = nullptr;
  }

  // The level controller, with the weather objects it looks for by name.
  GamePlayManager* MakeLevel() {
    BuildScope build;
    snow = Make("Snow");
    rain = Make("Rain_Drop");
    return Make("GamePlayManager")->AddComponent<GamePlayManager>();
  }

  RailSegment* MakeRail(float length = 4000.0f) {
    BuildScope build;
    auto* seg = Make("Rail")->AddComponent<RailSegment>();
    seg->curve = RailCurve::Straight(Vec3(0.0f), Vec3(0.0f, 0.0f, length));
    rail = seg;
    return seg;
  }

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
      GameObject* go = Make(name, t.root->transform());
      auto* body = go->AddComponent<Rigidbody>();
      body->mass = mass;
      auto* box = go->AddComponent<BoxCollider>();
      box->size = Vec3(3.0f, 3.2f, kCarLength);
      auto* handler = go->AddComponent<TrainCollisionHandler>();
      handler->IsEngine = engine;
      int part = t.rails->AddBody(body, offset, kBodyHeight);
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
      return std::pair{body, handler};
    };

    auto [engineBody, engineHandler] = car("Engine", def.engineMass, 0.0f, true);
    t.engine = engineBody;
    t.engineHandler = engineHandler;
    t.movement->_EngineRigidBody = engineBody;
    t.movement->_scrEngineColliderScript = engineHandler;
    for (const char* name : {"HeadLight", "CabLight"}) {
      auto* light = Make(name, engineBody->transform())->AddComponent<Light>();
      light->type = LightType::Spot;
      t.movement->_TrainLights.push_back(light);
      t.lights.push_back(light);
    }
    for (int i = 0; i < def.coachCount; ++i) {
      float offset = -static_cast<float>(i + 1) * (kCarLength + kCarGap);
      auto [body, handler] = car("Compartment" + std::to_string(i + 1), def.coachMass, offset, false);
      t.coaches.push_back(body);
      t.coachHandlers.push_back(handler);
    }
    t.rails->PlaceOnTrack(rail, distance);
    return t;
  }

  // A trigger volume of `kind` across the track from z0 to z1.
  struct Volume {
    GameObject* go = nullptr;
    BoxCollider* box = nullptr;
    TriggerPropertiesForTrain* props = nullptr;
  };
  Volume MakeVolume(eTRIGGER_STATE kind, float z0, float z1, const std::string& name = "Volume") {
    BuildScope build;
    Volume v;
    v.go = Make(name);
    v.go->transform()->SetPosition(Vec3(0.0f, kBodyHeight, 0.5f * (z0 + z1)));
    v.box = v.go->AddComponent<BoxCollider>();
    v.box->isTrigger = true;
    v.box->size = Vec3(6.0f, 6.0f, z1 - z0);
    v.props = v.go->AddComponent<TriggerPropertiesForTrain>();
    v.props->mTriggerState = kind;
    return v;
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
  GameObject* snow = nullptr;
  GameObject* rain = nullptr;
};

}  // namespace rx::test
