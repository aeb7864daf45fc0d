#pragma once
// A named point of a scene (a spawn spot, a camera aim). Scene tools draw it as a small sphere of
// `gizmoColor` and `gizmoRadius`; in the running game it does nothing.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class PointHandler : public Behaviour {
 public:
  Vec4 gizmoColor{1.0f, 0.9f, 0.1f, 1.0f};
  float gizmoRadius = 0.5f;  // world units
};

}  // namespace rx
