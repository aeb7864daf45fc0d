#pragma once
// The waypoint path mover of cars, walkers and passenger figures: moves its object along a polyline at
// a steady speed, every frame (scaled time) while it is enabled and started.
//
// StartMove heads from where the object is towards the current waypoint (the first one at the start),
// then along the path. At the last point it stops (None, and calls onPathComplete), runs on to the first
// point and round again (Loop), or turns back (PingPong). Stop keeps its place; ResetToStart puts it on
// the first point, facing the second, stopped. It moves the transform (through a kinematic Rigidbody
// when the object has one, see KinematicMotion.h), so trigger volumes notice it.
// Units: world units, seconds, degrees.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class Transform;

class PathMover final : public Behaviour {
 public:
  enum class LoopType { None, Loop, PingPong };

  std::vector<Vec3> points;   // the path; world positions, or local to `pathSpace` when set
  Ref<Transform> pathSpace;   // the points move with it (a track section, a street)
  float speed = 2.0f;         // units per second
  LoopType loopType = LoopType::None;
  bool orientToPath = true;   // face the way it moves (+Z forward, +Y up)
  float turnSpeed = 0.0f;     // degrees per second towards the new heading; 0 turns at once
  bool playOnStart = false;   // start moving before its first frame
  std::function<void()> onPathComplete;  // LoopType::None: called once the last point is reached

  void Start() override;
  void Update() override;

  void StartMove();
  void Stop();
  void ResetToStart();
  bool isMoving() const { return moving_; }
  // Index of the point it heads for.
  int currentWaypoint() const { return index_; }
  // A path point in world space.
  Vec3 WorldPoint(int index) const;

 private:
  void Advance(float distance);
  void Face(const Vec3& direction, float dt);

  int index_ = 0;
  int step_ = 1;  // +1 along the points, -1 back (ping-pong)
  bool moving_ = false;
};

}  // namespace rx
