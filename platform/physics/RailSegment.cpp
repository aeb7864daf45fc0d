/*
 * Places a curve in the world and finds which segment follows or precedes it. Segments register
 * with PhysicsWorld when enabled, and its shared list is what NextDrivable and PreviousDrivable
 * search when an end has no explicit links. Both compare PoseAt results at the ends that would
 * touch and skip segments that IsDrivable turns down.
 */
#include "platform/physics/RailSegment.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace rx {
namespace {

// Ends closer than this join when a segment has no explicit links (units).
constexpr float kJoinDistance = 0.05f;
// Tangents at a join must agree this well (cosine of about 25 degrees).
constexpr float kJoinAlignment = 0.9f;

}  // namespace

void RailSegment::OnEnable() { Engine::Current().System<PhysicsWorld>().Add(this); }

void RailSegment::OnDisable() {
  if (Engine* e = Engine::CurrentOrNull()) {
    if (PhysicsWorld* w = e->FindSystem<PhysicsWorld>()) w->Remove(this);
  }
}

void RailSegment::OnDestroy() { OnDisable(); }

void RailSegment::Connect(RailSegment& from, RailSegment& to) {
  from.next.emplace_back(&to);
  to.previous.emplace_back(&from);
}

Collider* RailSegment::rail() const {
  // The assigned collider comes first, then the remembered own one, then a fresh lookup; while
  // none is found, the lookup repeats on each call.
  if (Collider* c = railCollider.get()) return c;
  if (Collider* c = ownCollider_.get()) return c;
  Collider* own = GetComponent<Collider>();
  ownCollider_.Reset(own);
  return own;
}

bool RailSegment::IsDrivable() const {
  if (slot_ < 0 || length() <= 1e-6) return false;
  Collider* r = rail();
  // Having no collider leaves the track open; a disabled one closes it.
  return !r || r->isActiveAndEnabled();
}

RailPose RailSegment::PoseAt(double s) const {
  Vec3 p(0.0f);
  Vec3 t(0.0f, 0.0f, 1.0f);
  curve.Sample(s, p, t);
  const Transform* tr = transform();
  RailPose pose;
  pose.position = tr->TransformPoint(p);
  Vec3 fwd = tr->TransformDirection(t);
  float len = glm::length(fwd);
  pose.forward = len > 0.0f ? fwd / len : Vectors::forward;
  Vec3 up = tr->up();
  pose.right = glm::cross(up, pose.forward);
  float rl = glm::length(pose.right);
  pose.right = rl > 1e-6f ? pose.right / rl : tr->right();  // a vertical track: keep the transform's right
  // Up is rebuilt because on a slope the transform's up is not at right angles to forward.
  pose.up = glm::cross(pose.forward, pose.right);
  pose.rotation = glm::normalize(glm::quat_cast(glm::mat3(pose.right, pose.up, pose.forward)));
  return pose;
}

double RailSegment::ClosestDistance(const Vec3& worldPoint) const {
  return curve.ClosestDistance(transform()->InverseTransformPoint(worldPoint));
}

RailSegment* RailSegment::NextDrivable() const {
  if (!next.empty()) {
    for (const auto& r : next) {
      if (RailSegment* s = r.get(); s && s->IsDrivable()) return s;
    }
    // Explicit links are final: when none of them is drivable, there is no fallback to the search
    // by position.
    return nullptr;
  }
  PhysicsWorld* w = Engine::Current().FindSystem<PhysicsWorld>();
  if (!w) return nullptr;
  RailPose end = PoseAt(length());
  for (RailSegment* s : w->segments()) {
    if (s == this || !s->IsDrivable()) continue;
    RailPose start = s->PoseAt(0.0);
    // The first match in the world's list wins, not the nearest. A gap of 0.04 with a bend of 20
    // degrees joins (cosine 0.94); 30 degrees does not (0.87).
    if (glm::length(start.position - end.position) <= kJoinDistance && glm::dot(start.forward, end.forward) >= kJoinAlignment) return s;
  }
  return nullptr;
}

RailSegment* RailSegment::PreviousDrivable() const {
  if (!previous.empty()) {
    for (const auto& r : previous) {
      if (RailSegment* s = r.get(); s && s->IsDrivable()) return s;
    }
    return nullptr;
  }
  PhysicsWorld* w = Engine::Current().FindSystem<PhysicsWorld>();
  if (!w) return nullptr;
  RailPose start = PoseAt(0.0);
  for (RailSegment* s : w->segments()) {
    if (s == this || !s->IsDrivable()) continue;
    RailPose end = s->PoseAt(s->length());
    // The mirror of NextDrivable: the other segment's end is held against this start, so two
    // segments touching only start to start do not join.
    if (glm::length(start.position - end.position) <= kJoinDistance && glm::dot(start.forward, end.forward) >= kJoinAlignment) return s;
  }
  return nullptr;
}

}  // namespace rx
