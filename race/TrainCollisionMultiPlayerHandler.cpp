#include "race/TrainCollisionMultiPlayerHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/GamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "race/TrainMultiPlayerManager.h"
#include "state/GlobalVariables.h"
#include "train/CarAIEnableOnTrigger.h"
#include "train/OnTriggerFunctionalities.h"
#include "train/TrainAIEnableOnTrigger.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalHandler.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx {
namespace {

void DisableBoxCollider(Collider& volume) {
  if (BoxCollider* box = volume.GetComponent<BoxCollider>()) box->SetEnabled(false);
}

// The race handlers act from the moment the computer's train exists.
bool RaceRunning() {
  TrainMultiPlayerManager* race = TrainMultiPlayerManager::Instance();
  return race && race->isAIEnabled;
}

}  // namespace

TrainCollisionMultiPlayerHandler* TrainCollisionMultiPlayerHandler::Instance() { return _instance.Get(); }

void TrainCollisionMultiPlayerHandler::Awake() {
  if (!_trainMovementScript) _trainMovementScript = GetComponent<TrainMovementScript>();
}

// ---- Trigger volumes -----------------------------------------------------------------------------

void TrainCollisionMultiPlayerHandler::OnTrainTriggerEnter(TrainCollisionHandler& from, Collider& other) {
  if (!IsEngine || !RaceRunning()) return;
  auto* trigger = other.GetComponent<TriggerPropertiesForTrain>();
  if (!trigger) {
    // Tutorial volumes speak to the player.
    if (!isAI) from.EnterVolume(other);
    return;
  }
  _TriggerScript = trigger;
  EnterVolume(from, other, *trigger);
}

void TrainCollisionMultiPlayerHandler::EnterVolume(TrainCollisionHandler& from, Collider& other,
                                                  TriggerPropertiesForTrain& trigger) {
  GamePlayManager* gpm = GamePlayManager::Instance();
  GameObject* volume = other.gameObject();
  switch (trigger.mTriggerState) {
    case eTRIGGER_STATE::SpeedLimiter:
      SetOwnSpeedLimit(trigger.SpeedLimit);
      return;

    case eTRIGGER_STATE::DirectionChangeEnable:
      Debug::Log(gameObject()->name + " : this");
      if (isAI) {
        TakeOwnJunction(other);
      } else if (gpm) {
        gpm->mDirectionToChange = trigger.mb_IsFakeDirectionAvalaiable ? trigger.mFakeDirection : trigger.mDirection;
      }
      return;

    case eTRIGGER_STATE::StationStop:
      _cCollider = &other;
      mb_IsStationTriggered = true;
      // Decided by the train that arrived: the player's first arrival wins the race, the computer's
      // loses it for the player.
      DecideRace(!isAI);
      return;

    case eTRIGGER_STATE::AITrainStart:
      if (auto* starter = volume->GetComponent<TrainAIEnableOnTrigger>()) starter->OnTriggerToEnableAIMovement();
      return;

    case eTRIGGER_STATE::AICarStart:
      if (auto* cars = volume->GetComponent<CarAIEnableOnTrigger>()) cars->OnTriggerToEnableAIMovement();
      DisableBoxCollider(other);
      return;

    case eTRIGGER_STATE::TrainSignalAlert:
      if (auto* signal = volume->GetComponent<TrainSignalHandler>()) signal->SetSignalToRed();
      DisableBoxCollider(other);
      // The computer stops at its own line's alerts (the player's are the player's to obey).
      if (isAI) from.AiCheck(&trigger);
      return;

    case eTRIGGER_STATE::LeftTrainStationTrigger:
    case eTRIGGER_STATE::RightTrainStationTrigger:
      if (!isAI && gpm) gpm->mb_IsStationLeftSide = trigger.mTriggerState == eTRIGGER_STATE::LeftTrainStationTrigger;
      return;

    case eTRIGGER_STATE::AICharacterStart:
    case eTRIGGER_STATE::MenuCameraChanger:
    case eTRIGGER_STATE::SnowEffectOn:
    case eTRIGGER_STATE::SnowEffectOff:
    case eTRIGGER_STATE::RainEffectOn:
    case eTRIGGER_STATE::RainEffectOff:
      return;

    case eTRIGGER_STATE::TrainSignalAlertMP:
      Debug::Log("-- TrainSignalAlertMP" + gameObject()->name);
      EnterRaceSignal(other);
      return;

    case eTRIGGER_STATE::TrainSignalAlertExitMP:
      if (gpm) gpm->OnSignalBrokeMP();
      // Running a red race signal loses the race for that train's side.
      DecideRace(isAI);
      return;

    case eTRIGGER_STATE::HornGateClose:
      // The gates are the crossing's own: whichever train comes first lowers them.
      if (auto* gates = volume->GetComponent<OnTriggerFunctionalities>()) gates->OnTriggered();
      return;

    case eTRIGGER_STATE::None:
    case eTRIGGER_STATE::Horn:
    case eTRIGGER_STATE::DirectionChangeDisable:
    case eTRIGGER_STATE::TrainSignalAlertExit:
    case eTRIGGER_STATE::StaticCameraEntry:
    case eTRIGGER_STATE::StaticCameraExit:
    case eTRIGGER_STATE::TunnelStaticCameraEntry:
    case eTRIGGER_STATE::TunnelStaticCameraExit:
      // The player's horn zone, offer, XP and camera: as in a numbered level, for the player's train.
      if (!isAI) from.EnterVolume(other);
      return;
  }
}

