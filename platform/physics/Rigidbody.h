#pragma once
// A rigid body: mass, velocity, drag, torque and constraints, moved by the PhysicsWorld at the fixed
// step (0.02 s).
//
// Units: world units (metres), seconds, kilograms. Linear velocity in units per second (world axes);
// angular velocity in RADIANS per second about world axes, like maxAngularVelocity; transform rotations
// stay in degrees. Forces in kg·units/s², torques in kg·units²/s².
//
// Drag, per fixed step Δt, after the step's forces have changed the velocity:
//     velocity        *= max(0, 1 − drag × Δt)
//     angularVelocity *= max(0, 1 − angularDrag × Δt)
// so at Δt = 0.02 a drag of 50 or more stops a body within one step, and drag 3 keeps 94 % a step.
// Then |angularVelocity| is capped at maxAngularVelocity.
//
// Three kinds of body:
//  - a free body (the default) falls under gravity onto the world's ground plane, spins and settles;
//  - a kinematic body (isKinematic) is moved by its transform (or MovePosition); the world reads its
//    pose every step and derives its velocity, so trigger volumes see it;
//  - a body bound to the rails by a RailTrain is placed by the train; see RailTrain.h.
// Forces and torques added between two steps are summed and used by the next step (then cleared),
// whether they were added in FixedUpdate, Update or LateUpdate.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class Collider;
class RailTrain;
class PhysicsWorld;

// Freezes motion along or about world axes for free bodies. Values as flags.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// How AddForce and AddTorque values are read: Force (per second, scaled by mass), Acceleration (per
// second, mass ignored), Impulse (at once, scaled by mass), VelocityChange (at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Behaviour {
 public:
  float mass = 1.0f;               // kg, > 0
  Vec3 velocity{0.0f};             // units/s
  Vec3 angularVelocity{0.0f};      // rad/s about world axes
  float drag = 0.0f;               // per second (see the formula above)
  float angularDrag = 0.05f;       // per second
  float maxAngularVelocity = 7.0f; // rad/s
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  // Principal moments of inertia about the body's own axes (kg·units²). Zero: derived from its first
  // solid collider (box or sphere) and its mass.
  Vec3 inertiaTensor{0.0f};

  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // A force given in the body's own axes.
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A torque about the body's own axes: (t, 0, 0) turns it about its local X. On a rail wheel that
  // drives the train: positive X rolls the wheel towards its own +Z.
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Moves the body's transform at once. For a kinematic body the world turns the change into its
  // velocity at the next step; trigger volumes see the body at the new place from that step on.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  Vec3 position() const;
  Quat rotation() const;
  // Velocity of a point fixed to the body (world).
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  // A sleeping free body is not simulated until it is woken (by WakeUp or by a force). Free bodies at
  // rest on the ground fall asleep by themselves after half a second.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return sleeping_; }

  // The RailTrain holding this body on the rails, or null (free, kinematic, or off the rails).
  RailTrain* railTrain() const { return binding_ == Binding::Rails ? train_ : nullptr; }

 private:
  friend class PhysicsWorld;
  friend class RailTrain;
  friend class Collider;

  void ClearAccumulators();

  // Summed since the last step, world axes. Per-second values act over the step, the others at once.
  Vec3 force_{0.0f};            // kg·units/s² (Acceleration mode is stored times the mass)
  Vec3 impulse_{0.0f};          // kg·units/s (VelocityChange is stored times the mass)
  Vec3 torque_{0.0f};           // kg·units²/s²
  Vec3 angularImpulse_{0.0f};   // kg·units²/s
  Vec3 angularAccel_{0.0f};     // rad/s², inertia ignored
  Vec3 angularDeltaV_{0.0f};    // rad/s, inertia ignored
  bool sleeping_ = false;
  int restSteps_ = 0;
  int slot_ = -1;                   // index in the world's body list, -1 when not registered
  // Set by a RailTrain: the train it belongs to (also once derailed) and how it moves now.
  enum class Binding : unsigned char { Free, Rails, Carried };
  RailTrain* train_ = nullptr;
  Binding binding_ = Binding::Free;
  Vec3 impactVelocity_{0.0f};       // on rails: velocity before an obstacle cut it this step
  std::vector<Collider*> colliders_;  // attached colliders, refreshed by the world
  Vec3 lastPosition_{0.0f};         // kinematic bodies: pose at the last step, for their velocity
  Quat lastRotation_{1, 0, 0, 0};
  bool hasLastPose_ = false;
};

}  // namespace rx
