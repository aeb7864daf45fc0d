#pragma once
// RailTrain: holds a train's rigid bodies (engine, coaches, wheel bodies) on the track.
//
// Like a train-driving simulator, the train lives in one dimension: one distance along the track and
// one speed, mapped every fixed step onto the 3D shape of the RailSegments it occupies. The bodies keep
// their role as rigid bodies for the game: wheels take torque, every body has drag, velocity and
// maxAngularVelocity, the first wheel's velocity is the speed probe.
//
// Each fixed step (Δt = 0.02 s, after every FixedUpdate):
//  1. Force along the track, F: every wheel's torque about its own X axis (AddRelativeTorque) pushes
//     with torque / radius; a force on any body counts with its component along the track at that body,
//     gravity with its component along a slope.
//  2. Speed:  v ← (v + F·Δt / M) · k, the closed form of each body's drag shared by rigid joints:
//       M = Σ mass + Σ wheel inertia / radius²   (a wheel's inertia is inertiaTensor.x, else ½·m·r²)
//       k = (Σ mass · max(0, 1 − drag·Δt) + Σ wheel inertia / radius² · max(0, 1 − angularDrag·Δt)) / M
//     Drag 50 or more on every body stops the train in one step; drag 100 on the engine alone keeps
//     the fraction of the mass that the rest of the train carries.
//  3. Cap: |v| ≤ the smallest maxAngularVelocity × radius of its wheels (rad/s × units).
//  4. Move by v·Δt. Past a segment's end the train continues on the drivable successor (backwards: the
//     drivable predecessor), see RailSegment.h; at an open end it halts (v = 0) and reports
//     OnCollisionEnter with the buffer. A solid collider in the way stops it (v = 0) touching it, and
//     OnCollisionEnter reports the contact. The rails under the train stay under it when a junction is
//     switched while it straddles the junction.
//  5. Place every body at its own offset along the track (tangent, height, lateral shift), set
//     velocity = tangent × v and, on wheels, angularVelocity = right × v / radius (spinning the wheel
//     about its local X).
// Speeds are signed: positive runs forwards (the direction the segments run), negative backwards.
// A speed below 0.005 units/s with nothing driving becomes 0. Writing velocity (or a wheel's
// angularVelocity) between steps sets the speed to the momentum-weighted mean of what the bodies then
// carry: zeroing every body's velocity stops the train, as it would stop jointed bodies.
//
// Leaving the rails: a body added with canDerail leaves them as soon as its constraints are None (for
// instance when a collision handler clears them), so such a body rides with some constraint set (for
// instance FreezeRotation). It keeps its velocity, falls under gravity onto the ground plane, spins and
// settles as a free body, and carries its wheels with it. Bodies without canDerail stay on the rails
// whatever their constraints (a locomotive may switch between FreezePositionY and None freely);
// isKinematic has no effect on bound bodies. Disabling the RailTrain releases every body as a free
// body.
//
// Usage, when building a train and in the component that drives it:
//
//   auto* train = root->AddComponent<RailTrain>();
//   int loco = train->AddBody(locoBody, 0.0f, 1.6f);             // offset along the train, height
//   train->AddWheel(wheel0, 0.45f, 4.0f, loco);                  // radius, offset, carried by
//   train->AddWheel(wheel1, 0.45f, -4.0f, loco);
//   wagonBody->constraints = RigidbodyConstraints::FreezeRotation;
//   int wagon = train->AddBody(wagonBody, -21.0f, 1.6f, true);   // a wagon that may tumble
//   train->AddWheel(wheel2, 0.45f, -17.0f, wagon);
//   for (Rigidbody* w : {wheel0, wheel1, wheel2}) w->maxAngularVelocity = 50.0f;  // 7 would cap at 3.15
//   train->bufferMargin = 8.0f;                                  // nose and tail beyond the end bodies
//   train->PlaceOnTrack(firstSegment, 40.0);                     // or it snaps to the nearest rail
//
//   // The driving component, once a frame:
//   for (Rigidbody* w : drivenWheels) w->AddRelativeTorque(Vec3(torque * direction, 0, 0));
//   float unitsPerSecond = glm::length(drivenWheels[0]->velocity);  // or train->speed(), signed
#include <deque>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/Shapes.h"

