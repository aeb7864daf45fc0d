/*
 * Each physics step does one thing: wrap the index, skip a missing waypoint, snap onto a reached
 * one, or drive on.
 */
#include "train/TrainMoveForthAndBack.h"

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rx {

void TrainMoveForthAndBack::Start() {
  if (!_myTransform) _myTransform = transform();
}

void TrainMoveForthAndBack::FixedUpdate() {
  Transform* self = _myTransform;
  if (!self) return;
  if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoint.size())) {
    // With loop off the index stays past the end, so the mover rests on its last waypoint.
    if (loop) currentWaypoint = 0;
    return;
  }
  Transform* point = waypoint[static_cast<size_t>(currentWaypoint)];
  if (!point) {
    ++currentWaypoint;  // a missing waypoint is passed over
    return;
  }
  // The mover keeps its own height: waypoints only steer it across the ground.
  const Vec3 here = self->position();
  const Vec3 target(point->position().x, here.y, point->position().z);
  if (glm::distance(here, target) < kReachDistance) {
    self->SetPosition(target);
    ++currentWaypoint;
    return;
  }
  // Turning comes before the move because the step follows forward(). At a playerDistance of 15 or
  // more the old facing is kept.
  if (playerDistance < kTurnDistance) self->LookAt(target);
  self->SetPosition(here + self->forward() * (speed * Time::smoothDeltaTime()));
}

bool TrainMoveForthAndBack::IsPlayerInRegion(float rArea) const { return playerDistance < rArea; }

}  // namespace rx
