#pragma once
// Moves an object along a path of points with the tweening facility, facing the way it goes: once
// (logging "OnPathComplete" at the end) or round and round, as _tweenEvent says.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "state/Enums.h"

namespace rx {

class Transform;

class PathHandler : public Behaviour {
 public:
  // The transform to move.
  Ref<Transform> transformObject;
  // Seconds for one pass along the whole path.
  float mSpeed = 10.0f;
  std::vector<Ref<Transform>> path;
  // ON_COMPLETE: one pass; LOOP: passes without end; ONCE, REMOVE: no movement.
  TWEEN_EVENT _tweenEvent = TWEEN_EVENT::ON_COMPLETE;

  // Share of the pass the mover looks ahead to orient itself.
  static constexpr float kLookAhead = 0.1f;

  void Start() override;

  // The end of a single pass.
  void OnPathComplete();
};

}  // namespace rx
