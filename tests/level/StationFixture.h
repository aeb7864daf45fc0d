#pragma once
// The level test scene with a route: door points on the bare train, a route manager with the start
// station's passengers, further stations (stop trigger, stop point, road blocker, waiting passengers),
// passengers who get off, and the start station's door buttons on "Catch-LeaveTrain". Figures are the
// bare essentials of a passenger: a path mover, a pose selector and an animator on a "Body" child.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PathMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Application.h"
#include "platform/ui/Animator.h"
#include "state/GameManager.h"
#include "state/LevelManager.h"
#include "tests/level/LevelFixture.h"
#include "train/CatchTrainHandler.h"
#include "train/CharacterAnimSelector.h"
#include "train/TrainCollisionHandler.h"

namespace rx::test {

inline GameObject* MakeFigure(const std::string& name, const Vec3& position) {
  GameObject* figure = GameObject::Create(name);
  figure->transform()->SetPosition(position);
  figure->AddComponent<PathMover>();
  figure->AddComponent<CharacterAnimSelector>();
  GameObject* body = GameObject::Create("Body", figure->transform());
  body->AddComponent<Animator>()->states = Animator::Character();
  return figure;
}

struct RouteOptions {
  int furtherStations = 3;
  bool startPassengers = true;
  bool leavingPassengers = true;
};

struct Route {
  LevelManager* level = nullptr;
  CatchTrainHandler* doors = nullptr;
  GameObject* openButton = nullptr;
  GameObject* closeButton = nullptr;
  AudioSource* openClick = nullptr;
  // Door points: left at x = -2.5, right at x = +2.5, each side at z = 0, 5, 10.
  std::vector<GameObject*> leftDoors, rightDoors;
  std::vector<Collider*> triggers;
  std::vector<GameObject*> stopPoints, blockers;
  // Start station: a left passenger near z = 0, a left one near z = 10, a right one near z = 5, and one
  // far beyond reach.
  std::vector<GameObject*> startPassengers;
  // Two waiting passengers per further station, near the left doors.
  std::vector<std::vector<GameObject*>> stationPassengers;
  std::vector<GameObject*> endPoints;
};

inline constexpr Vec3 kFarAway{0.0f, 0.0f, 5000.0f};

// Adds the route to a loaded level scene (outside a frame).
inline Route AddRoute(LevelScene& s, const RouteOptions& o = {}) {
  Route r;
  BuildScope scope;
  Transform* train = s.train->transform();
  GameObject* engineGo = GameObject::Create("Engine", train);
  auto* engineBody = engineGo->AddComponent<Rigidbody>();
  engineBody->useGravity = false;
  s.train->_EngineRigidBody = engineBody;
  for (int i = 0; i < 3; ++i) {
    const float z = 5.0f * static_cast<float>(i);
    GameObject* left = GameObject::Create("DoorPointL" + std::to_string(i), train);
    left->transform()->SetLocalPosition(Vec3(-2.5f, 0.0f, z));
    GameObject* right = GameObject::Create("DoorPointR" + std::to_string(i), train);
    right->transform()->SetLocalPosition(Vec3(2.5f, 0.0f, z));
    s.train->_LeftSideDoorPoints.emplace_back(left);
    s.train->_RightSideDoorPoints.emplace_back(right);
    r.leftDoors.push_back(left);
    r.rightDoors.push_back(right);
  }

  GameObject* routeGo = GameObject::Create("LevelManager");
  r.level = routeGo->AddComponent<LevelManager>();
  if (o.startPassengers) {
    struct P {
      Vec3 at;
      bool left;
    };
    for (const P& p : {P{{-6.0f, 0.0f, 1.0f}, true}, P{{-6.0f, 0.0f, 9.0f}, true}, P{{6.0f, 0.0f, 4.0f}, false},
                       P{kFarAway, true}}) {
      GameObject* figure = MakeFigure("StartPassenger" + std::to_string(r.startPassengers.size()), p.at);
      r.startPassengers.push_back(figure);
      r.level->_characterInStation.push_back(StationCharacter{figure, p.left});
    }
  }
  for (int k = 0; k < o.furtherStations; ++k) {
    StationCharacterInfo station;
    GameObject* triggerGo = GameObject::Create("StationStop" + std::to_string(k));
    auto* trigger = triggerGo->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    station._StationTrigger = trigger;
    r.triggers.push_back(trigger);
    GameObject* stopPoint = GameObject::Create("StopPoint" + std::to_string(k));
    GameObject* blocker = GameObject::Create("RoadBlocker" + std::to_string(k));
    station._StationStopPoint = stopPoint;
    station._StationRoadBlocker = blocker;
    r.stopPoints.push_back(stopPoint);
    r.blockers.push_back(blocker);
    std::vector<GameObject*> waiting;
    for (float z : {1.0f, 6.0f}) {
      GameObject* figure = MakeFigure("Waiting" + std::to_string(k), Vec3(-5.0f, 0.0f, z));
      waiting.push_back(figure);
      station._characterInStation.push_back(CharacterInfo{figure, figure->transform()->position()});
    }
    r.stationPassengers.push_back(waiting);
    r.level->_stationCharacterInfo.push_back(station);
  }
  if (o.leavingPassengers) {
    struct L {
      bool left;
      Vec3 end;
    };
    // Entry 1 leaves by the right door point 1 (z = 5); entry 3 has no door point 3.
    for (const L& l : {L{true, {-20.0f, 0.0f, 0.0f}}, L{false, {20.0f, 0.0f, 5.0f}}, L{true, kFarAway},
                       L{false, {20.0f, 0.0f, 0.0f}}}) {
      GameObject* end = GameObject::Create("EndPoint" + std::to_string(r.endPoints.size()));
      end->transform()->SetPosition(l.end);
      r.endPoints.push_back(end);
      const std::string name = "Leaving" + std::to_string(r.level->_Characters.size());
      r.level->_Characters.push_back(LeaveCharacters{[name] { return MakeFigure(name, Vec3(0.0f)); }, l.left, end});
    }
  }

  GameObject* catchUi = s.catchTrain->gameObject();
  r.openButton = GameObject::Create("DoorOpen", catchUi->transform());
  r.openClick = r.openButton->AddComponent<AudioSource>();
  r.openClick->playOnAwake = false;
  r.openClick->clip = NamedClip("dooropen");
  r.closeButton = GameObject::Create("DoorClose", catchUi->transform());
  r.closeButton->SetActive(false);
  r.doors = catchUi->AddComponent<CatchTrainHandler>();
  r.doors->btnDoor = {r.openButton, r.closeButton};
  // Boarding waits for the door buttons, as in the level scenes.
  r.doors->SetEnabled(false);
  return r;
}

// The level fixture with a click clip long enough to count presses and links recorded instead of
// opened.
class StationFixture : public LevelFixture {
 protected:
  StationFixture() {
    Application::SetRecordOnly(true);
    Application::ClearOpenedURLs();
  }
  ~StationFixture() override {
    Application::SetRecordOnly(false);
    Application::ClearOpenedURLs();
  }

