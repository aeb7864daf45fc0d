#pragma once
// The level's train spawner: when created it puts the selected train (GlobalVariables::
// i_CurrentTrainSelected indexes _DiffTrains) at _trainPos, enables the driving camera and hands the
// new train to the route pointer and the race manager when the scene has them.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace rx {

class TrainManager : public Behaviour {
 public:
  // The spawned train's root.
  Ref<GameObject> _CurrentTrainObject;
  // The driving camera component, disabled until a train exists.
  Ref<Behaviour> _smoothFollow;
  // Train templates indexed by train id.
  std::vector<Template> _DiffTrains;
  // Spawn position and rotation.
  Ref<Transform> _trainPos;

  void Awake() override;
};

}  // namespace rx
