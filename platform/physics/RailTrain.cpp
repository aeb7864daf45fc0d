/*
 * Runs a train as one position and one signed speed along a chain of joined segments, and derives
 * the pose and velocity of its bodies from them. Each step, Simulate sums what acted on the bodies
 * still on the rails into a new speed, extends the path over the intended move, cuts that move
 * short at open ends and obstacles, then trims the path and places the bodies. pos_ and the path
 * pieces share one coordinate, so pieces join or drop at either end without renumbering. entries_
 * and state_ are parallel by index and must grow together.
 */
#include "platform/physics/RailTrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rx {
namespace {

// Below this speed (units/s), with nothing driving it, the train stands still.
constexpr double kRestSpeed = 0.005;
// Track kept beyond the train's reach before a segment is dropped from its path (units).
constexpr double kTrimMargin = 1.0;
// Segments joined onto the path in one step at most (guards against loops of zero length).
constexpr int kMaxExtensions = 64;
// Obstacle sweep: samples at most this far apart (units), and gap left in front of an obstacle.
constexpr double kSweepSample = 0.25;
constexpr double kStopGap = 0.001;

// An explicit inertiaTensor.x wins; otherwise the wheel counts as a solid disc. With mass 100 and
// radius 0.45 that gives 0.5 · 100 · 0.2025 = 10.125, which Simulate turns into 10.125 / 0.2025 =
// 50 units of extra mass along the track.
float WheelInertia(const Rigidbody& b, float radius) {
  return b.inertiaTensor.x > 0.0f ? b.inertiaTensor.x : 0.5f * b.mass * radius * radius;
}

int Depth(const Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent()) ++d;
  return d;
}

// Rotation and translation without scale, so relative poses built from it and its inverse stay
// rigid.
Mat4 PoseMatrix(const Vec3& p, const Quat& q) { return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(q); }

}  // namespace

// ---- Lifecycle and building --------------------------------------------------------------------------

void RailTrain::OnEnable() {
  // The onRails flags outlive a disable, so entries are bound again as they were: on the rails, or
  // carried if their carrier has left the rails too. A derailed body without a carrier is left
  // free.
  Engine::Current().System<PhysicsWorld>().Add(this);
  for (size_t i = 0; i < entries_.size(); ++i) {
    Rigidbody* b = entries_[i].body.get();
    if (!b) continue;
    bool carried = !entries_[i].onRails && entries_[i].carrier >= 0 && !entries_[static_cast<size_t>(entries_[i].carrier)].onRails;
    if (entries_[i].onRails) {
      b->train_ = this;
      b->binding_ = Rigidbody::Binding::Rails;
    } else if (carried) {
      b->train_ = this;
      b->binding_ = Rigidbody::Binding::Carried;
    }
  }
}

void RailTrain::OnDisable() {
  Release();
  if (Engine* e = Engine::CurrentOrNull()) {
    if (PhysicsWorld* w = e->FindSystem<PhysicsWorld>()) w->Remove(this);
  }
}

void RailTrain::OnDestroy() { OnDisable(); }

// Leaves train_ and the onRails flags alone, because OnEnable needs the flags to restore the same
// bindings. The train_ test spares a body that has since been added to another train.
void RailTrain::Release() {
  for (BodyEntry& p : entries_) {
    Rigidbody* b = p.body.get();
    if (b && b->train_ == this) {
      b->binding_ = Rigidbody::Binding::Free;
      b->WakeUp();
    }
  }
}

// A null body still takes an index, and its offset counts in the extent, though stepping and
// placing skip it.
int RailTrain::AddBody(Rigidbody* body, float offset, float height, bool canDerail, float lateral) {
  BodyEntry p;
  p.body.Reset(body);
  p.offset = offset;
  p.height = height;
  p.lateral = lateral;
  p.canDerail = canDerail;
  entries_.push_back(p);
  state_.emplace_back();
  if (body && slot_ >= 0) {
    body->train_ = this;
    body->binding_ = Rigidbody::Binding::Rails;
  } else if (body) {
    body->train_ = this;  // bound when the train is enabled
  }
  RecomputeExtent();
  return static_cast<int>(entries_.size()) - 1;
}