void TrainCollisionMultiPlayerHandler::SetOwnSpeedLimit(int limit) {
  TrainMovementScript* train = _trainMovementScript;
  if (!train) return;
  if (isAI) {
    // The computer keeps its limit to itself: the read-out on the screen is the player's.
    train->m_iSpeedLimiterValue = limit;
  } else {
    train->ResetSpeedLimiterValues(limit);
  }
}

void TrainCollisionMultiPlayerHandler::EnterRaceSignal(Collider& other) {
  auto* signal = other.gameObject()->GetComponent<TrainSignalHandler>();
  if (!signal) return;
  if (signal->mCurrentSignal != e_TRAIN_SIGNAL::Red) {
    // The first train here: red for the signal's time.
    StartCoroutine(RaceSignalRed(signal, &other, signal->multiplayerSignalTime));
  }
  // The computer obeys a red race signal, whoever turned it red.
  if (isAI && !waitingForGreen_) StartCoroutine(WaitForGreen(signal));
}

Routine TrainCollisionMultiPlayerHandler::RaceSignalRed(Ref<TrainSignalHandler> signal, Ref<Collider> alert,
                                                        float seconds) {
  if (TrainSignalHandler* s = signal) s->SetSignalToRed();
  co_await WaitForSeconds{seconds};
  // Green: the exit volume goes off (SetSignalToGreen), and so does the alert, for good.
  if (TrainSignalHandler* s = signal) s->SetSignalToGreen();
  if (Collider* a = alert) DisableBoxCollider(*a);
}

float TrainCollisionMultiPlayerHandler::DistanceToSignal(const TrainSignalHandler& signal) const {
  const Collider* exit = signal._trainAlertExitCollider;
  TrainMovementScript* train = _trainMovementScript;
  const Rigidbody* engine = train ? train->_EngineRigidBody.get() : nullptr;
  if (!exit || !engine) return 0.0f;
  // Along the engine's heading, from its nose to the near side of the exit volume.
  const Transform* nose = engine->transform();
  float reach = 0.0f;
  if (const auto* box = engine->GetComponent<BoxCollider>()) reach = box->center.z + box->size.z * 0.5f;
  float depth = 0.0f;
  if (const auto* box = dynamic_cast<const BoxCollider*>(exit)) depth = box->size.z * 0.5f;
  return glm::dot(exit->transform()->position() - nose->position(), nose->forward()) - reach - depth;
}

Routine TrainCollisionMultiPlayerHandler::WaitForGreen(Ref<TrainSignalHandler> signal) {
  waitingForGreen_ = true;
  bool braking = false;
  while (signal.get() && signal->mCurrentSignal == e_TRAIN_SIGNAL::Red &&
         GlobalVariables::mGameState == eGAME_STATE::GamePlay) {
    // Like a driver who sees the red: on at speed while there is room, then the brake, to stand just
    // short of the signal.
    if (!braking) {
      const TrainMovementScript* train = _trainMovementScript;
      const float v = train ? std::sqrt(std::max(0.0f, train->m_fTrainSpeed) * 5.0f) : 0.0f;
      const float room = DistanceToSignal(*signal) - kSignalStopMargin - v * kSignalReactionSeconds;
      if (room <= v * v / (2.0f * kSignalBrakeDeceleration)) {
        braking = true;
        if (TrainBreakScript* brake = TrainBreakScript::Instance()) brake->UseAIBreak();
      }
    }
    co_await NextFrame{};
  }
  waitingForGreen_ = false;
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) co_return;
  if (braking) {
    if (TrainBreakScript* brake = TrainBreakScript::Instance()) brake->PostAIBreak();
  }
  OnComputerSignalStopOver();
}

