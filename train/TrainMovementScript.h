#pragma once
// The train: once per frame, after every Update, it measures the speed, parks or releases the engine
// body with the level state, turns throttle, speed cap and brake into wheel torque, reports a stop
// inside a station zone, and it opens and closes the coach doors.
//
// Speed unit: m_fTrainSpeed is the integer part of |v|² / 5, v the velocity of wheel body 0 in units/s
// (a read-out of 80 is 20 units/s). Every limit, top speed and threshold of the game uses it.
//
// The player's train is found through Instance(); it is spawned before any other train, so it is the
// first in scene order. The computer's race train runs the same component with the computer's throttle
// and brake flag (see getSpeed, getBreak).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Light.h"
#include "state/RouteRecords.h"

namespace rx {

class MotionBlur;
class Rigidbody;
class TrainCollisionHandler;

class TrainMovementScript : public Behaviour {
 public:
  // ---- Template data ----
  // The engine's trigger handler: its station flag and DisableCollider serve station-stop detection.
  Ref<TrainCollisionHandler> _scrEngineColliderScript;
  // The engine body: parking constraints and the station drag are set on it; cameras follow it.
  Ref<Rigidbody> _EngineRigidBody;
  // The limit in force, in speed units; 60 from the first frame on.
  int m_iSpeedLimiterValue = 25;
  // Torque scale of this train (torque per wheel body at full throttle).
  int _iConstantForMoveVelocity = 0;
  // Top speed in speed units.
  float _fMaxSpeedOfTrain = 0.0f;
  // Given to every wheel body before its first frame (rad/s); caps the train's speed at
  // maxAngularVelocity × wheel radius.
  float maxAngularVelocity = 50.0f;
  // How far a door leaf moves sideways (local X) and along the coach (local Z) when it opens, and how
  // long one movement takes (seconds).
  float _fDoorOpenXVal = 0.0f;
  float _fDoorOpenZVal = 0.0f;
  float doorOpenTimer = 0.5f;

  // ---- Running values ----
  // The measured speed in speed units (a whole number).
  float m_fTrainSpeed = 0.0f;
  // The torque now given to each wheel; follows fTrainMaximumTorque smoothly.
  float _fTrainMoveVelocity = 0.0f;

  // ---- Template data: bodies, lights, doors ----
  // The driven wheel bodies; element 0 is also the speed probe.
  std::vector<Ref<Rigidbody>> _WheelRigidBodys;
  // Head and cab lights.
  std::vector<Ref<Light>> _TrainLights;
  // Where passengers appear at and walk to the doors, on each side.
  std::vector<Ref<GameObject>> _LeftSideDoorPoints;
  std::vector<Ref<GameObject>> _RightSideDoorPoints;
  // The four door leaves of each coach, in coach order.
  std::vector<Doors> _CompartmentDoors;
  // Bodies whose constraints are lifted when the train crashes in the race.
  std::vector<Ref<Rigidbody>> _rigidBodiesToRemoveConsrtrain;

  // ---- State ----
  // Set while the train is parked (the level is not being driven).
  bool ISKinematic = false;
  // The torque that _fTrainMoveVelocity is heading for.
  float fTrainMaximumTorque = 0.0f;
  // This frame's copy of the train's brake flag.
  bool ISBreak = false;
  // The smoothing rate last used for _fTrainMoveVelocity (per second).
  float dragSpeed = 0.001f;
  // This frame's speed cap, in speed units.
  float currentMaxSpeed = 0.0f;
  int selectedTrainID = 0;

  // The player's train: the first active one in scene order, looked up again once it is gone.
  static TrainMovementScript* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { _instance = {}; }

  // Throttle of this train: the computer's for a race train whose handler is marked AI, else the
  // player's. 0 … 1 normally, -1 while braking, 1 in the reverse run after a crash.
  float getSpeed() const;
  // Brake flag of this train, chosen the same way.
  bool getBreak() const;

  void Start() override;
  void LateUpdate() override;

  void SetLights(bool isVisible);
  // Sets the limit in force and shows it on the HUD.
  void ResetSpeedLimiterValues(int SpeedLimit);
  // Linear drag of the engine body: 100 while standing at a station, 0 to drive on.
  void RequestToRigiDrag(float dragAmount);
  // Race crash: lifts the constraints of _rigidBodiesToRemoveConsrtrain so the coaches can tumble.
  void OnCollisionDisableLimits();
  // Start the door movements (doorOpenTimer seconds) and return at once. The targets are relative to
  // where the leaves are now, so callers alternate open and close.
  void OpenDoor();
  void CloseDoor();

 private:
  void UpdateParking();
  void ApplyWheelTorque();
  void CheckStationStop();
  // The screen blur is on near the top speed (it fades in and out by itself).
  void UpdateMotionBlur();
  // Torque to add this frame so that the wheel gets `torque` for the length of the frame, whatever the
  // frame rate (the physics sums what frames add between two of its steps).
  static float FrameTorque(float torque);
  void MoveDoors(bool open);

  // The scene's screen blur, found at start (none headless or in scenes without one).
  Ref<MotionBlur> motionBlur_;

  static inline InstanceCache<TrainMovementScript> _instance;
};

}  // namespace rx
