#pragma once
// A computer-driven train on a neighbouring track (its colliders, on child objects, carry the tag
// "Obstacle"). Started by an AITrainStart volume, it runs straight from waypoint to waypoint at
// mf_Speed while the level is being driven, and parks at the last one until it is reset. It moves by
// its transform on a kinematic body, so the signal volumes on its track notice it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Transform;

class AIWayPointMovement : public Behaviour {
 public:
  // True while it runs; set by a start volume, cleared by a reset.
  bool mb_IsStart = false;
  // Turn to face the waypoint it heads for.
  bool mb_IsOrientToPath = false;
  // The route, in order.
  std::vector<Ref<Transform>> _WayPoints;
  // World units per second.
  float mf_Speed = 2.0f;
  // A waypoint counts as reached within this distance (world units).
  float _fWayPointRadius = 1.0f;
  // Index of the waypoint it heads for.
  int waypointID = 0;
  // Its own transform, cached before the first frame.
  Ref<Transform> _transform;

  // The body that lets trigger volumes see it (a kinematic one unless the layout gave it another).
  void Awake() override;
  void Start() override;
  void Update() override;

  // Back to the first waypoint, stopped (the crash recovery and the endless section reset).
  void OnRequestToSetInitialPosition();
};

}  // namespace rx