void TrainCollisionMultiPlayerHandler::TakeOwnJunction(Collider& other) {
  TrainMultiPlayerManager* race = TrainMultiPlayerManager::Instance();
  if (!race) return;
  const int draw = Random::Range(0, 99);
  const bool misses = race->inteligenceLevel <= kMissingLevel && draw < kMissChance;
  Debug::Log("--AI junction draw::" + std::to_string(draw) + (misses ? " missed" : " taken"));
  if (!misses) race->ThrowOpponentSwitch(other.gameObject());
}

void TrainCollisionMultiPlayerHandler::OnComputerSignalStopOver() {
  if (TrainMultiPlayerManager* race = TrainMultiPlayerManager::Instance()) race->ApplySpeedToAI();
}

void TrainCollisionMultiPlayerHandler::OnTrainTriggerExit(TrainCollisionHandler& from, Collider& other) {
  if (!IsEngine) return;
  auto* trigger = other.GetComponent<TriggerPropertiesForTrain>();
  if (!trigger) return;
  _TriggerScript = trigger;
  switch (trigger->mTriggerState) {
    case eTRIGGER_STATE::StationStop:
      if (_cCollider.get() == &other) {
        other.SetEnabled(false);
        _cCollider = nullptr;
      }
      mb_IsStationTriggered = false;
      break;
    case eTRIGGER_STATE::Horn:
      // The player's horn zone closes behind the player's train only.
      if (!isAI) from.ExitVolume(other);
      break;
    default:
      break;
  }
}

void TrainCollisionMultiPlayerHandler::DisableCollider() {
  if (Collider* c = _cCollider) c->SetEnabled(false);
}

// ---- Solid contacts ------------------------------------------------------------------------------

void TrainCollisionMultiPlayerHandler::OnTrainCollision(TrainCollisionHandler& /*from*/, const Collision& collision) {
  if (!RaceRunning() || GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  GameObject* other = collision.gameObject;
  if (!other || other->tag.empty() || other->tag == "Untagged") return;
  const Vec3 contact = collision.contacts.empty() ? transform()->position() : collision.contacts.front().point;

  if (other->CompareTag("Obstacle")) {
    if (TrainMovementScript* train = _trainMovementScript) train->OnCollisionDisableLimits();
    CreateParticleOnCollision(contact);
    // The crash view looks at the place of the crash.
    GameObject* view = GameObject::Create("LevelFailedCameraView");
    view->transform()->SetPosition(contact);
    view->transform()->SetParent(transform(), true);
    Debug::Log(std::string("--Race crash: ") + (isAI ? "AIPlayer" : "Player") + " into " + other->name);
    DecideRace(isAI);
  } else if (other->CompareTag("RaceWin")) {
    if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->IsGameResult = true;
    Debug::Log(std::string("--RaceWin: ") + (isAI ? "AIPlayer" : "Player"));
    DecideRace(!isAI);
  }
}

void TrainCollisionMultiPlayerHandler::CreateParticleOnCollision(const Vec3& position) {
  if (!_Particle) return;
  GameObject* effect = Instantiate(_Particle, position);
  if (effect) effect->transform()->SetParent(transform(), true);
}

void TrainCollisionMultiPlayerHandler::DecideRace(bool playerWins) {
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay) return;
  GamePlayManager* gpm = GamePlayManager::Instance();
  Debug::Log(std::string("--Race result: ") + (playerWins ? "won" : "lost"));
  if (playerWins) {
    if (gpm) gpm->LevelCompleteMultiplayer();
  } else {
    // As a final failure: the state first, then the level controller's failure handling.
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    if (gpm) gpm->OnLevelFailed();
  }
}

}  // namespace rx
