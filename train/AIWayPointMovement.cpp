/*
 * Moves an object along a list of points, a step per frame. Awake prepares the body, Start caches
 * the transform, and Update picks the target and steps towards it; waypointID and mb_IsStart carry
 * the progress between frames until a reset rewinds them.
 */
#include "train/AIWayPointMovement.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/KinematicMotion.h"
#include "state/GlobalVariables.h"

namespace rx {

void AIWayPointMovement::Awake() { KinematicMotion::EnsureKinematicBody(gameObject()); }

void AIWayPointMovement::Start() { _transform = transform(); }

void AIWayPointMovement::Update() {
  // Only while the level is driven: pause, stations and pop-ups freeze it where it is.
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || !mb_IsStart) return;
  Transform* self = _transform;
  if (!self || _WayPoints.empty()) return;
  const int last = static_cast<int>(_WayPoints.size()) - 1;
  waypointID = std::clamp(waypointID, 0, last);

  Transform* target = _WayPoints[static_cast<size_t>(waypointID)];
  if (!target) return;
  // The index stops at the last waypoint, so there the train closes the remaining radius and
  // reaches the point itself.
  if (glm::distance(self->position(), target->position()) <= _fWayPointRadius && waypointID < last) {
    ++waypointID;
    target = _WayPoints[static_cast<size_t>(waypointID)];
    if (!target) return;
  }
  KinematicMotion::StepTowards(*self, target->position(), mf_Speed * Time::deltaTime(), mb_IsOrientToPath);
}

void AIWayPointMovement::OnRequestToSetInitialPosition() {
  waypointID = 0;
  if (!_WayPoints.empty()) {
    Transform* first = _WayPoints.front();
    // A reset may arrive before Start has cached the transform.
    Transform* self = _transform ? _transform.get() : transform();
    if (first) self->SetPosition(first->position());
  }
  mb_IsStart = false;
}

}  // namespace rx
