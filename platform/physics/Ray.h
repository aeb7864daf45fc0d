#pragma once
// A ray in world space and what a ray cast reports. Distances in world units.
#include "platform/core/Math.h"

namespace rx {

class Collider;
class Rigidbody;
class Transform;

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // of unit length (the constructor normalises it)

  Ray() = default;
  Ray(const Vec3& o, const Vec3& d) : origin(o), direction(glm::length(d) > 0.0f ? glm::normalize(d) : Vectors::forward) {}
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // the surface normal at the hit, pointing out of the collider
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  Transform* transform = nullptr;  // the collider's transform
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

}  // namespace rx
