/*
 * Turns what the train touches into level events. A trigger entry passes the engine check and then
 * the race handler check; what is left goes through EnterVolume to Dispatch when the volume
 * carries train properties, or to OnInstructionVolume when it does not. Exits take the same two
 * checks and end in ExitVolume. Station entry stores _cCollider and mb_IsStationTriggered, which
 * the movement script's stop check uses later and the exit clears. Solid contacts skip the engine
 * check and can end the level through lFailCall.
 */
#include "train/TrainCollisionHandler.h"

#include <string>

#include "camera/CameraChangerHandler.h"
#include "camera/TrainStaticCamera.h"
#include "level/GamePlayManager.h"
#include "level/InstructionTriggerScript.h"
#include "level/LevelEnabler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "state/EnumNames.h"
#include "state/GlobalVariables.h"
#include "state/SoundController.h"
#include "train/AIWayPointMovement.h"
#include "train/CarAIEnableOnTrigger.h"
#include "train/CharAIEnableOnTrigger.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/RaceTrainHandler.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainBreakScript.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalHandler.h"
#include "train/TrainStationTransform.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx {
namespace {

const char* BoolText(bool b) { return b ? "True" : "False"; }

// The race handler of a race train: on this handler's object or above it; null on a single-player
// train.
RaceTrainHandler* RaceHandlerAbove(const TrainCollisionHandler& handler) {
  return handler.GetComponentInParent<RaceTrainHandler>();
}

// Acts on box colliders only: a volume of another shape stays on after its event.
void DisableBoxCollider(Collider& volume) {
  if (BoxCollider* box = volume.GetComponent<BoxCollider>()) box->SetEnabled(false);
}

// Seconds the computer's train waits at a signal alert in the race.
constexpr float kAISignalStopSeconds = 10.0f;

}  // namespace

void TrainCollisionHandler::Start() {
  // The computer's race train never takes the player's place as the handler the level controller
  // fails the level and re-arms stations through.
  const RaceTrainHandler* race = RaceHandlerAbove(*this);
  if (!race || !race->computerDriven()) mee = this;
}

// ---- Trigger volumes -----------------------------------------------------------------------------

void TrainCollisionHandler::OnTriggerEnter(Collider& other) {
  // Tested before the race lookup, so coach colliders stay silent in a race as well.
  if (!IsEngine) return;
  if (RaceTrainHandler* race = RaceHandlerAbove(*this)) {
    // A race train's volumes are decided by its race handler, for that train alone.
    race->OnTrainTriggerEnter(*this, other);
    return;
  }
  EnterVolume(other);
}

void TrainCollisionHandler::EnterVolume(Collider& other) {
  // Stored before the null test, so an instruction volume leaves _TriggerScript null. ExitVolume
  // differs: it keeps the old value when the volume has no properties.
  _TriggerScript = other.GetComponent<TriggerPropertiesForTrain>();
  if (!_TriggerScript) {
    OnInstructionVolume(other);
    return;
  }
  Dispatch(other, *_TriggerScript);
}

// Maps the volume's trigger kind to the instruction step to show; StationStopTrigger, for example,
// gives the Break step. A kind without a step returns early, before the collider is switched off.
void TrainCollisionHandler::OnInstructionVolume(Collider& other) {
  auto* instruction = other.GetComponent<InstructionTriggerScript>();
  if (!instruction) return;
  e_INSTRUCTION_STATE step;
  switch (instruction->mTriggerState) {
    case e_INSTRUCTION_TRIGGER::SpeedTrigger:
      step = e_INSTRUCTION_STATE::SpeedLimit;
      // Only the speed kind records itself in the global; the other kinds leave its earlier value
      // standing.
      GlobalVariables::mInsTrigger = e_INSTRUCTION_TRIGGER::SpeedTrigger;
      break;
    case e_INSTRUCTION_TRIGGER::ChangeDirectionLeft_Trigger: step = e_INSTRUCTION_STATE::ChangeDirection_Left; break;
    case e_INSTRUCTION_TRIGGER::ChangeDirectionRight_Trigger: step = e_INSTRUCTION_STATE::ChangeDirection_Right; break;
    case e_INSTRUCTION_TRIGGER::HornTrigger: step = e_INSTRUCTION_STATE::Horn; break;
    case e_INSTRUCTION_TRIGGER::StationStopTrigger: step = e_INSTRUCTION_STATE::Break; break;
    case e_INSTRUCTION_TRIGGER::AITrainSignalTrigger: step = e_INSTRUCTION_STATE::Signals; break;
    default: return;  // no step: the volume stays on
  }
  // Switched off before the step is requested, and even when there is no level controller, so
  // backing over the volume does not ask for the same step again.
  other.SetEnabled(false);
  if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->SetInstructionVisibleOnTrigger(step);
}

