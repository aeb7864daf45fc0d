#pragma once
// Base of the colliders (BoxCollider, SphereCollider). A collider takes part in the PhysicsWorld while
// it is enabled and its object is active: it registers in OnEnable and leaves in OnDisable, and every
// contact it had ends then without an exit event.
//
// Contacts and their events (collected during the fixed step, delivered after it):
//  - trigger: a pair where at least one collider isTrigger and at least one side has a Rigidbody
//    (kinematic ones included): OnTriggerEnter once when they start to overlap, OnTriggerExit once when
//    they stop, with the other collider;
//  - collision: a solid collider of a train bound to the rails (RailTrain) meeting another solid
//    collider: OnCollisionEnter(Collision) once per contact, and the train stops against it.
// Each event goes to every Behaviour on the collider's object and, when the attached Rigidbody sits on
// another object (a collider on a child of the body), on the body's object too; disabled Behaviours
// receive it as well. An event is dropped when one of its colliders has left the world since the step
// (disabled by an earlier event of the same step, for instance). Order: exits, then trigger entries,
// then collisions, each sorted by the colliders' registration order.
//
// Colliders on the same Rigidbody, or on bodies of the same RailTrain, never touch each other. Rail
// colliders (the rails of RailSegments) carry trains and are hit by ray casts but make no contacts.
// Units: world units; `center` in the collider's local space (scaled with its transform).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Ray.h"
#include "platform/physics/Shapes.h"

namespace rx {

class Rigidbody;
class RailSegment;
class PhysicsWorld;

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  Vec3 center{0.0f};

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

  // The body this collider moves with: a Rigidbody on its object or the nearest one above it.
  Rigidbody* attachedRigidbody() const;
  // The object's layer (0 … 31).
  int layer() const;
  // World bounds as of now.
  detail::Aabb bounds() const;
  // The ray against this collider alone (see Physics::Raycast).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  // The point of the collider nearest to `point` (world).
  Vec3 ClosestPoint(const Vec3& point) const;
  // True while the world holds the collider (enabled and active).
  bool isRegistered() const { return slot_ >= 0; }

  // The shape in world space for the local-to-world matrix `m` of its transform.
  virtual detail::Shape WorldShape(const Mat4& m) const = 0;

 protected:
  // The shape's own parameters (centre, size or radius), compared each step to notice edits.
  // Plain floats only, so that keys compare bit for bit.
  struct ShapeKey {
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    float sphere = 0.0f;  // 1 for a sphere
  };
  virtual ShapeKey Key() const = 0;

 private:
  friend class PhysicsWorld;
  friend class RailTrain;

  int slot_ = -1;               // index in the world's collider list
  const Transform* transform_ = nullptr;  // cached at registration
  std::uint32_t id_ = 0;        // unique per registration; orders events
  Rigidbody* attached_ = nullptr;
  const RailSegment* railOf_ = nullptr;  // set while it is the rail of a segment
  detail::Shape shape_;         // world shape as of the last step
  // Static colliders: what the shape was computed from, and the grid cells it is filed under.
  Mat4 keyMatrix_{0.0f};
  ShapeKey key_;
  bool gridded_ = false;
  bool large_ = false;
  int cell0x_ = 0, cell0z_ = 0, cell1x_ = -1, cell1z_ = -1;
  std::uint32_t stamp_ = 0;     // last query that reached it (to skip duplicates)
};

}  // namespace rx
