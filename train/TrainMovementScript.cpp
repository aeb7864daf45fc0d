#include "train/TrainMovementScript.h"

#include "level/GamePlayManager.h"
#include "level/LevelEnabler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MotionBlur.h"
#include "platform/tween/Tween.h"
#include "state/GlobalVariables.h"
#include "train/RaceTrainHandler.h"
#include "train/TrainCollisionHandler.h"

namespace rx {
namespace {

// Forward smoothing rates of the drive torque (per second): below (top − 50) and from there up.
constexpr float kForwardRateLow = 0.005f;
constexpr float kForwardRateHigh = 0.007f;
constexpr int kHighRateMargin = 50;
// Reverse smoothing rates: while the reverse torque still stops a forward-rolling train, and once the
// train has come to rest backwards.
constexpr float kReverseRateStopping = 5.0f;
constexpr float kReverseRateDone = 10.0f;
// Once reversing has started from rest it is held below this speed (a shunting move).
constexpr float kReverseDoneSpeedCap = 5.0f;
// The motion blur comes on this far below the top speed.
constexpr float kMotionBlurMargin = 10.0f;
// Wheel 0 must move at most this fast (units/s) for a stop to count.
constexpr float kStationStopVelocity = 1.0f;

const char* BoolText(bool b) { return b ? "True" : "False"; }

bool IsRunningState(eGAME_STATE s) {
  return s == eGAME_STATE::GamePlay || s == eGAME_STATE::Pause || s == eGAME_STATE::Instruction;
}

bool IsParkingState(eGAME_STATE s) {
  switch (s) {
    case eGAME_STATE::InitialDelay:
    case eGAME_STATE::Station:
    case eGAME_STATE::LevelComplete:
    case eGAME_STATE::LevelFailed:
    case eGAME_STATE::Rate:
    case eGAME_STATE::ExitPopUp:
      return true;
    default:
      return false;
  }
}

// True for the computer's race train: its own object carries a race handler marked as the computer's.
bool IsComputerTrain(const TrainMovementScript& train) {
  const auto* race = train.GetComponent<RaceTrainHandler>();
  return race && race->computerDriven();
}

}  // namespace

TrainMovementScript* TrainMovementScript::Instance() { return _instance.Get(); }

float TrainMovementScript::getSpeed() const {
  GamePlayManager* gpm = GamePlayManager::Instance();
  if (!gpm) return 0.0f;
  return IsComputerTrain(*this) ? gpm->f_DiffInSpeed_AI : gpm->f_DiffInSpeed;
}

bool TrainMovementScript::getBreak() const {
  GamePlayManager* gpm = GamePlayManager::Instance();
  if (!gpm) return false;
  return IsComputerTrain(*this) ? gpm->mb_IsAIBreak : gpm->mb_IsBreak;
}

void TrainMovementScript::Start() {
  // The screen and its read-outs are the player's: the computer's race train neither blurs the
  // screen nor shows its limit.
  const bool computer = IsComputerTrain(*this);
  if (!computer) motionBlur_ = FindObjectOfType<MotionBlur>();
  selectedTrainID = GlobalVariables::i_CurrentTrainSelected;
  SetLights(false);
  if (computer) {
    m_iSpeedLimiterValue = 60;
  } else {
    ResetSpeedLimiterValues(60);
  }
}

void TrainMovementScript::LateUpdate() {
  UpdateParking();

  if (GlobalVariables::mGameState == eGAME_STATE::InitialDelay) {
    for (Rigidbody* wheel : _WheelRigidBodys) {
      _fTrainMoveVelocity = 0.0f;
      if (wheel) wheel->AddRelativeTorque(Vec3(0.0f));
    }
    return;
  }

  if (_WheelRigidBodys.empty() || !_WheelRigidBodys[0]) return;
  const Vec3 v = _WheelRigidBodys[0]->velocity;
  m_fTrainSpeed = static_cast<float>(static_cast<int>(glm::dot(v, v) / 5.0f));

  UpdateMotionBlur();
  ApplyWheelTorque();
  CheckStationStop();
}

void TrainMovementScript::UpdateParking() {
  const eGAME_STATE state = GlobalVariables::mGameState;
  if (ISKinematic && IsRunningState(state)) {
    ISKinematic = false;
    if (_EngineRigidBody) _EngineRigidBody->constraints = RigidbodyConstraints::FreezePositionY;
  } else if (!ISKinematic && IsParkingState(state)) {
    ISKinematic = true;
    if (_EngineRigidBody) _EngineRigidBody->constraints = RigidbodyConstraints::None;
  }
}

void TrainMovementScript::UpdateMotionBlur() {
  if (MotionBlur* blur = motionBlur_) {
    const bool on = m_fTrainSpeed > _fMaxSpeedOfTrain - kMotionBlurMargin;
    if (blur->enabled() != on) blur->SetEnabled(on);
  }
}

float TrainMovementScript::FrameTorque(float torque) {
  const float step = Time::fixedDeltaTime();
  return step > 0.0f ? torque * Time::deltaTime() / step : torque;
}

void TrainMovementScript::ApplyWheelTorque() {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;

  const float throttle = getSpeed();
  currentMaxSpeed = Mathf::Clamp(_fMaxSpeedOfTrain * throttle, 0.0f, _fMaxSpeedOfTrain);
  ISBreak = getBreak();
  const float dt = Time::deltaTime();
  const int direction = LevelEnabler::TrainDirection;

  // The smoothing runs once per wheel, as each wheel takes its torque in turn.
  for (Rigidbody* wheel : _WheelRigidBodys) {
    if (!wheel) continue;
    if (ISBreak) {
      // The brake pushes every wheel gently backwards, whatever the direction of travel, and throws
      // away the built-up torque, so the train pulls away gently after every brake.
      _fTrainMoveVelocity = -1.0f;
      wheel->AddRelativeTorque(Vec3(FrameTorque(-1.0f), 0.0f, 0.0f));
      continue;
    }
    if (direction == 1) {
      fTrainMaximumTorque = throttle * static_cast<float>(_iConstantForMoveVelocity);
      const int highFrom = static_cast<int>(_fMaxSpeedOfTrain) - kHighRateMargin;
      dragSpeed = m_fTrainSpeed < static_cast<float>(highFrom) ? kForwardRateLow : kForwardRateHigh;
      _fTrainMoveVelocity = Mathf::Lerp(_fTrainMoveVelocity, fTrainMaximumTorque, dt * dragSpeed);
      if (m_fTrainSpeed < currentMaxSpeed) {
        wheel->AddRelativeTorque(Vec3(FrameTorque(_fTrainMoveVelocity * static_cast<float>(direction)), 0.0f, 0.0f));
      }
    } else if (direction == -1) {
      fTrainMaximumTorque = throttle * (static_cast<float>(_iConstantForMoveVelocity) * 0.5f);
      if (m_fTrainSpeed > 1.0f && !LevelEnabler::ReverseDone) {
        dragSpeed = kReverseRateStopping;
      } else if (LevelEnabler::ReverseDone) {
        dragSpeed = kReverseRateDone;
      }
      _fTrainMoveVelocity = Mathf::Lerp(_fTrainMoveVelocity, fTrainMaximumTorque, dragSpeed * dt);
      const bool beforeRest = m_fTrainSpeed < currentMaxSpeed && !LevelEnabler::ReverseDone;
      const bool shunting = m_fTrainSpeed < kReverseDoneSpeedCap && LevelEnabler::ReverseDone;
      if (beforeRest || shunting) {
        wheel->AddRelativeTorque(Vec3(FrameTorque(_fTrainMoveVelocity * static_cast<float>(direction)), 0.0f, 0.0f));
      }
    }
  }
}

void TrainMovementScript::CheckStationStop() {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || m_fTrainSpeed > 0.0f) return;
  TrainCollisionHandler* handler = _scrEngineColliderScript.get();
  if (!handler || !handler->mb_IsStationTriggered) return;
  if (glm::length(_WheelRigidBodys[0]->velocity) > kStationStopVelocity) return;

