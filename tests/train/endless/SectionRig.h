#pragma once
// Endless track sections small enough to read in a test: each one a straight rail along its root's +Z
// with everything a section's reset puts back (a switch with its marker and start volume, a signal and
// its volumes, a road crossing with its horn volume and gates, a pedestrian crossing's horn volume, a
// computer train on two waypoints, a station with its stop volume, stop zone, road blocker and two
// passengers, a car with its start volume), the boundary and chaining volumes, and a pattern manager
// with a sky, a light rig (with its air) and two weather effects. The train is TrainRig's rolling one,
// its engine carrying the driver's tag.
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PathMover.h"
#include "platform/render/RenderSettings.h"
#include "tests/train/TrainRig.h"
#include "train/AIWayPointMovement.h"
#include "train/CarAIEnableOnTrigger.h"
#include "train/CharacterAnimSelector.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/PatternController.h"
#include "train/PatternLighting.h"
#include "train/PatternManager.h"
#include "train/PatternScript.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainSignalHandler.h"
#include "train/ValueHandler.h"

namespace rx::test {

// Along a section (units from its start).
inline constexpr float kSectionLength = 600.0f;
inline constexpr float kBoundaryZ = 5.0f;
inline constexpr float kChainingZ = 40.0f;
inline constexpr float kRailHeight = 0.6f;

struct Section {
  GameObject* root = nullptr;
  PatternScript* script = nullptr;
  RailSegment* rail = nullptr;
  BoxCollider* boundary = nullptr;
  BoxCollider* chaining = nullptr;
  TrackChangeHandler* junction = nullptr;
  GameObject* marker = nullptr;
  Collider* straightRail = nullptr;
  Collider* divergingRail = nullptr;
  GameObject* switchStart = nullptr;
  TrainSignalHandler* signal = nullptr;
  BoxCollider* signalOwnBox = nullptr;
  BoxCollider* signalExit = nullptr;
  BoxCollider* signalOtherTrack = nullptr;
  GameObject* redLamp = nullptr;
  OnTriggerFunctionalities* gates = nullptr;
  GameObject* gateArm = nullptr;
  GameObject* roadHorn = nullptr;
  GameObject* crowdHorn = nullptr;
  AIWayPointMovement* computerTrain = nullptr;
  Transform* firstWaypoint = nullptr;
  BoxCollider* stationTrigger = nullptr;
  GameObject* stopPoint = nullptr;
  GameObject* blocker = nullptr;
  std::vector<GameObject*> passengers;
  PathMover* car = nullptr;
  BoxCollider* carStart = nullptr;
};

class SectionRig : public TrainRig {
 protected:
  // A section built at the origin under its root "Pattern_<id>".
  Section MakeSection(int id) {
    BuildScope build;
    Section s;
    const std::string tag = std::to_string(id);
    s.root = Make("Pattern_" + tag);
    Transform* root = s.root->transform();
    s.rail = Make("Rail_" + tag, root)->AddComponent<RailSegment>();
    s.rail->curve = RailCurve::Straight(Vec3(0.0f, kRailHeight, 0.0f), Vec3(0.0f, kRailHeight, kSectionLength));
    s.script = s.root->AddComponent<PatternScript>();
    GameObject* head = Make("Head", root);
    head->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, kSectionLength));
    s.script->head = head->transform();
    s.script->tail = Make("Tail", root)->transform();
    s.boundary = Box("SectionStart", root, kBoundaryZ, true);
    s.boundary->gameObject()->AddComponent<ValueHandler>();
    s.chaining = Box("NextPattern", root, kChainingZ, true);
    s.chaining->gameObject()->AddComponent<PatternController>();
    s.chaining->SetEnabled(false);
    s.script->nextPatternGenerate = s.chaining->transform();

    // A switch: its marker first, then the two rail groups with a collider each.
    GameObject* sw = Make("Switch", root);
    s.marker = Make("Marker", sw->transform());
    GameObject* straight = Make("Straight", sw->transform());
    GameObject* diverging = Make("Diverging", sw->transform());
    s.straightRail = Make("StraightRail", straight->transform())->AddComponent<BoxCollider>();
    s.divergingRail = Make("DivergingRail", diverging->transform())->AddComponent<BoxCollider>();
    s.junction = sw->AddComponent<TrackChangeHandler>();
    s.junction->_CurrentTrack = straight->transform();
    s.junction->_NewTrack = diverging->transform();
    s.switchStart = Box("SwitchOffer", root, 200.0f, true)->gameObject();
    s.script->_scrTrackChange = {TrackInfo{s.junction, s.switchStart}};

    // A signal on its alert volume, with its exit volume and the other track's volume.
    BoxCollider* alert = Box("SignalAlert", root, 300.0f, true);
    s.signal = alert->gameObject()->AddComponent<TrainSignalHandler>();
    s.signalOwnBox = alert;
    s.signalExit = Box("SignalExit", root, 350.0f, true);
    s.signalOtherTrack = Box("OtherTrack", root, 355.0f, true);
    s.signalOtherTrack->transform()->SetLocalPosition(Vec3(300.0f, 0.0f, 355.0f));
    s.redLamp = Make("RedLamp", root);
    s.signal->mg_signalRed = s.redLamp;
    s.signal->mg_signalGreen = Make("GreenLamp", root);
    s.signal->_trainAlertEntryCollider = alert;
    s.signal->_trainAlertExitCollider = s.signalExit;
    s.signal->AISignalCollider = s.signalOtherTrack;
    s.script->_AISignalHandler = {s.signal};

