#include "train/TrainWheelsScript.h"

#include "level/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "state/GlobalVariables.h"
#include "train/RaceTrainHandler.h"
#include "train/TrainMovementScript.h"

namespace rx {

void TrainWheelsScript::Start() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body) return;
  // The wheel's own train's value (a race puts two trains in one scene); the player's train when the
  // wheel belongs to none.
  TrainMovementScript* train = GetComponentInParent<TrainMovementScript>();
  if (!train) train = TrainMovementScript::Instance();
  body->maxAngularVelocity = train ? train->maxAngularVelocity : kDefaultMaxAngularVelocity;
}

void TrainWheelsScript::Update() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!body) return;
  GamePlayManager* gpm = GamePlayManager::Instance();
  if (!gpm) {
    body->drag = kMenuDrag;
    return;
  }
  switch (GlobalVariables::mGameState) {
    case eGAME_STATE::InitialDelay:
    case eGAME_STATE::Station:
    case eGAME_STATE::LevelComplete:
    case eGAME_STATE::LevelFailed:
      body->drag = kParkedDrag;
      return;
    default:
      break;
  }
  // A held brake bites harder the longer it is held; every release starts it from 0 again.
  body->drag = BrakeFlag() ? Mathf::Lerp(body->drag, kBrakeDrag, Time::deltaTime() * f_DragSpeed) : 0.0f;
}

bool TrainWheelsScript::BrakeFlag() const {
  GamePlayManager* gpm = GamePlayManager::Instance();
  if (!gpm) return false;
  // Each train follows its own driver's brake: the computer's race train the computer's flag, every
  // other train (the player's, race train or not) the player's.
  const auto* race = transform()->root()->gameObject()->GetComponent<RaceTrainHandler>();
  return race && race->computerDriven() ? gpm->mb_IsAIBreak : gpm->mb_IsBreak;
}

}  // namespace rx
