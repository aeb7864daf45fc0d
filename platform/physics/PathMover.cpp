/*
 * Spends each frame's travel distance along a polyline, carrying what is left at one point into
 * the next leg. StartMove sets the moving flag, Update turns speed and frame time into a distance,
 * and Advance walks the path, changing index_ and step_. Stop only clears the flag, so a later
 * StartMove resumes towards the same waypoint.
 */
#include "platform/physics/PathMover.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rx {

void PathMover::Start() {
  if (playOnStart) StartMove();
}

void PathMover::StartMove() {
  if (points.empty()) return;
  // The public list may have become shorter since the index was set.
  index_ = std::clamp(index_, 0, static_cast<int>(points.size()) - 1);
  moving_ = true;
}

void PathMover::Stop() { moving_ = false; }

void PathMover::ResetToStart() {
  moving_ = false;
  index_ = 0;
  step_ = 1;
  if (points.empty()) return;
  Vec3 first = WorldPoint(0);
  if (points.size() > 1 && orientToPath) {
    Vec3 d = WorldPoint(1) - first;
    if (glm::length(Vec3(d.x, 0.0f, d.z)) > 1e-6f) {
      transform()->SetPositionAndRotation(first, LookRotation(d, Vectors::up));
      return;
    }
  }
  transform()->SetPosition(first);
}

Vec3 PathMover::WorldPoint(int index) const {
  const Vec3& p = points.at(static_cast<size_t>(index));
  const Transform* space = pathSpace.get();
  return space ? space->TransformPoint(p) : p;
}

void PathMover::Update() {
  if (!moving_ || points.empty()) return;
  Advance(speed * Time::deltaTime());
}

void PathMover::Advance(float distance) {
  Transform* t = transform();
  const int n = static_cast<int>(points.size());
  Vec3 pos = t->position();
  Vec3 heading(0.0f);
  // Each pass reaches a point or uses up the distance; the bound keeps a path of repeated points from
  // spinning here.
  for (int guard = 0; guard < 2 * n + 2 && moving_; ++guard) {
    Vec3 target = WorldPoint(index_);
    Vec3 d = target - pos;
    float len = glm::length(d);
    if (len > 1e-6f) heading = d / len;
    // With 3 units to spend and the target 5 away, the position moves 3/5 of d and the walk ends;
    // with the target 2 away, 1 unit is left for the next leg.
    if (len > distance) {
      pos += d * (distance / len);
      break;
    }
    pos = target;
    distance -= len;
    // Arrived at point index_: choose the next one.
    int next = index_ + step_;
    if (next >= 0 && next < n) {
      index_ = next;
    } else if (loopType == LoopType::Loop) {
      index_ = 0;
    } else if (loopType == LoopType::PingPong && n > 1) {
      // At the last of 4 points, index_ 3 turns into 2 and step_ into -1, so the end point is not
      // targeted twice.
      step_ = -step_;
      index_ += step_;
    } else {
      // The state and position are final before the callback runs, so it may call StartMove or
      // ResetToStart without being overwritten.
      moving_ = false;
      t->SetPosition(pos);
      if (orientToPath && glm::length(heading) > 0.0f) Face(heading, Time::deltaTime());
      if (onPathComplete) onPathComplete();
      return;
    }
  }
  t->SetPosition(pos);
  if (orientToPath && glm::length(heading) > 0.0f) Face(heading, Time::deltaTime());
}

void PathMover::Face(const Vec3& direction, float dt) {
  if (glm::length(Vec3(direction.x, 0.0f, direction.z)) < 1e-6f) return;
  Quat want = LookRotation(direction, Vectors::up);
  Transform* t = transform();
  t->SetRotation(turnSpeed > 0.0f ? RotateTowards(t->rotation(), want, turnSpeed * dt) : want);
}

}  // namespace rx
