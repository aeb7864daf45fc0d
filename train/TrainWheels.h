#pragma once
// Copies the turn of each physical wheel onto its visible wheel mesh, every physics step.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace rx {

class TrainWheels : public Behaviour {
 public:
  // Pairwise: the physical wheels and the visible meshes; equal lengths.
  std::vector<Ref<Transform>> _WheelColliders;
  std::vector<Ref<Transform>> _Wheels;

  void FixedUpdate() override;
};

}  // namespace rx
