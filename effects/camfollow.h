#pragma once
// Keeps its object where the main camera is (position only; its own rotation stays), after every
// frame's updates: something drawn around the viewer, such as a sky layer, that no drive ever reaches.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class camfollow : public Behaviour {
 public:
  Vec3 offset{0.0f};  // world units from the camera

  void LateUpdate() override;
};

}  // namespace rx