// Runs the action for one volume kind. The level controller can be null, so each branch that needs
// it tests it first. Helper components are looked up on the volume's own object, and a missing one
// skips just that call: a car starter without its component still has its box switched off.
void TrainCollisionHandler::Dispatch(Collider& other, TriggerPropertiesForTrain& trigger) {
  GamePlayManager* gpm = GamePlayManager::Instance();
  GameObject* volume = other.gameObject();

  switch (trigger.mTriggerState) {
    case eTRIGGER_STATE::None:
      break;

    case eTRIGGER_STATE::SpeedLimiter:
      // Goes to the movement script and not straight to the level controller, because
      // ResetSpeedLimiterValues stores the limit on the train and passes it on to the controller.
      if (TrainMovementScript* train = TrainMovementScript::Instance()) train->ResetSpeedLimiterValues(trigger.SpeedLimit);
      break;

    case eTRIGGER_STATE::Horn:
      // Stays true while the engine is in the zone; ExitVolume sets it back to false.
      if (gpm) gpm->OnResetHornBool(true);
      break;

    case eTRIGGER_STATE::HornGateClose:
      if (auto* gates = volume->GetComponent<OnTriggerFunctionalities>()) gates->OnTriggered();
      break;

    case eTRIGGER_STATE::DirectionChangeEnable:
      // This only offers a direction. A volume marked as fake offers mFakeDirection and its real
      // mDirection is ignored.
      if (gpm) gpm->mDirectionToChange = trigger.mb_IsFakeDirectionAvalaiable ? trigger.mFakeDirection : trigger.mDirection;
      break;

    case eTRIGGER_STATE::StationStop:
      // Entry alone does not count as a stop. The pair set here waits for
      // TrainMovementScript::CheckStationStop, which needs a speed read-out of 0 and wheel 0 at no
      // more than 1 unit/s; it then clears the flag and, unless reversing, switches this collider
      // off through DisableCollider.
      _cCollider = &other;
      mb_IsStationTriggered = true;
      Debug::Log(std::string("isMultiPlayerMode?? ") + BoolText(GlobalVariables::isMultiPlayerMode));
      // A race train's stations are its race handler's (Dispatch never sees one); a train without
      // one reaching a station in race mode is the player's and wins.
      if (GlobalVariables::isMultiPlayerMode && gpm) gpm->LevelCompleteMultiplayer();
      break;

    case eTRIGGER_STATE::DirectionChangeDisable:
      if (!gpm) break;
      // Going forwards (1) the engine has passed the switch, so the offer is withdrawn. Going
      // backwards (-1) it meets this volume first and the real direction is offered, not the fake
      // one. Other values leave the offer as it is.
      if (LevelEnabler::TrainDirection == 1) {
        gpm->mDirectionToChange = eDIRECTION_TO_CHANGE::None;
      } else if (LevelEnabler::TrainDirection == -1) {
        // Backing over the switch again offers it again.
        gpm->mDirectionToChange = trigger.mDirection;
      }
      break;

    case eTRIGGER_STATE::AITrainStart:
      // The box is left on here, unlike the car and character starters below.
      if (auto* starter = volume->GetComponent<TrainAIEnableOnTrigger>()) starter->OnTriggerToEnableAIMovement();
      break;

    case eTRIGGER_STATE::AICarStart:
      if (auto* starter = volume->GetComponent<CarAIEnableOnTrigger>()) starter->OnTriggerToEnableAIMovement();
      DisableBoxCollider(other);
      break;

    case eTRIGGER_STATE::TrainSignalAlert:
      if (auto* signal = volume->GetComponent<TrainSignalHandler>()) signal->SetSignalToRed();
      // Switched off so one alert volume raises the signal once, however often the train crosses
      // it.
      DisableBoxCollider(other);
      Debug::Log("-- TrainSignalAlert--");
      // Called for every train; AiCheck itself sorts out which one has to wait.
      AiCheck(&trigger);
      break;

    case eTRIGGER_STATE::TrainSignalAlertExit:
      if (gpm) gpm->OnSignalBroke();
      break;

    case eTRIGGER_STATE::LeftTrainStationTrigger:
    case eTRIGGER_STATE::RightTrainStationTrigger:
      if (gpm) {
        // Without a TrainStationTransform the previous target stays, but the side flag below is
        // still updated.
        if (auto* station = volume->GetComponent<TrainStationTransform>()) gpm->_currentTraget = station->_stationTransform;
        gpm->mb_IsStationLeftSide = trigger.mTriggerState == eTRIGGER_STATE::LeftTrainStationTrigger;
      }
      break;

    case eTRIGGER_STATE::StaticCameraEntry:
      if (auto* view = volume->GetComponent<TrainStaticCamera>(); view && gpm) {
        gpm->OnStaticCameraEntry(view->cameraMode, view->_currentTransform);
      }
      break;

    case eTRIGGER_STATE::StaticCameraExit:
      if (gpm) gpm->OnStaticCameraExit();
      break;

    case eTRIGGER_STATE::TunnelStaticCameraEntry:
      if (gpm) gpm->OnTunnelEnterTrain(true);
      break;

    case eTRIGGER_STATE::TunnelStaticCameraExit:
      if (gpm) gpm->OnTunnelEnterTrain(false);
      break;

    case eTRIGGER_STATE::AICharacterStart:
      if (auto* starter = volume->GetComponent<CharAIEnableOnTrigger>()) starter->OnTriggerToEnableAICharsMovement();
      DisableBoxCollider(other);
      break;

    case eTRIGGER_STATE::MenuCameraChanger:
      Debug::Log("MenuCameraChanger");
      if (auto* changer = volume->GetComponent<CameraChangerHandler>()) changer->RequestToSwitchCamera(changer->_cameraIndex);
      break;

    case eTRIGGER_STATE::SnowEffectOn:
    case eTRIGGER_STATE::SnowEffectOff:
      // One branch serves both kinds: SnowEffectOn passes true and SnowEffectOff passes false. The
      // rain pair below works the same way.
      if (gpm && gpm->SnowEffect) gpm->SnowEffect->SetActive(trigger.mTriggerState == eTRIGGER_STATE::SnowEffectOn);
      break;

    case eTRIGGER_STATE::RainEffectOn:
    case eTRIGGER_STATE::RainEffectOff:
      if (gpm && gpm->RainEffect) gpm->RainEffect->SetActive(trigger.mTriggerState == eTRIGGER_STATE::RainEffectOn);
      break;

    case eTRIGGER_STATE::TrainSignalAlertMP:
    case eTRIGGER_STATE::TrainSignalAlertExitMP:
      break;  // the race handler's kinds
  }
}

