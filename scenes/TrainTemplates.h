#pragma once
// The train templates: the function that builds one train's hierarchy from its definition (the
// "prefab" TrainManager instantiates). The definitions come from data/trains.json (TrainCatalog.h).
//
// A built train (root "Train_<name>", with RailTrain, TrainMovementScript and TrainWheels):
//   Engine            body + solid collider + TrainCollisionHandler (IsEngine), tagged "TrainDriver";
//                     the driving camera's anchors (CameraAnchors); lights "HeadLight", "CabLight"
//     Engine_Wheel1/2 the driven wheel bodies (front first)
//   Compartment1 … N  coach bodies + colliders + TrainCollisionHandler; door leaves "DoorLF", "DoorLB",
//                     "DoorRF", "DoorRB"; door points "DoorPointL", "DoorPointR"
//     CompartmentK_Wheel1/2
// Every body runs on the rails through the root's RailTrain, cars nose to tail along the track.
#include <vector>

#include "platform/core/Engine.h"
#include "scenes/TrainCatalog.h"

namespace rx {

// Builds the train of `def` (one fresh hierarchy per call; the root sits at the origin). The start-
// station camera looks at the doors on the left when `doorsOnLeft`, else on the right.
Template MakeTrainTemplate(const TrainTemplateDef& def, bool doorsOnLeft = false);
// One template per train, indexed by train id.
std::vector<Template> MakeTrainTemplates(const TrainCatalog& catalog, bool doorsOnLeft = false);

// A train only to look at (the menus): the bodies, wheel sets and lamps of `def` with no physics and no
// game component, nose towards +Z, the engine's middle at the origin and the rail tops at height 0.
GameObject* BuildDisplayTrain(const TrainTemplateDef& def);

// Height of the platform tops above the rail tops; the door points stand at this height.
inline constexpr float kPlatformTop = 0.75f;
// Door points stand this far from the train's centre line (on the platform, beyond its edge).
inline constexpr float kDoorPointLateral = 2.5f;

}  // namespace rx
