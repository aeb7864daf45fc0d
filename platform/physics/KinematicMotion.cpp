/*
 * Gives movers a body that the physics world can measure, and moves a transform in bounded
 * straight steps.
 */
#include "platform/physics/KinematicMotion.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace rx {

Rigidbody* KinematicMotion::EnsureKinematicBody(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rb = go->GetComponent<Rigidbody>()) return rb;
  auto* rb = go->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  return rb;
}

bool KinematicMotion::StepTowards(Transform& t, const Vec3& target, float maxDistance, bool orient) {
  Vec3 from = t.position();
  Vec3 to = MoveTowards(from, target, std::max(0.0f, maxDistance));
  Vec3 d = to - from;
  // A vertical step has no heading on the ground, and facing along the up axis would leave the
  // turn about Y undefined, so the rotation is kept.
  if (orient && glm::length(Vec3(d.x, 0.0f, d.z)) > 1e-6f) {
    t.SetPositionAndRotation(to, LookRotation(d, Vectors::up));
  } else {
    t.SetPosition(to);
  }
  return to == target;
}

}  // namespace rx
