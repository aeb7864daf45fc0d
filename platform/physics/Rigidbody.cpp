/*
 * Collects forces and torques on a body between physics steps and keeps it registered with the
 * PhysicsWorld while enabled. AddForce and AddTorque change no velocity; they sum into
 * accumulators for the next step, which ClearAccumulators then empties. Pose is not stored here:
 * it is read from and written to the transform.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace rx {

void Rigidbody::OnEnable() { Engine::Current().System<PhysicsWorld>().Add(this); }

void Rigidbody::OnDisable() {
  if (Engine* e = Engine::CurrentOrNull()) {
    if (PhysicsWorld* w = e->FindSystem<PhysicsWorld>()) w->Remove(this);
  }
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // With mass 2, an acceleration of 3 is stored as 6, using the mass at the time of the call.
    case ForceMode::Acceleration: force_ += force * mass; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: impulse_ += force * mass; break;
  }
  WakeUp();
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    // Unlike mass, inertia depends on the axis, so values that ignore it get their own sums.
    case ForceMode::Acceleration: angularAccel_ += torque; break;
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularDeltaV_ += torque; break;
  }
  WakeUp();
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::ClearAccumulators() {
  force_ = impulse_ = torque_ = angularImpulse_ = angularAccel_ = angularDeltaV_ = Vec3(0.0f);
}

void Rigidbody::MovePosition(const Vec3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const Quat& q) { transform()->SetRotation(q); }
Vec3 Rigidbody::position() const { return transform()->position(); }
Quat Rigidbody::rotation() const { return transform()->rotation(); }

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  // Spinning at 2 rad/s about Y, a point 3 units along +X gains (0, 0, -6).
  return velocity + glm::cross(angularVelocity, worldPoint - position());
}

void Rigidbody::Sleep() {
  sleeping_ = true;
  velocity = Vec3(0.0f);
  angularVelocity = Vec3(0.0f);
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  restSteps_ = 0;
}

}  // namespace rx
