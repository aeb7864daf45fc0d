#pragma once
// Helpers for movers that move a body by its transform (computer trains on waypoints, cars, walkers):
// a static trigger volume only notices a collider that has a Rigidbody, so a mover carries a kinematic
// one; the world then reads its transform at every fixed step, derives its velocity and fires the
// trigger events. Units: world units, seconds.
#include "platform/core/Math.h"

namespace rx {

class GameObject;
class Rigidbody;
class Transform;

class KinematicMotion {
 public:
  // The object's Rigidbody; when it has none, a new kinematic one without gravity.
  static Rigidbody* EnsureKinematicBody(GameObject* go);
  // Moves `t` straight towards `target` by at most `maxDistance` (no overshoot), turning it to face
  // the way it moves when `orient` is set (keeping +Y up). True once it is at the target.
  static bool StepTowards(Transform& t, const Vec3& target, float maxDistance, bool orient);
};

}  // namespace rx
