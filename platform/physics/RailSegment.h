#pragma once
// One piece of track: a curve (in this object's local space, so moving the object moves the track)
// and the rail collider that carries trains on it, joined to the pieces before and after it.
//
// A segment can be driven on only while it is enabled, its object is active and its rail collider is
// enabled; a junction is two segments after one end of which only one has its rail enabled (switching
// the rails on and off diverts the train). At the end of a segment a train moving forwards continues
// on the first drivable segment of `next`; moving backwards, past the start, on the first drivable one
// of `previous`. When a list is empty the segment joins, instead, any drivable segment whose start
// (for `next`) or end (for `previous`) lies within 0.05 units of that end and runs the same way there,
// in registration order; this is how track sections moved into place join up. An end with no drivable
// continuation is a buffer stop: the train halts there and OnCollisionEnter reports the stop collider
// (`endStop` or `startStop`, else the rail collider).
//
// Segments run in the direction trains drive forwards: level data lays them out that way.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/RailCurve.h"

namespace rx {

class Collider;

// A place on the track in world space.
struct RailPose {
  Vec3 position{0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};  // unit tangent, direction of travel forwards
  Vec3 right{1.0f, 0.0f, 0.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
  Quat rotation{1, 0, 0, 0};        // +Z forward, +Y up
};

class RailSegment final : public Behaviour {
 public:
  RailCurve curve;
  // The rail; unset: a collider on this segment's own object, if it has one. A segment without any
  // collider is always drivable.
  Ref<Collider> railCollider;
  std::vector<Ref<RailSegment>> next;
  std::vector<Ref<RailSegment>> previous;
  // Reported against a train halted at an open end (optional).
  Ref<Collider> endStop;
  Ref<Collider> startStop;

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

  // Joins `to` after `from`: from.next gets `to`, to.previous gets `from`.
  static void Connect(RailSegment& from, RailSegment& to);

  double length() const { return curve.length(); }
  // The rail collider in use (railCollider, else one on this object), or null.
  Collider* rail() const;
  // True while a train may enter it: registered, longer than zero and its rail (if any) enabled.
  bool IsDrivable() const;
  // World pose at arc length s (clamped to 0 … length). Up is the transform's up, made square to the
  // tangent, so a turned or banked section carries its track with it.
  RailPose PoseAt(double s) const;
  Vec3 StartPoint() const { return PoseAt(0.0).position; }
  Vec3 EndPoint() const { return PoseAt(length()).position; }
  // Arc length of the point of this segment nearest to a world point.
  double ClosestDistance(const Vec3& worldPoint) const;

  // The first drivable continuation past the end (forwards) or before the start (backwards), or null.
  RailSegment* NextDrivable() const;
  RailSegment* PreviousDrivable() const;

 private:
  friend class PhysicsWorld;
  int slot_ = -1;
  mutable Ref<Collider> ownCollider_;  // cached lookup of a collider on this object
  Ref<Collider> markedRail_;           // the collider the world has marked as this segment's rail
};

}  // namespace rx
