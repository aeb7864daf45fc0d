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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "scenes/TrainCatalog.h"

namespace rx {

// Builds the train of `def` (one fresh hierarchy per call; the root sits at the origin). The start-
// station camera looks at the doors on the left when `doorsOnLeft`, else on the right.
Template MakeTrainTemplate(const TrainTemplateDef& def, bool doorsOnLeft = false);
// One template per train, indexed by train id.
std::vector<Template> MakeTrainTemplates(const TrainCatalog& catalog, bool doorsOnLeft = false);

// The meshes display trains share: one wheel set per wheel radius, one driving wheel, one lamp pair
// with its material, and one body mesh per distinct engine or coach look. A yard of many trains keeps
// one of these so that equal parts are one mesh object, not a copy per train.
class DisplayTrainMeshes {
 public:
  DisplayTrainMeshes();
  ~DisplayTrainMeshes();
  // The body of `def`'s engine / of one of its coaches (built on first use for that look).
  MeshPtr EngineBody(const TrainTemplateDef& def);
  MeshPtr CoachBody(const TrainTemplateDef& def);
  MeshPtr WheelSet(float radius);
  MeshPtr DriverWheel();
  MeshPtr Lamps();
  MaterialPtr LampMaterial();
  // Distinct meshes built so far.
  size_t meshCount() const;

 private:
  std::map<std::string, MeshPtr> meshes_;
  MaterialPtr lampMaterial_;
};

// A train only to look at (the menus): the bodies, wheel sets and lamps of `def` with no physics and no
// game component, nose towards +Z, the engine's middle at the origin and the rail tops at height 0.
// Its meshes come from `shared` when given (and are added to it), else are built for this train.
GameObject* BuildDisplayTrain(const TrainTemplateDef& def, DisplayTrainMeshes* shared = nullptr);
// The same train as one mesh of a few boxes a car (body, roof, windows, trim, underframe in its
// colours): a cheap stand-in for a display train seen from afar, placed as BuildDisplayTrain places it.
GameObject* BuildDisplayTrainStandIn(const TrainTemplateDef& def);

// Height of the platform tops above the rail tops; the door points stand at this height.
inline constexpr float kPlatformTop = 0.75f;
// Door points stand this far from the train's centre line (on the platform, beyond its edge).
inline constexpr float kDoorPointLateral = 2.5f;

}  // namespace rx
