#pragma once
// A headless stretch of track for the signal, switch and traffic components: a level controller with
// the two controls they touch (the direction slider, which springs back, and the floating message),
// rails laid as RailSegments, trigger volumes, and a two-car train (an engine marked IsEngine and the
// coach "Compartment1") held on the rails by a RailTrain. The train has no wheels and no drive: it
// rolls at whatever speed a test gives it, so each test decides exactly where the train is when.
// Game state is put back to its process-start values first.
#include <string>

#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "tests/support/EngineFixture.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainDirectionChangeController.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx::test {

// Heights (units): a car body's origin above the rail, and the middle of a trigger volume.
inline constexpr float kCarHeight = 1.6f;
inline constexpr float kCarLength = 16.0f;
// Offset of the coach behind the engine's middle.
inline constexpr float kCoachOffset = -18.0f;

struct RigTrain {
  GameObject* root = nullptr;
  RailTrain* rails = nullptr;
  Rigidbody* engine = nullptr;
  TrainCollisionHandler* handler = nullptr;

  Vec3 EnginePosition() const { return engine->transform()->position(); }
};

struct RigVolume {
  GameObject* go = nullptr;
  BoxCollider* box = nullptr;
  TriggerPropertiesForTrain* props = nullptr;
};

class TrackRig : public EngineFixture {
 protected:
  TrackRig() {
    GlobalVariables::ResetToDefaults();
    LevelEnabler::TrainDirection = 1;
    LevelEnabler::ReverseDone = false;
    TrainCollisionHandler::mee = nullptr;
    TrainCollisionHandler::finalStopCol = nullptr;
    TrainCollisionHandler::disabledCollider = nullptr;
    TrainCollisionHandler::AiMovingTrainCollider = nullptr;
  }

  // The level controller with the direction slider (-1 … 1, springing back) and the message text.
  GamePlayManager* MakeLevel() {
    BuildScope build;
    warning = Make("WarningText")->AddComponent<Text>();
    GameObject* sliderGo = Make("DirectionChangeSlider");
    direction = sliderGo->AddComponent<Slider>();
    direction->minValue = -1.0f;
    direction->maxValue = 1.0f;
    sliderGo->AddComponent<TrainDirectionChangeController>();
    level = Make("GamePlayManager")->AddComponent<GamePlayManager>();
    return level;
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
  RailSegment* MakeArc(const std::string& name, const Vec3& start, float turnDegrees, Transform* parent = nullptr) {
    BuildScope build;
    GameObject* go = Make(name, parent);
    go->AddComponent<BoxCollider>()->size = Vec3(2.0f, 0.2f, 1.0f);
    auto* seg = go->AddComponent<RailSegment>();
    seg->curve = RailCurve::Arc(start, 0.0f, 150.0f, turnDegrees);
    return seg;
  }

  // The player's train with its engine's middle `distance` along `segment`, rolling at `speed`.
  RigTrain MakeTrain(RailSegment* segment, double distance, double speed = 0.0) {
    BuildScope build;
    RigTrain t;
    t.root = Make("Train");
    t.rails = t.root->AddComponent<RailTrain>();
    t.rails->bufferMargin = 8.0f;
    auto car = [&](const std::string& name, float offset, bool engine) {
      GameObject* go = Make(name, t.root->transform());
      auto* body = go->AddComponent<Rigidbody>();
      body->mass = 20000.0f;
      go->AddComponent<BoxCollider>()->size = Vec3(3.0f, 3.2f, kCarLength);
      auto* handler = go->AddComponent<TrainCollisionHandler>();
      handler->IsEngine = engine;
      t.rails->AddBody(body, offset, kCarHeight);
      return std::pair{body, handler};
    };
    auto [engineBody, engineHandler] = car("Engine", 0.0f, true);
    t.engine = engineBody;
    t.handler = engineHandler;
    car("Compartment1", kCoachOffset, false);
    t.rails->PlaceOnTrack(segment, distance);
    t.rails->SetSpeed(speed);
    return t;
  }

  // A trigger volume of `kind` centred on `centre`, `size` across.
  RigVolume MakeVolume(eTRIGGER_STATE kind, const Vec3& centre, const Vec3& size, const std::string& name = "Volume") {
    BuildScope build;
    RigVolume v;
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
  RigVolume MakeTrackVolume(eTRIGGER_STATE kind, float z0, float z1, const std::string& name = "Volume") {
    return MakeVolume(kind, Vec3(0.0f, kCarHeight, 0.5f * (z0 + z1)), Vec3(6.0f, 6.0f, z1 - z0), name);
  }

  // Runs frames until `done` holds or `seconds` have passed; true when it held.
  template <class Pred>
  bool RunUntil(Pred done, float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      StepFrames(1);
      if (done()) return true;
    }
    return false;
  }

  GamePlayManager* level = nullptr;
  Slider* direction = nullptr;
  Text* warning = nullptr;
};

}  // namespace rx::test
