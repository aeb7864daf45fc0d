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
  // The computer's race train takes the player's value too: the player's train is found first.
  TrainMovementScript* train = TrainMovementScript::Instance();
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
  // A race train (either kind of race handler on its root) follows the computer's brake.
  if (transform()->root()->gameObject()->GetComponent<RaceTrainHandler>()) return gpm->mb_IsAIBreak;
  return gpm->mb_IsBreak;
}

}  // namespace rx
