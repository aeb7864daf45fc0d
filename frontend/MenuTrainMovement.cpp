/*
 * Spins the wheels with a gradually changing torque while a figure taken from the first wheel's
 * velocity stays below currentMaxSpeed.
 */
#include "frontend/MenuTrainMovement.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace rx {

void MenuTrainMovement::Update() {
  if (_WheelRigidBodys.empty()) return;
  Rigidbody* first = _WheelRigidBodys.front().get();
  if (!first) return;
  const Vec3 v = first->velocity;
  // Squared speed, truncated and divided as integers: a velocity of length 4 gives 16 / 5 = 3.
  m_fTrainSpeed = static_cast<float>(static_cast<int>(glm::dot(v, v)) / 5);
  const float dt = Time::deltaTime();
  for (const Ref<Rigidbody>& ref : _WheelRigidBodys) {
    Rigidbody* wheel = ref.get();
    if (!wheel) continue;
    // Eased once per wheel, so more wheels approach the target faster.
    _fTrainMoveVelocity = Mathf::Lerp(_fTrainMoveVelocity, static_cast<float>(_iConstantForMoveVelocity), dt * 0.01f);
    if (currentMaxSpeed > m_fTrainSpeed) wheel->AddRelativeTorque(Vec3(_fTrainMoveVelocity, 0.0f, 0.0f));
  }
}

}  // namespace rx
