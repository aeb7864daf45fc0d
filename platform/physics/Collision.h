#pragma once
// What OnCollisionEnter receives: the other collider, its body and object, and the contact points.
#include <vector>

#include "platform/core/Math.h"

namespace rx {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vec3 point{0.0f};      // world
  Vec3 normal{0.0f};     // unit, from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;     // the other collider
  Rigidbody* rigidbody = nullptr;   // its attached body, if any
  GameObject* gameObject = nullptr; // its object
  Transform* transform = nullptr;
  Vec3 relativeVelocity{0.0f};      // this side's velocity minus the other's, just before contact
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace rx
