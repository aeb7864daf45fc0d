#pragma once
// The 25 train templates: data/trains.json read into TrainDefs, and the function that builds one
// train's hierarchy from its definition (the "prefab" TrainManager instantiates).
//
// trains.json:
//   { "trains": [
//       { "name": "Red Rover", "price": 0, "topSpeed": 110, "coaches": 2, "engine": "diesel",
//         "livery": "stripe",
//         "colors": { "body": "#c8281e", "trim": "#f2d22e", "roof": "#3a3a40",
//                     "coach": "#dcd8cc", "coachTrim": "#c8281e", "window": "#26303c" } },
//       … ] }
// Optional per train: engineMass, coachMass, wheelMass, wheelRadius, torqueConstant,
// maxAngularVelocity, doorOpenX, doorOpenZ, doorOpenTime (TrainDef's defaults and tuning otherwise).
//
// A built train (root "Train_<name>", with RailTrain, TrainMovementScript and TrainWheels):
//   Engine            body + solid collider + TrainCollisionHandler (IsEngine), tagged "TrainDriver";
//                     the driving camera's anchors (CameraAnchors); lights "HeadLight", "CabLight"
//     Engine_Wheel1/2 the driven wheel bodies (front first)
//   Compartment1 … N  coach bodies + colliders + TrainCollisionHandler; door leaves "DoorLF", "DoorLB",
//                     "DoorRF", "DoorRB"; door points "DoorPointL", "DoorPointR"
//     CompartmentK_Wheel1/2
// Every body runs on the rails through the root's RailTrain, cars nose to tail along the track.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "train/TrainDef.h"

namespace rx {

struct TrainTemplateDef {
  TrainDef train;
  std::string livery = "stripe";  // stripe, band, twoTone or plain
};

struct TrainCatalog {
  std::vector<TrainTemplateDef> trains;  // in train-id order; set only when the file is valid
  std::vector<std::string> errors;       // "<file>: <path>: <problem>"
  bool ok() const { return errors.empty(); }
  // Longest train from nose to tail, and the fewest door points any train has on one side.
  float LongestTrain() const;
  int FewestDoorsPerSide() const;
};

TrainCatalog LoadTrainsFile(const std::string& path);
TrainCatalog ParseTrains(const std::string& text, const std::string& file);

// The game's trains (DataPath("trains.json")), read on first use. When the file is bad the errors
// are logged once and the catalogue is empty.
const TrainCatalog& GameTrains();

// Builds the train of `def` (one fresh hierarchy per call; the root sits at the origin). The start-
// station camera looks at the doors on the left when `doorsOnLeft`, else on the right.
Template MakeTrainTemplate(const TrainTemplateDef& def, bool doorsOnLeft = false);
// One template per train, indexed by train id.
std::vector<Template> MakeTrainTemplates(const TrainCatalog& catalog, bool doorsOnLeft = false);

// Car lengths (units) and the train's length from nose to tail.
float EngineLength(const TrainDef& def);
float CoachLength(const TrainDef& def);
float TrainLength(const TrainDef& def);
// The gap between two cars.
inline constexpr float kCarGap = 1.2f;
// Height of the platform tops above the rail tops; the door points stand at this height.
inline constexpr float kPlatformTop = 0.75f;
// Door points stand this far from the train's centre line (on the platform, beyond its edge).
inline constexpr float kDoorPointLateral = 2.5f;

}  // namespace rx
