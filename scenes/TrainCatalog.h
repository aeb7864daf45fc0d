#pragma once
// The 25 trains of the game: data/trains.json read into plain definitions (TrainTemplateDef) and
// validated there, before a template builds a single train (TrainTemplates.h builds them).
//
// trains.json:
//   { "trains": [
//       { "name": "Red Rover", "price": 0, "topSpeed": 110, "coaches": 2, "engine": "diesel",
//         "livery": "stripe",
//         "colors": { "body": "#c8281e", "trim": "#f2d22e", "roof": "#3a3a40",
//                     "coach": "#dcd8cc", "coachTrim": "#c8281e", "window": "#26303c" } },
//       … ] }
// Optional per train: engineMass, coachMass, wheelMass, wheelRadius, torqueConstant,
// maxAngularVelocity, doorOpenX, doorOpenZ, doorOpenTime (TrainDef's defaults and tuning otherwise), and
// secondsTo40 (8 … 30: the torque constant tuned to reach speed 40 in about that many seconds at full
// throttle; not together with torqueConstant).
#include <string>
#include <vector>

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

// Car lengths (units) by engine shape, and the train's length from nose to tail.
float EngineLength(const TrainDef& def);
float CoachLength(const TrainDef& def);
float TrainLength(const TrainDef& def);
// The gap between two cars.
inline constexpr float kCarGap = 1.2f;

}  // namespace rx