    // The computer train crossing at the signal.
    GameObject* w0 = Make("Waypoint0", root);
    w0->transform()->SetLocalPosition(Vec3(-200.0f, 0.0f, 400.0f));
    GameObject* w1 = Make("Waypoint1", root);
    w1->transform()->SetLocalPosition(Vec3(200.0f, 0.0f, 400.0f));
    s.firstWaypoint = w0->transform();
    GameObject* train = Make("ComputerTrain", root);
    train->transform()->SetLocalPosition(w0->transform()->localPosition());
    s.computerTrain = train->AddComponent<AIWayPointMovement>();
    s.computerTrain->_WayPoints = {w0->transform(), w1->transform()};
    s.script->_AIWayPointMovement = {s.computerTrain};

    // A road crossing: its horn volume and its gates (one arm), and a pedestrian crossing's horn volume.
    s.roadHorn = Box("Horn", root, 450.0f, true)->gameObject();
    s.gates = Box("HornGate", root, 450.0f, true)->gameObject()->AddComponent<OnTriggerFunctionalities>();
    s.gateArm = Make("GateArm", root);
    s.gateArm->transform()->SetLocalEulerAngles(Vec3(OnTriggerFunctionalities::kArmUpAngle, 0.0f, 0.0f));
    s.gates->_ArrayOfObjects = {s.gateArm};
    s.script->_RoadCrossingInfo = {RoadCrossingInfo{s.roadHorn, s.gates}};
    s.crowdHorn = Box("CrowdHorn", root, 500.0f, true)->gameObject();
    s.script->_CrowdCrossingInfo = {CrowdCrossingInfo{s.crowdHorn}};

    // The station and its two waiting passengers.
    s.stationTrigger = Box("StationStop", root, 120.0f, true);
    s.stopPoint = Make("StopPoint", root);
    s.blocker = Make("Blocker", root);
    s.script->_stationInfo = StationInfo{s.stationTrigger, s.stopPoint, s.blocker};
    for (int k = 0; k < 2; ++k) {
      GameObject* p = Make("Passenger_" + tag + "_" + std::to_string(k), root);
      p->transform()->SetLocalPosition(Vec3(-6.0f, 0.75f, 110.0f + 10.0f * static_cast<float>(k)));
      p->transform()->SetLocalRotation(AngleAxis(90.0f, Vectors::up));
      p->AddComponent<CharacterAnimSelector>();
      s.passengers.push_back(p);
      s.script->_characterInfo.push_back(CharacterInfo{p, Vec3(0.0f)});
    }

    // A car waiting at a road, and the volume that sets it off.
    GameObject* car = Make("Car", root);
    car->transform()->SetLocalPosition(Vec3(8.0f, 0.0f, 450.0f));
    s.car = car->AddComponent<PathMover>();
    s.car->points = {Vec3(8.0f, 0.0f, 450.0f), Vec3(100.0f, 0.0f, 450.0f)};
    s.car->pathSpace = root;
    s.carStart = Box("CarStart", root, 250.0f, true);
    auto* starter = s.carStart->gameObject()->AddComponent<CarAIEnableOnTrigger>();
    starter->_CarsAIScript = {s.car};
    s.script->carStarts = {starter};
    return s;
  }

  // `count` sections and their manager (sky, light rig and air per section; weather effects).
  PatternManager* MakeTrack(int count, ePATTERN_GENERATION order = ePATTERN_GENERATION::Random) {
    for (int id = 0; id < count; ++id) sections.push_back(MakeSection(id));
    BuildScope build;
    GameObject* go = Make("PatternManager");
    manager = go->AddComponent<PatternManager>();
    manager->PatternsGeneration = order;
    for (int id = 0; id < count; ++id) {
      manager->Patterns.emplace_back(sections[static_cast<size_t>(id)].script);
      auto sky = std::make_shared<SkyMaterial>();
      sky->name = "Sky" + std::to_string(id);
      manager->skyboxes.push_back(sky);
      GameObject* rig = Make("Lights" + std::to_string(id));
      auto* air = rig->AddComponent<PatternLighting>();
      air->fogEndDistance = 100.0f * static_cast<float>(id + 1);
      manager->lights.emplace_back(rig);
    }
    manager->particles = {Make("SnowEffect"), Make("RainEffect")};
    return manager;
  }

  // The rolling train with its engine's middle `distance` along section `id`'s rail, tagged as the
  // player's driver.
  TrainParts DriverOn(int id, double distance, double speed = 0.0) {
    TrainParts t = MakeRollingTrain(sections[static_cast<size_t>(id)].rail, distance, speed);
    t.engine->gameObject()->tag = "TrainDriver";
    return t;
  }

  Section& section(int id) { return sections[static_cast<size_t>(id)]; }

  std::vector<Section> sections;
  PatternManager* manager = nullptr;

 private:
  // A trigger box across the section's track at `z`, 4 long.
  BoxCollider* Box(const std::string& name, Transform* parent, float z, bool trigger) {
    GameObject* go = Make(name, parent);
    go->transform()->SetLocalPosition(Vec3(0.0f, kBodyHeight, z));
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = trigger;
    box->size = Vec3(6.0f, 6.0f, 4.0f);
    return box;
  }
};

}  // namespace rx::test