// Radius and carrier are filled in after AddBody has run; that is in time because RecomputeExtent
// reads neither.
int RailTrain::AddWheel(Rigidbody* wheel, float radius, float offset, int carrier, float lateral) {
  int index = AddBody(wheel, offset, radius, false, lateral);
  entries_.back().radius = radius;
  entries_.back().carrier = carrier;
  return index;
}

// Must run after any change to entries_ or to an onRails flag. Entries at 0, 4, -4, -21 and -17
// give an extent of -21 to 4; once the last two have left the rails it shrinks to -4 to 4, so the
// remaining train needs less track. With nothing on the rails both ends are 0.
void RailTrain::RecomputeExtent() {
  bool any = false;
  minOffset_ = maxOffset_ = 0.0f;
  for (const BodyEntry& p : entries_) {
    if (!p.onRails) continue;
    minOffset_ = any ? std::min(minOffset_, p.offset) : p.offset;
    maxOffset_ = any ? std::max(maxOffset_, p.offset) : p.offset;
    any = true;
  }
  placeOrder_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) placeOrder_[i] = static_cast<int>(i);
  // Moving a parent transform moves its children, so a child placed first would be shifted again
  // by its parent. Sorting by depth prevents that, and the stable sort keeps entry order among
  // equals.
  std::stable_sort(placeOrder_.begin(), placeOrder_.end(), [this](int a, int b) {
    Rigidbody* ra = entries_[static_cast<size_t>(a)].body.get();
    Rigidbody* rb = entries_[static_cast<size_t>(b)].body.get();
    int da = ra ? Depth(ra->transform()) : 0;
    int db = rb ? Depth(rb->transform()) : 0;
    return da < db;
  });
}

// ---- Placing ----------------------------------------------------------------------------------------

void RailTrain::PlaceOnTrack(RailSegment* segment, double distance) {
  // The path restarts with this segment at coordinate 0, which is why pos_ can take the distance
  // as it is. A null segment leaves the train unplaced, and the next step then tries SnapToTrack.
  path_.clear();
  placed_ = false;
  if (!segment) return;
  path_.push_back({Ref<RailSegment>(segment), 0.0, segment->length()});
  pos_ = distance;
  placed_ = true;
  frontStop_ = rearStop_ = false;
  const double front = maxOffset_ + bufferMargin;
  const double rear = minOffset_ - bufferMargin;
  // Extend first, then clamp, so that only real open ends push the train back. With a front reach
  // of 12 on a lone 50-unit segment, distance 45 becomes 38. The rear clamp comes last and wins
  // when the train is longer than the track.
  Cover(pos_ + rear, pos_ + front);
  if (pos_ + front > PathEnd()) pos_ = PathEnd() - front;
  if (pos_ + rear < PathStart()) pos_ = PathStart() - rear;
  Trim();
  PlaceBodies(0.0);
}

bool RailTrain::SnapToTrack() {
  PhysicsWorld* world = Engine::Current().FindSystem<PhysicsWorld>();
  if (!world || entries_.empty() || !entries_[0].body) return false;
  const Vec3 probe = entries_[0].body->position();
  RailSegment* best = nullptr;
  double bestS = 0.0;
  float bestD = std::numeric_limits<float>::max();
  // Measures from the first entry's body, so that entry needs a live body. On equal distances the
  // segment listed first is kept.
  for (RailSegment* seg : world->segments()) {
    if (!seg->IsDrivable()) continue;
    double s = seg->ClosestDistance(probe);
    float d = glm::length(seg->PoseAt(s).position - probe);
    if (d < bestD) {
      bestD = d;
      best = seg;
      bestS = s;
    }
  }
  if (!best) return false;
  // The nearest point belongs to the first body, not to the reference point: with offset 4 and a
  // nearest distance of 30, the reference goes to 26 and the body lands on 30.
  PlaceOnTrack(best, bestS - entries_[0].offset);
  return true;
}