void TrainCollisionHandler::OnTriggerExit(Collider& other) {
  if (!IsEngine) return;
  if (RaceTrainHandler* race = RaceHandlerAbove(*this)) {
    race->OnTrainTriggerExit(*this, other);
    return;
  }
  ExitVolume(other);
}

// Only station and horn volumes have work to do on exit; the other kinds just update
// _TriggerScript.
void TrainCollisionHandler::ExitVolume(Collider& other) {
  auto* trigger = other.GetComponent<TriggerPropertiesForTrain>();
  if (!trigger) return;
  _TriggerScript = trigger;

  switch (trigger->mTriggerState) {
    case eTRIGGER_STATE::StationStop:
      // A train that rolls through without stopping switches the station off behind it; the crash
      // recovery switches it on again when the train backs up.
      if (_cCollider.get() == &other) {
        // Reached only for the volume stored at entry. If the engine entered station B before
        // leaving station A, leaving A finds B in _cCollider, so A stays on and finalStopCol is
        // unchanged.
        other.SetEnabled(false);
        // Must be saved before _cCollider is cleared, since EnableCollider has no other way to
        // find this volume afterwards.
        finalStopCol = &other;
        Debug::Log("--finalStopCol: " + other.name());
        _cCollider = nullptr;
      }
      // Without this, a halt further along the track would still count as a station stop.
      mb_IsStationTriggered = false;
      break;

    case eTRIGGER_STATE::Horn:
      // Each horn zone counts once.
      if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->OnResetHornBool(false);
      // The whole object goes inactive, not just the collider, and EnableCollider does not bring
      // it back because it handles station volumes only.
      other.gameObject()->SetActive(false);
      break;

    default:
      break;
  }
}

// ---- Solid contacts ------------------------------------------------------------------------------