  handler->mb_IsStationTriggered = false;
  GamePlayManager* gpm = GamePlayManager::Instance();
  const bool isReverse = gpm && gpm->isReverse;
  if (GlobalVariables::isEndlessMode) {
    if (gpm) gpm->OnStationStopEndless();
  } else {
    Debug::Log(std::string("--OnStationStop.. isReverse") + BoolText(isReverse));
    if (gpm && !isReverse) gpm->OnStationStopLevelBase();
  }
  // The same station volume must not stop the train again.
  if (!isReverse) handler->DisableCollider();
}

void TrainMovementScript::SetLights(bool isVisible) {
  for (Light* light : _TrainLights) {
    if (light) light->SetEnabled(isVisible);
  }
}

void TrainMovementScript::ResetSpeedLimiterValues(int SpeedLimit) {
  m_iSpeedLimiterValue = SpeedLimit;
  if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->SetSpeedLimit(SpeedLimit);
}

void TrainMovementScript::RequestToRigiDrag(float dragAmount) {
  if (_EngineRigidBody) _EngineRigidBody->drag = dragAmount;
}

void TrainMovementScript::OnCollisionDisableLimits() {
  for (Rigidbody* body : _rigidBodiesToRemoveConsrtrain) {
    if (body) body->constraints = RigidbodyConstraints::None;
  }
}

void TrainMovementScript::OpenDoor() { MoveDoors(true); }

void TrainMovementScript::CloseDoor() { MoveDoors(false); }

void TrainMovementScript::MoveDoors(bool open) {
  // An opening leaf steps outwards (left leaves to local -X, right to +X) and slides away from the
  // middle of its door (front leaves to +Z, back leaves to -Z); closing is the exact reverse.
  const float s = open ? 1.0f : -1.0f;
  const float x = _fDoorOpenXVal * s;
  const float z = _fDoorOpenZVal * s;
  auto move = [this](GameObject* leaf, float dx, float dz) {
    if (!leaf) return;
    const Vec3 from = leaf->transform()->localPosition();
    Tween::MoveTo(leaf, Vec3(from.x + dx, from.y, from.z + dz), doorOpenTimer).Ease(Ease::Linear).Local();
  };
  for (const Doors& coach : _CompartmentDoors) {
    move(coach._DoorLF, -x, z);
    move(coach._DoorLB, -x, -z);
    move(coach._DoorRF, x, z);
    move(coach._DoorRB, x, -z);
  }
}

}  // namespace rx