void RailTrain::SetSpeed(double unitsPerSecond) {
  speed_ = unitsPerSecond;
  // Rewriting the bodies' velocities also refreshes the recorded ones, so the next step does not
  // take the old values for a write by the game. An unplaced train just keeps the number.
  if (placed_) PlaceBodies(0.0);
}

void RailTrain::Rerail() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    BodyEntry& p = entries_[i];
    p.onRails = true;
    if (Rigidbody* b = p.body.get()) {
      b->train_ = this;
      b->binding_ = Rigidbody::Binding::Rails;
      // Clears the tumble of a derailed body; PlaceBodies writes angular velocity for wheels and
      // would leave it on the others.
      b->angularVelocity = Vec3(0.0f);
    }
  }
  RecomputeExtent();
  if (placed_) PlaceBodies(0.0);
}

// The body keeps the velocity last written to it, so it moves on from the train's speed as a free
// body. Simulate calls this before it sums masses, so the body no longer counts in that step.
void RailTrain::LeaveRails(int index) {
  BodyEntry& p = entries_[static_cast<size_t>(index)];
  Rigidbody* b = p.body.get();
  p.onRails = false;
  if (!b) return;
  b->binding_ = Rigidbody::Binding::Free;
  b->WakeUp();
  // Its wheels go with it, held where they are now relative to it.
  const Mat4 inv = glm::inverse(PoseMatrix(b->position(), b->rotation()));
  for (size_t j = 0; j < entries_.size(); ++j) {
    BodyEntry& w = entries_[j];
    if (w.carrier != index || !w.onRails) continue;
    w.onRails = false;
    if (Rigidbody* wb = w.body.get()) {
      wb->binding_ = Rigidbody::Binding::Carried;
      // Wheel pose in the carrier's frame, taken once at this moment; UpdateCarried multiplies it
      // back onto the carrier's current pose.
      state_[j].carried = inv * PoseMatrix(wb->position(), wb->rotation());
    }
  }
  RecomputeExtent();
}

void RailTrain::UpdateCarried() {
  for (size_t j = 0; j < entries_.size(); ++j) {
    BodyEntry& w = entries_[j];
    Rigidbody* wb = w.body.get();
    if (w.onRails || w.carrier < 0 || !wb || wb->binding_ != Rigidbody::Binding::Carried) continue;
    Rigidbody* carrier = entries_[static_cast<size_t>(w.carrier)].body.get();
    if (!carrier) continue;
    Mat4 m = PoseMatrix(carrier->position(), carrier->rotation()) * state_[j].carried;
    Vec3 p(m[3]);
    Quat q = glm::normalize(glm::quat_cast(glm::mat3(m)));
    wb->transform()->SetPositionAndRotation(p, q);
    // The velocity at the wheel's own position includes the part due to the carrier's rotation, so
    // a tumbling wagon's wheels move at different speeds.
    wb->velocity = carrier->GetPointVelocity(p);
    wb->angularVelocity = carrier->angularVelocity;
    // A carried wheel follows its carrier, so forces and torques given to it are dropped instead
    // of piling up.
    wb->ClearAccumulators();
  }
}

// ---- Path over the network -------------------------------------------------------------------------

bool RailTrain::ExtendForward() {
  // Needs a non-empty path, which holds whenever placed_ is true. The junction is read here, once:
  // later switching does not alter a piece already on the path, so the train keeps the rails it
  // stands on.
  RailSegment* last = path_.back().segment.get();
  RailSegment* n = last ? last->NextDrivable() : nullptr;
  if (!n) return false;
  path_.push_back({Ref<RailSegment>(n), PathEnd(), n->length()});
  return true;
}

bool RailTrain::ExtendBackward() {
  RailSegment* first = path_.front().segment.get();
  RailSegment* p = first ? first->PreviousDrivable() : nullptr;
  if (!p) return false;
  // Coordinates grow downwards here: a 30-unit segment put before a path starting at 0 starts at
  // -30. They may be negative, and pos_ stays as it is.
  path_.push_front({Ref<RailSegment>(p), PathStart() - p->length(), p->length()});
  return true;
}

