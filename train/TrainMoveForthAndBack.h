#pragma once
// A looping scenery mover (a shunting engine, a cart): at every physics step it drives forwards along
// its own facing towards the next waypoint, snaps onto it within 1 unit and heads for the one after;
// past the last it starts again from the first when `loop` is set, or stays.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Transform;

class TrainMoveForthAndBack : public Behaviour {
 public:
  std::vector<Ref<Transform>> waypoint;
  // World units per second.
  float speed = 1.0f;
  int currentWaypoint = 0;
  bool loop = true;
  // Its own transform; taken before the first frame when the layout leaves it unset.
  Ref<Transform> _myTransform;
  // Layout data: the mover turns towards its target only while this is below kTurnDistance.
  float playerDistance = 0.0f;

  // A waypoint is reached within this distance (world units).
  static constexpr float kReachDistance = 1.0f;
  static constexpr float kTurnDistance = 15.0f;

  void Start() override;
  void FixedUpdate() override;

  bool IsPlayerInRegion(float rArea) const;
};

}  // namespace rx