  // Builds the level scene with its route (in a scene builder or outside a frame), without a frame.
  LevelScene BuildWithRoute(const LevelSceneOptions& options = {}, const RouteOptions& route = {}) {
    LevelScene s = BuildLevelScene(options);
    {
      BuildScope scope;
      GameObject* clickGo = GameObject::Create("ButtonSource", s.sound->transform());
      auto* source = clickGo->AddComponent<AudioSource>();
      source->playOnAwake = false;
      s.sound->_ButtonSource = source;
      s.sound->_ButtonClick = std::make_shared<AudioClip>("click", 1, 8000, std::vector<std::int16_t>(8000 * 30, 0));
      GameObject* timesUp = GameObject::Create("TimesUpText", s.failed->transform());
      timesUp->AddComponent<Text>()->SetEnabled(false);
      GameObject* engineCollider = GameObject::Create("EngineCollider", s.train->transform());
      engineCollider->AddComponent<TrainCollisionHandler>()->IsEngine = true;
    }
    r = AddRoute(s, route);
    return s;
  }

  LevelScene LoadWithRoute(const LevelSceneOptions& options = {}, const RouteOptions& route = {}) {
    LevelScene s = BuildWithRoute(options, route);
    StepFrames(1);
    return s;
  }

  int Clicks(const LevelScene& s) const {
    AudioSource* source = s.sound->_ButtonSource.get();
    return source ? source->oneShotCount() : 0;
  }

  Route r;
};

}  // namespace rx::test