void RailTrain::Cover(double rear, double front) {
  // Both loops share this budget, and the forward one draws on it first. They also end when the
  // reach is covered or no drivable neighbour is left.
  int guard = 0;
  while (front > PathEnd() && guard++ < kMaxExtensions && ExtendForward()) {
  }
  while (rear < PathStart() && guard++ < kMaxExtensions && ExtendBackward()) {
  }
}

void RailTrain::Trim() {
  // The reference at 100, a rear offset of -21 and a margin of 8 give 70 here, so a leading piece
  // that ends at 69 is dropped. One piece is kept in any case, since extending needs a piece to
  // start from.
  const double rear = pos_ + minOffset_ - bufferMargin - kTrimMargin;
  const double front = pos_ + maxOffset_ + bufferMargin + kTrimMargin;
  while (path_.size() > 1 && path_.front().start + path_.front().length < rear) path_.pop_front();
  while (path_.size() > 1 && path_.back().start > front) path_.pop_back();
}

// A point on a joint belongs to the later piece, and points beyond the path are clamped to its
// ends. With pieces 0–50 and 50–80, p = 50 gives the second piece at 0 and p = 90 the second at
// 30. On an empty path `local` is not written, so callers set it first.
const RailTrain::Piece* RailTrain::PieceAt(double p, double& local) const {
  if (path_.empty()) return nullptr;
  const Piece* piece = &path_.back();
  for (const Piece& candidate : path_) {
    if (p < candidate.start + candidate.length) {
      piece = &candidate;
      break;
    }
  }
  local = std::clamp(p - piece->start, 0.0, piece->length);
  return piece;
}

RailPose RailTrain::PoseAtPath(double p) const {
  double local = 0.0;
  const Piece* piece = PieceAt(p, local);
  RailSegment* seg = piece ? piece->segment.get() : nullptr;
  return seg ? seg->PoseAt(local) : RailPose{};
}

RailSegment* RailTrain::SegmentAt(float offset) const {
  double local = 0.0;
  const Piece* piece = PieceAt(pos_ + offset, local);
  return piece ? piece->segment.get() : nullptr;
}

double RailTrain::DistanceOnSegmentAt(float offset) const {
  double local = 0.0;
  PieceAt(pos_ + offset, local);
  return local;
}

RailPose RailTrain::TrackPoseAt(float offset) const { return PoseAtPath(pos_ + offset); }

// ---- The step ---------------------------------------------------------------------------------------