void TrainCollisionHandler::OnCollisionEnter(const Collision& collision) {
  if (RaceTrainHandler* race = RaceHandlerAbove(*this)) {
    // A race crash or the finish is decided once, by the race handler.
    race->OnTrainCollision(*this, collision);
    return;
  }
  // One crash can touch several of the train's colliders. The first contact moves the state to
  // LevelFailed, so later ones end here and do not repeat the sound, the effect or the failure.
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  if (!collision.gameObject || !collision.gameObject->CompareTag(_sObstacleTag)) return;

  if (SoundController* sound = SoundController::Instance()) sound->TrainCrash();
  // A collision can arrive without contact points; the effect then appears at this handler's own
  // position.
  CreateParticleOnCollision(collision.contacts.empty() ? transform()->position() : collision.contacts.front().point);
  // The level controller's failure handling runs inside this call, before the obstacle fields
  // below are set for this crash.
  lFailCall();

  Collider* obstacle = collision.collider;
  // The level has already failed at this point; without a collider there is just nothing to switch
  // off or remember.
  if (!obstacle) return;
  obstacle->SetEnabled(false);
  disabledCollider = obstacle;
  Debug::Log("--ObstacleName: " + obstacle->name());
  // A computer train on the neighbouring track: the crash recovery sends it back to its start.
  Transform* parent = obstacle->transform()->parent();
  // Only the direct parent is searched, so the computer train's collider must sit one level below
  // its AIWayPointMovement. Anything deeper is treated as an ordinary obstacle.
  if (parent && parent->gameObject()->GetComponent<AIWayPointMovement>()) {
    Debug::Log("--Hits with Ai Train--");
    AiMovingTrainCollider = obstacle;
  }
}

// The state changes first, so OnLevelFailed already sees LevelFailed, and it changes even when
// there is no level controller.
void TrainCollisionHandler::lFailCall() {
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->OnLevelFailed();
}

// Keeps the reference in _cCollider, so EnableCollider can switch the same volume on again. Does
// nothing when no station is stored.
void TrainCollisionHandler::DisableCollider() {
  if (Collider* c = _cCollider) c->SetEnabled(false);
}

void TrainCollisionHandler::EnableCollider() {
  if (Collider* c = _cCollider) c->SetEnabled(true);
  Debug::Log("++EnableCollider: ");
  // Static, so any handler can re-arm the station left last, including one whose own _cCollider is
  // null.
  if (Collider* last = finalStopCol) {
    Debug::Log("++_cColliderToEnable: " + last->name());
    last->SetEnabled(true);
  }
}

void TrainCollisionHandler::CreateParticleOnCollision(const Vec3& position) {
  if (!_Particle) return;
  // Placed at the world position first and parented afterwards, so the effect starts at the
  // contact and then moves with the train.
  GameObject* effect = Instantiate(_Particle, position);
  if (effect) effect->transform()->SetParent(transform(), true);
}

// ---- Race hooks ----------------------------------------------------------------------------------

void TrainCollisionHandler::AiCheck(TriggerPropertiesForTrain* trigger) {
  // Only the computer's own train stops the computer: the player's race train reaching a signal alert
  // first leaves the computer's throttle alone.
  const RaceTrainHandler* race = RaceHandlerAbove(*this);
  if (!trigger || !race || !race->computerDriven()) return;
  Debug::Log("--Ai check.." + ToString(trigger->mTriggerState) + " isMulti??" + transform()->root()->gameObject()->name);
  if (TrainBreakScript* brake = TrainBreakScript::Instance()) brake->UseAIBreak();
  Debug::Log("--SignalTime:: " + std::to_string(static_cast<int>(kAISignalStopSeconds)));
  // Returns at once. The brake applied above stays on until ApplySpeetoAI runs 10 seconds later.
  Invoke(&TrainCollisionHandler::ApplySpeetoAI, kAISignalStopSeconds);
}

// Second half of AiCheck. The brake is released before the throttle is restored, because the
// movement script ignores the throttle while its brake flag is set.
void TrainCollisionHandler::ApplySpeetoAI() {
  if (TrainBreakScript* brake = TrainBreakScript::Instance()) brake->PostAIBreak();
  // The computer's throttle goes back to its intelligence level.
  if (RaceTrainHandler* race = RaceHandlerAbove(*this)) race->OnComputerSignalStopOver();
  Debug::Log("-- Apply speed now::");
}

}  // namespace rx
