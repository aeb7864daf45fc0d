/*
 * Holds the registered colliders, bodies, rail segments and trains, and runs the fixed step over
 * them. The step refreshes which body each collider belongs to and the grid of static colliders,
 * measures kinematic bodies, moves trains and free bodies, and rebuilds the moving shapes. It then
 * compares the touching pairs with those of the step before and queues the differences as events,
 * which go out last, when the contact lists are settled. Each registered object keeps its own list
 * index in slot_, -1 while it is not held, and the lists and slots have to change together.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rx {
namespace {

constexpr float kCell = 8.0f;                   // grid cell edge over X and Z (units)
constexpr long kMaxCellsPerCollider = 1024;     // bigger statics are tested against every mover
// A query box over more cells than this walks the collider list instead of looking up cells.
constexpr long kMaxQueryCells = 4096;
// Free bodies against the ground plane.
constexpr int kContactIterations = 10;
constexpr float kFriction = 0.5f;
constexpr float kPushOut = 0.2f;       // share of a penetration removed per step
constexpr float kSpeculative = 0.5f;   // points closer to the ground than this are solved (units)
constexpr float kSleepSpeed = 0.05f;   // units/s and rad/s
constexpr int kSleepSteps = 25;        // half a second at rest falls asleep

// The clamp comes before the cast because converting a float beyond the range of int is undefined.
// floor keeps the cells around zero apart: 12 falls in cell 1 and -3 in cell -1, where truncation
// would give 0.
int CellOf(float v) { return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f) / kCell)); }
// x takes the high 32 bits and z the low 32; the unsigned cast stops the sign bits of a negative z
// from spilling into x.
std::int64_t CellKey(int x, int z) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z); }
// Callers pass the lower id first, so a pair has one key whichever way it was found, and sorting
// by key orders pairs by registration: (2, 9) comes before (3, 4).
std::uint64_t PairKey(std::uint32_t lo, std::uint32_t hi) { return (static_cast<std::uint64_t>(lo) << 32) | hi; }

// Y is left out because the grid spans only X and Z.
bool Finite(const detail::Aabb& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) && std::isfinite(b.max.z);
}

}  // namespace

PhysicsWorld::PhysicsWorld() { std::fill(std::begin(layerMask_), std::end(layerMask_), 0u); }

PhysicsWorld::~PhysicsWorld() {
  // The objects can outlive the world; with slot_ at -1 they count as unregistered and do not keep
  // an index into a list that is gone.
  for (Collider* c : colliders_) c->slot_ = -1;
  for (Rigidbody* b : bodies_) b->slot_ = -1;
  for (RailSegment* s : segments_) s->slot_ = -1;
  for (RailTrain* t : trains_) t->slot_ = -1;
}

// ---- Settings and queries ----------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  a &= 31;
  b &= 31;
  if (ignore) {
    // Both directions are stored, so LayersIgnored gives the same answer in either order: ignoring
    // 3 and 5 sets bit 5 of entry 3 and bit 3 of entry 5.
    layerMask_[a] |= 1u << b;
    layerMask_[b] |= 1u << a;
  } else {
    layerMask_[a] &= ~(1u << b);
    layerMask_[b] &= ~(1u << a);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return LayersIgnored(a, b); }

bool PhysicsWorld::LayersIgnored(int a, int b) const { return ((layerMask_[a & 31] >> (b & 31)) & 1u) != 0; }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) const {
  bool found = false;
  std::uint32_t foundId = 0;
  for (Collider* c : colliders_) {
    if (triggers == QueryTriggerInteraction::Ignore && c->isTrigger) continue;
    if (((layerMask >> (c->layer() & 31)) & 1) == 0) continue;
    // Built from the current transform instead of taken from shape_, so a collider moved since the
    // last step is hit where it is now. The grid is not used, and the cost grows with the number
    // of colliders.
    detail::Shape s = c->WorldShape(c->transform()->localToWorldMatrix());
    float t = 0.0f;
    Vec3 n(0.0f);
    if (!detail::RayHit(s, ray.origin, ray.direction, maxDistance, t, n)) continue;
    // Removals shuffle the list, so its order says nothing about age; ids grow with registration
    // and settle equal distances.
    if (found && (t > hit.distance || (t == hit.distance && c->id_ > foundId))) continue;
    found = true;
    foundId = c->id_;
    hit.point = ray.GetPoint(t);
    hit.normal = n;
    hit.distance = t;
    hit.collider = c;
    hit.rigidbody = c->attached_;
    hit.transform = c->transform();
  }
  return found;
}

// ---- Registration ------------------------------------------------------------------------------------

void PhysicsWorld::Add(Collider* c) {
  if (c->slot_ >= 0) return;
  c->slot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(c);
  // A new id at each registration lets DeliverEvents tell a collider that left and came back from
  // the one its event was about.
  c->id_ = nextId_++;
  c->transform_ = c->transform();
  c->gridded_ = false;
  Rigidbody* rb = c->GetComponentInParent<Rigidbody>();
  c->attached_ = rb && rb->slot_ >= 0 ? rb : nullptr;
  c->shape_ = c->WorldShape(c->transform()->localToWorldMatrix());
  // The body's own colliders_ list does not hold c yet; SyncStructure rebuilds those lists at the
  // next step.
  attachDirty_ = true;
}

void PhysicsWorld::Remove(Collider* c) {
  if (c->slot_ < 0) return;
  if (c->gridded_) GridRemove(c);
  DropContactsOf(c);
  // moving_ is refilled only once a step, so a collider that leaves in between has to be taken out
  // here.
  moving_.erase(std::remove(moving_.begin(), moving_.end(), c), moving_.end());
  // The last entry fills the gap: removing slot 1 of 4 moves the entry of slot 3 there. slot_ is
  // set to -1 only afterwards, which also makes this right when c itself is the last entry.
  Collider* last = colliders_.back();
  colliders_[static_cast<size_t>(c->slot_)] = last;
  last->slot_ = c->slot_;
  colliders_.pop_back();
  c->slot_ = -1;
  if (c->attached_) attachDirty_ = true;
  c->attached_ = nullptr;
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (b->slot_ >= 0) return;
  b->slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(b);
  // With no earlier pose, the first measurement gives zero velocity instead of a leap from
  // wherever the body was before.
  b->hasLastPose_ = false;
  attachDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody* b) {
  if (b->slot_ < 0) return;
  Rigidbody* last = bodies_.back();
  bodies_[static_cast<size_t>(b->slot_)] = last;
  last->slot_ = b->slot_;
  bodies_.pop_back();
  b->slot_ = -1;
  // Cleared at once, since the colliders would otherwise keep pointing at the removed body until
  // the next SyncStructure.
  for (Collider* c : colliders_) {
    if (c->attached_ == b) c->attached_ = nullptr;
  }
  b->colliders_.clear();
  attachDirty_ = true;
}

void PhysicsWorld::Add(RailSegment* s) {
  if (s->slot_ >= 0) return;
  s->slot_ = static_cast<int>(segments_.size());
  segments_.push_back(s);
}

void PhysicsWorld::Remove(RailSegment* s) {
  if (s->slot_ < 0) return;
  // Another segment may have marked the same collider since, so only a mark that is still this
  // segment's own is cleared.
  if (Collider* r = s->markedRail_.get(); r && r->railOf_ == s) r->railOf_ = nullptr;
  s->markedRail_.Reset();
  // Keeps registration order: joins between sections are found in that order.
  segments_.erase(segments_.begin() + s->slot_);
  for (size_t i = 0; i < segments_.size(); ++i) segments_[i]->slot_ = static_cast<int>(i);
  s->slot_ = -1;
}

void PhysicsWorld::Add(RailTrain* t) {
  if (t->slot_ >= 0) return;
  t->slot_ = static_cast<int>(trains_.size());
  trains_.push_back(t);
}

void PhysicsWorld::Remove(RailTrain* t) {
  if (t->slot_ < 0) return;
  trains_.erase(trains_.begin() + t->slot_);
  for (size_t i = 0; i < trains_.size(); ++i) trains_[i]->slot_ = static_cast<int>(i);
  t->slot_ = -1;
}

void PhysicsWorld::DropContactsOf(const Collider* c) {
  auto involves = [c](const Contact& k) { return k.a == c || k.b == c; };
  triggers_.erase(std::remove_if(triggers_.begin(), triggers_.end(), involves), triggers_.end());
  collisions_.erase(std::remove_if(collisions_.begin(), collisions_.end(), involves), collisions_.end());
  bufferContacts_.erase(std::remove_if(bufferContacts_.begin(), bufferContacts_.end(), involves), bufferContacts_.end());
}

void PhysicsWorld::OnSceneUnloaded() {
  // What is still queued holds plain collider pointers, which must not be carried over into the
  // next scene.
  events_.clear();
  bufferContacts_.clear();
}

// ---- The step ----------------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float dt) {
  ++stepCount_;
  SyncStructure();
  SyncStatics();
  MeasureKinematicBodies(dt);
  // CollectObstacles reads these shapes, so they have to match the transforms before the trains
  // move.
  ComputeMovingShapes();
  for (size_t i = 0; i < trains_.size(); ++i) trains_[i]->Simulate(*this, dt);
  IntegrateFreeBodies(dt);
  for (size_t i = 0; i < trains_.size(); ++i) trains_[i]->UpdateCarried();
  // Trains and free bodies have moved since the first pass, and contacts are to be found where
  // they are now.
  ComputeMovingShapes();
  FindContacts();
  DeliverEvents();
}

void PhysicsWorld::SyncStructure() {
  if (attachDirty_) {
    for (Rigidbody* b : bodies_) b->colliders_.clear();
    for (Collider* c : colliders_) {
      Rigidbody* rb = c->GetComponentInParent<Rigidbody>();
      c->attached_ = rb && rb->slot_ >= 0 ? rb : nullptr;
      if (c->attached_) c->attached_->colliders_.push_back(c);
    }
    attachDirty_ = false;
  }
  for (RailSegment* s : segments_) {
    Collider* r = s->rail();
    Collider* old = s->markedRail_.get();
    // Marks change only when the segment's rail does. The old mark goes first, and only if no
    // other segment has taken that collider over.
    if (r == old) continue;
    if (old && old->railOf_ == s) old->railOf_ = nullptr;
    if (r) r->railOf_ = s;
    s->markedRail_.Reset(r);
  }
}

void PhysicsWorld::SyncStatics() {
  staticCount_ = 0;
  moving_.clear();
  for (Collider* c : colliders_) {
    // Colliders fall into three groups: those with a body are tested as movers, rails are left out
    // of both the movers and the grid, and the rest are static and stay filed until their matrix
    // or key changes. One that changes group leaves the grid here.
    if (c->attached_) {
      if (c->gridded_) GridRemove(c);
      moving_.push_back(c);
      continue;
    }
    if (c->railOf_) {
      if (c->gridded_) GridRemove(c);
      continue;
    }
    ++staticCount_;
    // memcmp would also read padding bytes, whose content is not fixed; 3 + 3 + 1 floats leave
    // none.
    static_assert(sizeof(Collider::ShapeKey) == 7 * sizeof(float), "ShapeKey must have no padding");
    // Bit-for-bit comparisons: an unchanged collider costs two memcmp calls.
    const Mat4& m = c->transform_->localToWorldMatrix();
    Collider::ShapeKey key = c->Key();
    if (c->gridded_ && std::memcmp(&m, &c->keyMatrix_, sizeof(Mat4)) == 0 &&
        std::memcmp(&key, &c->key_, sizeof(key)) == 0)
      continue;
    // Has to come before GridInsert, which overwrites the cell range that tells where the collider
    // is filed now.
    if (c->gridded_) GridRemove(c);
    c->shape_ = c->WorldShape(m);
    c->keyMatrix_ = m;
    c->key_ = key;
    GridInsert(c);
  }
  stats_.staticColliders = staticCount_;
  stats_.movingColliders = static_cast<int>(moving_.size());
}

void PhysicsWorld::MeasureKinematicBodies(float dt) {
  for (Rigidbody* b : bodies_) {
    if (!b->isKinematic || b->binding_ != Rigidbody::Binding::Free) {
      // Forgetting the pose makes the velocity start from zero when the body is next measured.
      b->hasLastPose_ = false;
      continue;
    }
    Vec3 p = b->position();
    Quat q = b->rotation();
    if (b->hasLastPose_ && dt > 0.0f) {
      // A move of 0.1 units in a step of 0.02 s gives 5 units/s.
      b->velocity = (p - b->lastPosition_) / dt;
      Quat d = q * glm::conjugate(b->lastRotation_);
      // q and -q are the same rotation; the one with w ≥ 0 turns the short way, by 180° at most.
      if (d.w < 0.0f) d = -d;
      // w is the cosine of half the angle and s its sine: w 0.7071 means 90°, or 78.5 rad/s over
      // 0.02 s. When s is almost zero the axis cannot be recovered, and the rate is taken as zero.
      float s = std::sqrt(std::max(0.0f, 1.0f - d.w * d.w));
      float angle = 2.0f * std::acos(std::min(1.0f, d.w));
      b->angularVelocity = s > 1e-6f ? Vec3(d.x, d.y, d.z) / s * (angle / dt) : Vec3(0.0f);
    } else {
      b->velocity = Vec3(0.0f);
      b->angularVelocity = Vec3(0.0f);
    }
    b->lastPosition_ = p;
    b->lastRotation_ = q;
    b->hasLastPose_ = true;
    // Forces do not move a kinematic body; if they were kept, they would all act at once when it
    // stops being kinematic.
    b->ClearAccumulators();
  }
}

void PhysicsWorld::ComputeMovingShapes() {
  for (Collider* c : moving_) c->shape_ = c->WorldShape(c->transform()->localToWorldMatrix());
}

// ---- Free bodies -------------------------------------------------------------------------------------

void PhysicsWorld::IntegrateFreeBodies(float dt) {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* b = bodies_[i];
    if (b->isKinematic || b->binding_ != Rigidbody::Binding::Free) continue;
    IntegrateFreeBody(*b, dt);
  }
}

void PhysicsWorld::IntegrateFreeBody(Rigidbody& b, float dt) {
  if (b.sleeping_) {
    // What was gathered is thrown away, so that the body does not leap with it on waking.
    b.ClearAccumulators();
    return;
  }
  const float m = std::max(b.mass, 1e-6f);
  Vec3 x = b.position();
  Quat q = b.rotation();

  // Principal moments: given, or from the first solid collider (a box or a sphere).
  Vec3 inertia = b.inertiaTensor;
  // One component at or below zero is enough for all three to be derived. Only the first solid
  // collider is looked at, and the final floor of 1e-6 keeps the inverse finite for a flat or
  // empty shape.
  if (inertia.x <= 0.0f || inertia.y <= 0.0f || inertia.z <= 0.0f) {
    inertia = Vec3(0.1f * m);  // a body with no collider: a ball of radius 0.5
    for (Collider* c : b.colliders_) {
      if (c->isTrigger) continue;
      const Mat4& cm = c->transform()->localToWorldMatrix();
      Vec3 scale(glm::length(Vec3(cm[0])), glm::length(Vec3(cm[1])), glm::length(Vec3(cm[2])));
      if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        Vec3 s = glm::abs(box->size) * scale;
        // Each moment takes the two edges across its axis: mass 12 and edges 2 × 1 × 4 give (17,
        // 20, 5).
        inertia = Vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y) * (m / 12.0f);
      } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
        float r = std::fabs(sphere->radius) * std::max({scale.x, scale.y, scale.z});
        inertia = Vec3(0.4f * m * r * r);
      }
      break;
    }
    inertia = glm::max(inertia, Vec3(1e-6f));
  }
  const glm::mat3 rot = glm::mat3_cast(q);
  // The moments belong to the body's own axes; this product turns their inverse into world axes,
  // in which w, the torques and the contact arms are given.
  const glm::mat3 invI = rot * glm::mat3(1.0f / inertia.x, 0, 0, 0, 1.0f / inertia.y, 0, 0, 0, 1.0f / inertia.z) *
                         glm::transpose(rot);

  // Forces act over the step, impulses at once: with mass 2 and a step of 0.02 s, a force of 10
  // adds 0.1 units/s and an impulse of 10 adds 5.
  Vec3 v = b.velocity + b.force_ / m * dt + b.impulse_ / m;
  if (b.useGravity) v += gravity * dt;
  Vec3 w = b.angularVelocity + invI * (b.torque_ * dt + b.angularImpulse_) + b.angularAccel_ * dt + b.angularDeltaV_;
  b.ClearAccumulators();
  // The floor at 0 lets a strong drag over a long step stop the body instead of reversing it.
  v *= std::max(0.0f, 1.0f - b.drag * dt);
  w *= std::max(0.0f, 1.0f - b.angularDrag * dt);
  float wl = glm::length(w);
  if (wl > b.maxAngularVelocity && wl > 0.0f) w *= b.maxAngularVelocity / wl;

  auto constrain = [&b](Vec3& lin, Vec3& ang) {
    const RigidbodyConstraints c = b.constraints;
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) lin.x = 0.0f;
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) lin.y = 0.0f;
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) lin.z = 0.0f;
    if (HasConstraint(c, RigidbodyConstraints::FreezeRotationX)) ang.x = 0.0f;
    if (HasConstraint(c, RigidbodyConstraints::FreezeRotationY)) ang.y = 0.0f;
    if (HasConstraint(c, RigidbodyConstraints::FreezeRotationZ)) ang.z = 0.0f;
  };
  constrain(v, w);

  // Contact with the ground plane: the corners of its boxes and the lowest points of its spheres,
  // solved by sequential impulses with friction (no bounce).
  struct Point {
    Vec3 r;
    float separation;
    float normalImpulse = 0.0f;
    Vec3 frictionImpulse{0.0f};
  };
  Point points[64];
  int count = 0;
  auto addPoint = [&](const Vec3& p) {
    float sep = p.y - groundHeight;
    // Points still above the ground are taken in too, so that a landing can be slowed before it
    // goes through. The array has room for the corners of eight boxes; further points are ignored.
    if (sep < kSpeculative && count < 64) points[count++] = Point{p - x, sep};
  };
  bool hasShape = false;
  for (Collider* c : b.colliders_) {
    if (c->isTrigger || !c->isRegistered()) continue;
    hasShape = true;
    detail::Shape s = c->WorldShape(c->transform()->localToWorldMatrix());
    if (s.sphere) {
      addPoint(s.center - Vec3(0.0f, s.radius, 0.0f));
      continue;
    }
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 p = s.center;
      // Each bit of corner picks the side on one axis: corner 5, binary 101, is plus on the first
      // axis, minus on the second and plus on the third.
      for (int a = 0; a < 3; ++a) p += s.axis[a] * (((corner >> a) & 1) ? s.half[a] : -s.half[a]);
      addPoint(p);
    }
  }
  // A body without a solid collider rests on its own origin.
  if (!hasShape) addPoint(x);

  const Vec3 n(0.0f, 1.0f, 0.0f);
  auto apply = [&](const Vec3& impulse, const Vec3& r) {
    v += impulse / m;
    w += invI * glm::cross(r, impulse);
  };
  // An impulse at one point changes the speed at the others, so the points are solved in turn
  // several times to approach a common answer.
  for (int it = 0; it < kContactIterations && count > 0; ++it) {
    for (int k = 0; k < count; ++k) {
      Point& pt = points[k];
      Vec3 vp = v + glm::cross(w, pt.r);
      // Approach at most until touching; a point below the ground is pushed out gradually.
      float target = pt.separation >= 0.0f ? -pt.separation / dt : -kPushOut * pt.separation / dt;
      Vec3 rn = glm::cross(pt.r, n);
      // The speed the point gains along n from a unit impulse, through both moving and turning the
      // body. Dividing the missing speed by it gives the impulse needed.
      float kn = 1.0f / m + glm::dot(n, glm::cross(invI * rn, pt.r));
      float dj = (target - vp.y) / kn;
      float old = pt.normalImpulse;
      // The limit applies to the running total, not to the single change, so a later pass can take
      // back part of an earlier push while the ground still never pulls. A total of 3 with dj -5
      // becomes 0, and -3 is applied.
      pt.normalImpulse = std::max(0.0f, old + dj);
      apply(n * (pt.normalImpulse - old), pt.r);
      if (pt.normalImpulse <= 0.0f) continue;
      vp = v + glm::cross(w, pt.r);
      Vec3 vt = vp - n * vp.y;
      float vtl = glm::length(vt);
      if (vtl < 1e-7f) continue;
      Vec3 t = vt / vtl;
      Vec3 rt = glm::cross(pt.r, t);
      float kt = 1.0f / m + glm::dot(t, glm::cross(invI * rt, pt.r));
      Vec3 total = pt.frictionImpulse - t * (vtl / kt);
      // Friction may reach half the normal impulse: with a normal impulse of 6 the limit is 3, and
      // a wanted total of 4 is scaled down to 3. As above, only the change of the total is
      // applied.
      float limit = kFriction * pt.normalImpulse;
      float tl = glm::length(total);
      if (tl > limit) total *= limit / tl;
      apply(total - pt.frictionImpulse, pt.r);
      pt.frictionImpulse = total;
    }
  }
  bool touching = false;
  for (int k = 0; k < count; ++k) touching = touching || points[k].normalImpulse > 0.0f;
  // Contact impulses can bring speed back on a frozen axis, so the constraints are applied again
  // before the pose changes.
  constrain(v, w);

  // Uses the speed just solved against the ground; the old speed would carry the body past the
  // contacts.
  x += v * dt;
  Quat spin(0.0f, w.x, w.y, w.z);
  // A quaternion changes at half of (0, w) times itself. Adding that for one step leaves its
  // length slightly off 1, hence the normalize.
  q = glm::normalize(q + (spin * q) * (0.5f * dt));
  b.velocity = v;
  b.angularVelocity = w;
  b.transform()->SetPositionAndRotation(x, q);

  // Being slow is not enough, as a body at the top of a throw is slow too; it must also be held by
  // the ground, for kSleepSteps steps in a row.
  if (touching && glm::length(v) < kSleepSpeed && glm::length(w) < kSleepSpeed) {
    if (++b.restSteps_ >= kSleepSteps) b.Sleep();
  } else {
    b.restSteps_ = 0;
  }
}

// ---- Contacts ----------------------------------------------------------------------------------------

void PhysicsWorld::GridInsert(Collider* c) {
  const detail::Aabb& bb = c->shape_.aabb;
  c->gridded_ = true;
  // Infinite or NaN bounds have no cell range, so the collider goes to large_, which grid queries
  // check in addition to the cells.
  if (!Finite(bb)) {
    c->large_ = true;
    large_.push_back(c);
    return;
  }
  int x0 = CellOf(bb.min.x);
  int x1 = CellOf(bb.max.x);
  int z0 = CellOf(bb.min.z);
  int z1 = CellOf(bb.max.z);
  // A floor from 0 to 400 on X and Z covers cells 0 … 50 each way, 51 × 51 = 2601, and so goes to
  // large_.
  long cells = static_cast<long>(x1 - x0 + 1) * static_cast<long>(z1 - z0 + 1);
  if (cells > kMaxCellsPerCollider) {
    c->large_ = true;
    large_.push_back(c);
    return;
  }
  c->large_ = false;
  c->cell0x_ = x0;
  c->cell1x_ = x1;
  c->cell0z_ = z0;
  c->cell1z_ = z1;
  for (int ix = x0; ix <= x1; ++ix) {
    for (int iz = z0; iz <= z1; ++iz) grid_[CellKey(ix, iz)].push_back(c);
  }
}

void PhysicsWorld::GridRemove(Collider* c) {
  c->gridded_ = false;
  if (c->large_) {
    large_.erase(std::remove(large_.begin(), large_.end(), c), large_.end());
    c->large_ = false;
    return;
  }
  // Goes by the range stored at insertion. Emptied cells stay in the map and are reused by later
  // inserts.
  for (int ix = c->cell0x_; ix <= c->cell1x_; ++ix) {
    for (int iz = c->cell0z_; iz <= c->cell1z_; ++iz) {
      auto it = grid_.find(CellKey(ix, iz));
      if (it == grid_.end()) continue;
      auto& list = it->second;
      list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
  }
}

template <class Fn>
void PhysicsWorld::GridQuery(const detail::Aabb& box, Fn&& fn) {
  // A fresh stamp per query passes a collider filed under several cells to fn once. fn must not
  // start another GridQuery, since that would change stamp_ and let colliders already seen through
  // again.
  ++stamp_;
  auto visit = [&](Collider* s) {
    if (s->stamp_ == stamp_) return;
    s->stamp_ = stamp_;
    if (s->shape_.aabb.Overlaps(box)) fn(s);
  };
  int x0 = CellOf(box.min.x);
  int x1 = CellOf(box.max.x);
  int z0 = CellOf(box.min.z);
  int z1 = CellOf(box.max.z);
  long cells = static_cast<long>(x1 - x0 + 1) * static_cast<long>(z1 - z0 + 1);
  if (!Finite(box) || cells > kMaxQueryCells) {
    // gridded_ is set for the colliders in large_ as well, so this one walk covers both.
    for (Collider* s : colliders_) {
      if (s->gridded_) visit(s);
    }
    return;
  }
  for (int ix = x0; ix <= x1; ++ix) {
    for (int iz = z0; iz <= z1; ++iz) {
      auto it = grid_.find(CellKey(ix, iz));
      if (it == grid_.end()) continue;
      for (Collider* s : it->second) visit(s);
    }
  }
  for (Collider* s : large_) visit(s);
}

void PhysicsWorld::CollectObstacles(const detail::Aabb& box, const RailTrain* train, std::vector<Collider*>& out) {
  GridQuery(box, [&](Collider* s) {
    if (!s->isTrigger) out.push_back(s);
  });
  for (Collider* c : moving_) {
    if (c->isTrigger || c->railOf_) continue;
    // The parts of a train are not obstacles to the train itself.
    if (c->attached_ && c->attached_->train_ == train) continue;
    if (c->shape_.aabb.Overlaps(box)) out.push_back(c);
  }
}

Vec3 PhysicsWorld::ContactVelocity(const Collider* c) {
  const Rigidbody* rb = c->attached_;
  if (!rb) return Vec3(0.0f);
  return rb->binding_ == Rigidbody::Binding::Rails ? rb->impactVelocity_ : rb->velocity;
}

void PhysicsWorld::ReportBufferContact(Collider* trainCollider, Collider* stop, const Vec3& point, const Vec3& normal) {
  Contact k;
  bool trainFirst = trainCollider->id_ < stop->id_;
  k.a = trainFirst ? trainCollider : stop;
  k.b = trainFirst ? stop : trainCollider;
  k.key = PairKey(k.a->id_, k.b->id_);
  k.point = point;
  // The pair is stored with the lower id as a, and the normal points towards a. It arrives
  // pointing towards the train's collider, so it is turned round when the stop comes first.
  k.normal = trainFirst ? normal : -normal;
  k.relativeVelocity = ContactVelocity(k.a) - ContactVelocity(k.b);
  bufferContacts_.push_back(k);
}

void PhysicsWorld::TestPair(Collider* a, Collider* b) {
  if (a == b || a->railOf_ || b->railOf_) return;
  Rigidbody* ra = a->attached_;
  Rigidbody* rb = b->attached_;
  if (ra && ra == rb) return;
  RailTrain* ta = ra ? ra->train_ : nullptr;
  RailTrain* tb = rb ? rb->train_ : nullptr;
  if (ta && ta == tb) return;
  if (LayersIgnored(a->layer(), b->layer())) return;
  // Ordering the pair here gives the same key and the same a and b from step to step, whichever
  // collider the search met first.
  if (a->id_ > b->id_) {
    std::swap(a, b);
    std::swap(ra, rb);
  }
  if (a->isTrigger || b->isTrigger) {
    if (!ra && !rb) return;
    ++stats_.pairTests;
    // Triggers are tested without a margin, while solid pairs below already count within
    // contactOffset.
    if (!detail::Overlap(a->shape_, b->shape_, 0.0f)) return;
    Contact k;
    k.key = PairKey(a->id_, b->id_);
    k.a = a;
    k.b = b;
    triggersNow_.push_back(k);
    return;
  }
  bool trainA = ra && ra->binding_ == Rigidbody::Binding::Rails;
  bool trainB = rb && rb->binding_ == Rigidbody::Binding::Rails;
  // Other solid pairs make no contact: a free body is held up only by the ground plane in
  // IntegrateFreeBody.
  if (!trainA && !trainB) return;
  ++stats_.pairTests;
  if (!detail::Overlap(a->shape_, b->shape_, contactOffset)) return;
  Contact k;
  k.key = PairKey(a->id_, b->id_);
  k.a = a;
  k.b = b;
  detail::ContactBetween(a->shape_, b->shape_, k.point, k.normal);
  k.relativeVelocity = ContactVelocity(a) - ContactVelocity(b);
  collisionsNow_.push_back(k);
}

void PhysicsWorld::FindContacts() {
  stats_.pairTests = 0;
  triggersNow_.clear();
  collisionsNow_.clear();

  // Movers against the statics in the cells they cover.
  for (size_t i = 0; i < moving_.size(); ++i) {
    Collider* c = moving_[i];
    GridQuery(c->shape_.aabb.Expanded(contactOffset), [&](Collider* s) { TestPair(c, s); });
  }
  // Movers against each other: sweep and prune along Z.
  order_.resize(moving_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  // In order of the lower Z edge, the inner loop can stop at the first box that starts beyond a's
  // upper edge, as all later ones do too. With Z ranges 0 … 2, 1 … 3 and 9 … 10 and a small
  // margin, the first is tested against the second and stops at the third.
  std::stable_sort(order_.begin(), order_.end(), [this](size_t x, size_t y) {
    return moving_[x]->shape_.aabb.min.z < moving_[y]->shape_.aabb.min.z;
  });
  for (size_t i = 0; i < order_.size(); ++i) {
    Collider* a = moving_[order_[i]];
    const detail::Aabb box = a->shape_.aabb.Expanded(contactOffset);
    for (size_t j = i + 1; j < order_.size(); ++j) {
      Collider* b = moving_[order_[j]];
      if (b->shape_.aabb.min.z > box.max.z) break;
      if (box.Overlaps(b->shape_.aabb)) TestPair(a, b);
    }
  }
  auto byKey = [](const Contact& x, const Contact& y) { return x.key < y.key; };
  auto sameKey = [](const Contact& x, const Contact& y) { return x.key == y.key; };
  // Buffers the trains rest against count as contacts too; a geometric contact with the same pair wins.
  for (const Contact& k : bufferContacts_) collisionsNow_.push_back(k);
  bufferContacts_.clear();
  std::stable_sort(triggersNow_.begin(), triggersNow_.end(), byKey);
  triggersNow_.erase(std::unique(triggersNow_.begin(), triggersNow_.end(), sameKey), triggersNow_.end());
  std::stable_sort(collisionsNow_.begin(), collisionsNow_.end(), byKey);
  collisionsNow_.erase(std::unique(collisionsNow_.begin(), collisionsNow_.end(), sameKey), collisionsNow_.end());

  // Compare with the last step: exits, then entries, then new collisions.
  events_.clear();
  // Both lists are sorted by key without repeats, so one pass over the two is enough: keys 2, 5, 9
  // minus 5 leave events for 2 and 9.
  auto diff = [this](const std::vector<Contact>& from, const std::vector<Contact>& minus, EventKind kind) {
    size_t j = 0;
    for (const Contact& k : from) {
      while (j < minus.size() && minus[j].key < k.key) ++j;
      if (j < minus.size() && minus[j].key == k.key) continue;
      events_.push_back(Event{kind, k, k.a->id_, k.b->id_});
    }
  };
  diff(triggers_, triggersNow_, EventKind::TriggerExit);
  diff(triggersNow_, triggers_, EventKind::TriggerEnter);
  // Collisions are compared one way only: a lasting contact is reported once, and its end sends
  // nothing.
  diff(collisionsNow_, collisions_, EventKind::Collision);
  // This step's lists become the ones the next step compares with; the old ones are cleared there
  // and their memory reused.
  triggers_.swap(triggersNow_);
  collisions_.swap(collisionsNow_);
  stats_.triggerContacts = static_cast<int>(triggers_.size());
  stats_.collisionContacts = static_cast<int>(collisions_.size());
}

// ---- Events ------------------------------------------------------------------------------------------

void PhysicsWorld::DeliverEvents() {
  if (events_.empty()) return;
  std::vector<Event> events;
  // Handlers can reach events_, for instance through OnSceneUnloaded, which clears it; looping
  // over a local list keeps the iteration valid.
  events.swap(events_);
  for (const Event& e : events) {
    Collider* a = e.contact.a;
    Collider* b = e.contact.b;
    // Dropped when either collider left the world since the step (or came back as a new contact).
    if (a->slot_ < 0 || a->id_ != e.idA || b->slot_ < 0 || b->id_ != e.idB) continue;
    switch (e.kind) {
      case EventKind::TriggerExit:
        SendTrigger(*a, *b, false);
        SendTrigger(*b, *a, false);
        break;
      case EventKind::TriggerEnter:
        SendTrigger(*a, *b, true);
        SendTrigger(*b, *a, true);
        break;
      case EventKind::Collision:
        SendCollision(*a, *b, e.contact, false);
        SendCollision(*b, *a, e.contact, true);
        break;
    }
  }
  events.clear();
  if (events_.empty()) events_.swap(events);  // keep the buffer
}

void PhysicsWorld::SendTrigger(Collider& self, Collider& other, bool enter) {
  GameObject* own = self.gameObject();
  GameObject* bodyObject = self.attached_ ? self.attached_->gameObject() : nullptr;
  auto send = [&](GameObject* go) {
    for (Behaviour* b : go->GetComponents<Behaviour>()) {
      if (enter) {
        b->OnTriggerEnter(other);
      } else {
        b->OnTriggerExit(other);
      }
    }
  };
  send(own);
  // The comparison keeps an object that carries both the collider and its body from being told
  // twice.
  if (bodyObject && bodyObject != own) send(bodyObject);
}

void PhysicsWorld::SendCollision(Collider& self, Collider& other, const Contact& c, bool flip) {
  Collision col;
  col.collider = &other;
  col.rigidbody = other.attached_;
  col.gameObject = other.gameObject();
  col.transform = other.transform();
  // The contact was recorded from a's side, so for b the velocity and the normal change sign: a
  // relative velocity of (0, 0, 4) reaches b as (0, 0, -4).
  col.relativeVelocity = flip ? -c.relativeVelocity : c.relativeVelocity;
  col.contacts.push_back(ContactPoint{c.point, flip ? -c.normal : c.normal, &self, &other});
  GameObject* own = self.gameObject();
  GameObject* bodyObject = self.attached_ ? self.attached_->gameObject() : nullptr;
  for (Behaviour* b : own->GetComponents<Behaviour>()) b->OnCollisionEnter(col);
  if (bodyObject && bodyObject != own) {
    for (Behaviour* b : bodyObject->GetComponents<Behaviour>()) b->OnCollisionEnter(col);
  }
}

}  // namespace rx
