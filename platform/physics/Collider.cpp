/*
 * Ties a collider to the physics world as it is enabled and disabled, and answers queries about
 * this one collider. The queries build the world shape from the transform's current matrix, so
 * they see moves made since the last step, which the shape stored for the world does not.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rx {

void Collider::OnEnable() { Engine::Current().System<PhysicsWorld>().Add(this); }

void Collider::OnDisable() {
  if (Engine* e = Engine::CurrentOrNull()) {
    if (PhysicsWorld* w = e->FindSystem<PhysicsWorld>()) w->Remove(this);
  }
}

void Collider::OnDestroy() { OnDisable(); }

Rigidbody* Collider::attachedRigidbody() const {
  // While registered, the body cached by the world is the answer; otherwise it is looked up, and a
  // body the world does not hold counts as none.
  if (isRegistered()) return attached_;
  Rigidbody* rb = GetComponentInParent<Rigidbody>();
  return rb && rb->slot_ >= 0 ? rb : nullptr;
}

int Collider::layer() const { return gameObject()->layer; }

detail::Aabb Collider::bounds() const { return WorldShape(transform()->localToWorldMatrix()).aabb; }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  detail::Shape s = WorldShape(transform()->localToWorldMatrix());
  float t = 0.0f;
  Vec3 n(0.0f);
  if (!detail::RayHit(s, ray.origin, ray.direction, maxDistance, t, n)) return false;
  hit.point = ray.GetPoint(t);
  hit.normal = n;
  hit.distance = t;
  hit.collider = const_cast<Collider*>(this);
  hit.rigidbody = attachedRigidbody();
  hit.transform = transform();
  return true;
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
  return detail::ClosestPoint(WorldShape(transform()->localToWorldMatrix()), point);
}

}  // namespace rx