namespace rx {

class Collider;
class PhysicsWorld;
class Rigidbody;

class RailTrain final : public Behaviour {
 public:
  // One body of the train, as added.
  struct BodyEntry {
    Ref<Rigidbody> body;
    float offset = 0.0f;   // along the train from its reference point, + towards the front (units)
    float height = 0.0f;   // of the body's origin above the rail
    float lateral = 0.0f;  // sideways shift, + to the right
    float radius = 0.0f;   // wheel radius; 0 for a body that is not a wheel
    int carrier = -1;      // entry index of the body a wheel hangs under (-1: none)
    bool canDerail = false;
    bool onRails = true;   // false once it has left the rails (or is carried by a body that has)
  };

  // How far the train reaches beyond its foremost and rearmost bodies (units): it halts at a buffer
  // with this much track left, and obstacles are looked for over this reach too.
  float bufferMargin = 0.0f;

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

  // Adds a body; returns its entry index. The body moves with the train from the next step.
  int AddBody(Rigidbody* body, float offset, float height = 0.0f, bool canDerail = false, float lateral = 0.0f);
  // Adds a wheel body of `radius` whose centre runs `radius` above the rail.
  int AddWheel(Rigidbody* wheel, float radius, float offset, int carrier = -1, float lateral = 0.0f);

  // Puts the train's reference point at `distance` along `segment` (continuing onto the drivable
  // neighbours when the train reaches past its ends) and places the bodies at once. Keeps the speed.
  void PlaceOnTrack(RailSegment* segment, double distance);
  // Puts the train where its first body is nearest to a drivable segment. False when there is none.
  // A train that was never placed does this at its first step.
  bool SnapToTrack();
  bool isPlaced() const { return placed_; }

  // Signed speed along the track (units/s).
  double speed() const { return speed_; }
  void SetSpeed(double unitsPerSecond);
  // True when a buffer or an obstacle cut the speed in the last step.
  bool wasStopped() const { return stopped_; }

  // The segment under the point `offset` along the train, and the distance along that segment.
  RailSegment* SegmentAt(float offset = 0.0f) const;
  double DistanceOnSegmentAt(float offset = 0.0f) const;
  // Pose of the track under the point `offset` along the train.
  RailPose TrackPoseAt(float offset = 0.0f) const;

  // Puts every body back on the rails at its offset (after a derailment), with the train's speed.
  // Bodies with canDerail whose constraints are still None leave again at the next step.
  void Rerail();

  const std::vector<BodyEntry>& entries() const { return entries_; }

 private:
  friend class PhysicsWorld;

  struct Piece {
    Ref<RailSegment> segment;
    double start = 0.0;  // path coordinate of the segment's start
    double length = 0.0;
  };
  struct EntryState {
    Vec3 forward{0.0f, 0.0f, 1.0f};  // track frame at the last placement
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 writtenVelocity{0.0f};      // what the train last wrote, to notice the game's writes
    Vec3 writtenAngular{0.0f};
    float spin = 0.0f;               // wheel angle about X, degrees
    Mat4 carried{1.0f};              // pose relative to the carrier, once carried off the rails
  };
  struct SolidEntry {
    Collider* collider;
    int part;
    Mat4 matrix;  // collider's world matrix now
    Vec3 bodyPosition;
    Quat bodyRotation;
  };

  void Simulate(PhysicsWorld& world, float dt);
  void UpdateCarried();
  void Release();
  void RecomputeExtent();
  void PlaceBodies(double moved);
  void LeaveRails(int index);

  // Path along the occupied segments, in path coordinates (the reference point sits at pos_).
  double PathStart() const { return path_.empty() ? 0.0 : path_.front().start; }
  double PathEnd() const { return path_.empty() ? 0.0 : path_.back().start + path_.back().length; }
  bool ExtendForward();
  bool ExtendBackward();
  void Cover(double rear, double front);
  void Trim();
  const Piece* PieceAt(double p, double& local) const;
  RailPose PoseAtPath(double p) const;

  // Obstacles between two reference positions: the farthest position reachable without running into
  // one (`to` when the way is clear).
  double Sweep(PhysicsWorld& world, double from, double to);
  Mat4 ColliderMatrixAt(const SolidEntry& e, double p) const;
  Collider* EndCollider(bool front) const;

  std::vector<BodyEntry> entries_;
  std::vector<EntryState> state_;
  std::vector<int> placeOrder_;  // parents before children
  std::deque<Piece> path_;
  std::vector<SolidEntry> solids_;
  std::vector<Collider*> candidates_;
  std::vector<std::pair<int, Collider*>> pairs_;
  double pos_ = 0.0;
  double speed_ = 0.0;
  float minOffset_ = 0.0f;
  float maxOffset_ = 0.0f;
  bool placed_ = false;
  bool stopped_ = false;
  bool frontStop_ = false;
  bool rearStop_ = false;
  int slot_ = -1;
};

}  // namespace rx