void RailTrain::Simulate(PhysicsWorld& world, float dt) {
  stopped_ = false;
  for (const Piece& piece : path_) {
    if (!piece.segment) {
      placed_ = false;  // a segment under the train went away: find the track again
      break;
    }
  }
  if (!placed_ && !SnapToTrack()) return;

  for (size_t i = 0; i < entries_.size(); ++i) {
    BodyEntry& p = entries_[i];
    Rigidbody* b = p.body.get();
    // Done before the sums below, so a body leaving now adds neither mass nor force to this step.
    if (b && p.onRails && p.canDerail && b->constraints == RigidbodyConstraints::None) LeaveRails(static_cast<int>(i));
  }

  // Mass, drag, the game's velocity writes and the driving force, body by body.
  double mass = 0.0;
  // Mass weighted by the share of speed each body's drag leaves. The factor stops at 0, so strong
  // drag can halt the train but not reverse it.
  double kept = 0.0;
  double momentum = 0.0;
  double force = 0.0;
  double impulse = 0.0;
  double cap = std::numeric_limits<double>::infinity();
  bool written = false;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const BodyEntry& p = entries_[i];
    Rigidbody* b = p.body.get();
    if (!b || !p.onRails) continue;
    const EntryState& st = state_[i];
    const double m = b->mass;
    mass += m;
    kept += m * std::max(0.0, 1.0 - static_cast<double>(b->drag) * dt);
    double vb = speed_;
    // An exact comparison works because PlaceBodies recorded the value read back from the body.
    // Bodies the game left alone count with speed_: at speed 8 with masses 10 and 30, zeroing the
    // heavier one gives (10 · 8 + 0) / 40 = 2.
    if (b->velocity != st.writtenVelocity) {
      written = true;
      vb = glm::dot(b->velocity, st.forward);
    }
    momentum += m * vb;
    force += glm::dot(b->force_, st.forward);
    impulse += glm::dot(b->impulse_, st.forward);
    if (b->useGravity) force += m * glm::dot(world.gravity, st.forward);
    if (p.radius > 0.0f) {
      const double r = p.radius;
      const double inertia = WheelInertia(*b, p.radius);
      // Rolling ties spin to travel, so rotational inertia acts along the track like extra mass.
      // It joins both sums, and angularDrag acts on this share alone.
      const double k = inertia / (r * r);
      mass += k;
      kept += k * std::max(0.0, 1.0 - static_cast<double>(b->angularDrag) * dt);
      double vw = speed_;
      if (b->angularVelocity != st.writtenAngular) {
        written = true;
        vw = glm::dot(b->angularVelocity, st.right) * r;
      }
      momentum += k * vw;
      // Torque becomes force by dividing by the radius. Angular acceleration is first multiplied
      // by the inertia to make it a torque; the impulse line does the same for one-off changes.
      force += glm::dot(b->torque_, st.right) / r + inertia / r * glm::dot(b->angularAccel_, st.right);
      impulse += glm::dot(b->angularImpulse_, st.right) / r + inertia / r * glm::dot(b->angularDeltaV_, st.right);
      cap = std::min(cap, static_cast<double>(b->maxAngularVelocity) * r);
    }
    // Input gathered since the last step is used once; left in place it would push again next
    // step.
    b->ClearAccumulators();
  }
  // Nothing with mass is left on the rails; this also guards the divisions below.
  if (mass <= 0.0) return;

  double v = written ? momentum / mass : speed_;
  // The order matters: drag also acts on speed gained in this step, and the cap comes after both.
  // The rest threshold needs force and impulse to be exactly zero, so a weak torque or a slope can
  // still start a standing train.
  v += (force * dt + impulse) / mass;
  v *= kept / mass;
  if (std::fabs(v) > cap) v = v > 0.0 ? cap : -cap;
  if (force == 0.0 && impulse == 0.0 && std::fabs(v) < kRestSpeed) v = 0.0;
  // Speed before any halt below sets v to 0, kept so that the bodies can report how fast they hit.
  const double impact = v;

  // Move along the network; halt at open ends and in front of obstacles.
  const double front = maxOffset_ + bufferMargin;
  const double rear = minOffset_ - bufferMargin;
  double target = pos_ + v * dt;
  Cover(target + rear, target + front);
  const double touch = world.contactOffset;
  bool atFront = false;
  bool atRear = false;
  // ExtendForward runs only when the nose is within contactOffset of the path's end, and it joins
  // a further piece if there is one; a failure means an open end. The flag is also set for a train
  // at rest there, which keeps the buffer contact alive. With the path ending at 100 and a reach
  // of 12, a target of 89 is cut to 88.
  if (target + front >= PathEnd() - touch && !ExtendForward()) atFront = true;
  if (target + rear <= PathStart() + touch && !ExtendBackward()) atRear = true;
  if (atFront && target + front > PathEnd()) target = PathEnd() - front;
  if (atRear && target + rear < PathStart()) target = PathStart() - rear;
  // Counts as a stop only when the train was driving into that end; pulling away from a buffer
  // keeps its speed.
  if ((atFront && v > 0.0) || (atRear && v < 0.0)) {
    v = 0.0;
    stopped_ = true;
  }
  if (target != pos_) {
    double reach = Sweep(world, pos_, target);
    // Sweep returns the target itself when the way is clear, so the exact comparison detects an
    // obstacle.
    if (reach != target) {
      target = reach;
      v = 0.0;
      stopped_ = true;
    }
  }
  // The distance really covered, after the halts, so that wheels do not turn for travel that was
  // cut off.
  const double moved = target - pos_;
  pos_ = target;
  // Must be set before PlaceBodies, which derives the written velocities from speed_ and pos_.
  speed_ = v;
  Trim();
  PlaceBodies(moved);
  for (size_t i = 0; i < entries_.size(); ++i) {
    Rigidbody* b = entries_[i].body.get();
    if (b && entries_[i].onRails) b->impactVelocity_ = state_[i].forward * static_cast<float>(impact);
  }

  // A train resting against an open end keeps a contact with the buffer.
  frontStop_ = atFront;
  rearStop_ = atRear;
  for (int end = 0; end < 2; ++end) {
    bool isFront = end == 0;
    if (!(isFront ? frontStop_ : rearStop_)) continue;
    Collider* stop = EndCollider(isFront);
    if (!stop) continue;
    // The train's foremost (or rearmost) solid collider meets it.
    Collider* mine = nullptr;
    float best = 0.0f;
    for (const BodyEntry& p : entries_) {
      Rigidbody* b = p.body.get();
      if (!b || !p.onRails) continue;
      for (Collider* c : b->colliders_) {
        if (c->isTrigger || !c->isRegistered()) continue;
        // Negating the offset at the rear lets one comparison pick the outermost body at either
        // end. On a tie the collider found first stays.
        float key = isFront ? p.offset : -p.offset;
        if (!mine || key > best) {
          mine = c;
          best = key;
        }
      }
    }
    if (!mine) continue;
    RailPose endPose = PoseAtPath(isFront ? PathEnd() : PathStart());
    detail::Shape a = mine->WorldShape(mine->transform()->localToWorldMatrix());
    detail::Shape s = stop->WorldShape(stop->transform()->localToWorldMatrix());
    Vec3 point(0.0f);
    Vec3 normal(0.0f);
    detail::ContactBetween(a, s, point, normal);
    // The normal comes from the track and points from the buffer back at the train; of the shape
    // test, only the point is used.
    world.ReportBufferContact(mine, stop, point, isFront ? -endPose.forward : endPose.forward);
  }
}

