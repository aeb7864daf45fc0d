#pragma once
// The self-driving display train of the train-selection scene: every frame it measures its speed on
// the first wheel (|v|² / 5, cut to an integer) and, on each wheel in turn, eases its torque towards
// _iConstantForMoveVelocity (factor frame time × 0.01, once per wheel) and turns the wheel with it
// while the speed is below currentMaxSpeed. It runs on a loop of track of its own.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Rigidbody;

class MenuTrainMovement : public Behaviour {
 public:
  std::vector<Ref<Rigidbody>> _WheelRigidBodys;
  int _iConstantForMoveVelocity = 0;  // target torque
  float _fTrainMoveVelocity = 0.0f;   // current torque
  float currentMaxSpeed = 0.0f;       // speed cap (speed units)
  float m_fTrainSpeed = 0.0f;         // measured speed (speed units)

  void Update() override;
};

}  // namespace rx