Collider* RailTrain::EndCollider(bool front) const {
  if (path_.empty()) return nullptr;
  RailSegment* seg = front ? path_.back().segment.get() : path_.front().segment.get();
  if (!seg) return nullptr;
  // A stop collider that is set but not registered gives no contact; the rail stands in only when
  // no stop is set.
  if (Collider* c = front ? seg->endStop.get() : seg->startStop.get()) return c->isRegistered() ? c : nullptr;
  Collider* r = seg->rail();
  return r && r->isRegistered() ? r : nullptr;
}

void RailTrain::PlaceBodies(double moved) {
  for (int i : placeOrder_) {
    BodyEntry& p = entries_[static_cast<size_t>(i)];
    Rigidbody* b = p.body.get();
    if (!b || !p.onRails) continue;
    EntryState& st = state_[static_cast<size_t>(i)];
    RailPose pose = PoseAtPath(pos_ + p.offset);
    Vec3 position = pose.position + pose.right * p.lateral + pose.up * p.height;
    Quat rotation = pose.rotation;
    b->velocity = pose.forward * static_cast<float>(speed_);
    if (p.radius > 0.0f) {
      // Distance over radius is the turn in radians: 0.45 units on a 0.45 wheel is 1 radian, about
      // 57.3 degrees, and moving backwards turns it back. The remainder by 360 keeps the float
      // small and so precise over long runs.
      st.spin = static_cast<float>(std::fmod(st.spin + moved / p.radius * kRad2Deg, 360.0));
      rotation = rotation * AngleAxis(st.spin, Vectors::right);
      b->angularVelocity = pose.right * static_cast<float>(speed_ / p.radius);
    }
    b->transform()->SetPositionAndRotation(position, rotation);
    st.forward = pose.forward;
    st.right = pose.right;
    // Recorded after the writes above, as the baseline that tells the next step whether the game
    // has changed the velocities.
    st.writtenVelocity = b->velocity;
    st.writtenAngular = b->angularVelocity;
  }
}

// ---- Obstacles --------------------------------------------------------------------------------------

Mat4 RailTrain::ColliderMatrixAt(const SolidEntry& e, double p) const {
  const BodyEntry& part = entries_[static_cast<size_t>(e.part)];
  RailPose pose = PoseAtPath(p + part.offset);
  Vec3 position = pose.position + pose.right * part.lateral + pose.up * part.height;
  // Move the collider with its body from where the body is now to where it would be (a wheel's
  // spin does not matter for what it runs into).
  Mat4 delta = PoseMatrix(position, pose.rotation) * glm::inverse(PoseMatrix(e.bodyPosition, e.bodyRotation));
  return delta * e.matrix;
}

// Tests positions along the move, then narrows the first blocked interval by halving. Solids are
// gathered with their present matrices, and each trial position moves them in calculation alone,
// so no transform changes until PlaceBodies.
double RailTrain::Sweep(PhysicsWorld& world, double from, double to) {
  solids_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    const BodyEntry& p = entries_[i];
    Rigidbody* b = p.body.get();
    if (!b || !p.onRails) continue;
    for (Collider* c : b->colliders_) {
      if (c->isTrigger || !c->isRegistered()) continue;
      solids_.push_back({c, static_cast<int>(i), c->transform()->localToWorldMatrix(), b->position(), b->rotation()});
    }
  }
  if (solids_.empty()) return to;

  // Obstacles near the swept volume; pairs already overlapping at the start (embedded, or a body that
  // moved into the train) do not hold it back.
  pairs_.clear();
  for (size_t k = 0; k < solids_.size(); ++k) {
    const SolidEntry& e = solids_[k];
    // The search box joins the collider's bounds at the start and end of the move, so obstacles in
    // between are candidates too.
    detail::Shape now = e.collider->WorldShape(e.matrix);
    detail::Shape then = e.collider->WorldShape(ColliderMatrixAt(e, to));
    detail::Aabb box = detail::Aabb::Union(now.aabb, then.aabb).Expanded(world.contactOffset);
    candidates_.clear();
    world.CollectObstacles(box, this, candidates_);
    for (Collider* o : candidates_) {
      if (world.GetIgnoreLayerCollision(e.collider->layer(), o->layer())) continue;
      if (detail::Overlap(now, o->shape_, -0.5f * static_cast<float>(kStopGap))) continue;
      pairs_.emplace_back(static_cast<int>(k), o);
    }
  }
  if (pairs_.empty()) return to;

  auto blockedAt = [&](double p) {
    for (const auto& [k, o] : pairs_) {
      const SolidEntry& e = solids_[static_cast<size_t>(k)];
      if (detail::Overlap(e.collider->WorldShape(ColliderMatrixAt(e, p)), o->shape_, 0.0f)) return true;
    }
    return false;
  };
  const double dir = to > from ? 1.0 : -1.0;
  // A move of 0.6 units gets 3 samples 0.2 apart. Moves beyond 4 units stay at 16 samples, so
  // their spacing grows with the distance.
  const int samples = std::clamp(static_cast<int>(std::ceil(std::fabs(to - from) / kSweepSample)), 1, 16);
  double prev = from;
  for (int i = 1; i <= samples; ++i) {
    double p = from + (to - from) * i / samples;
    if (!blockedAt(p)) {
      prev = p;
      continue;
    }
    double lo = prev;
    double hi = p;
    // `lo` is the last clear sample, or the start if there was none, and `hi` is blocked. Each
    // pass halves the gap, so 24 passes shrink 0.25 units to about 0.000000015.
    for (int it = 0; it < 24; ++it) {
      double mid = 0.5 * (lo + hi);
      if (blockedAt(mid)) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    // Stop a hair short of the contact, never behind where the train was.
    double stop = lo - dir * kStopGap;
    // With the start at 10 and contact at 10.0005, the gap would put the stop at 9.9995; the limit
    // returns 10, so a train close to an obstacle stays put rather than jumping back.
    return dir > 0.0 ? std::max(from, stop) : std::min(from, stop);
  }
  return to;
}

}  // namespace rx
