// The level controller's tutorial: its steps, the message a trigger volume shows, the tutorial's
// camera-button steps and the end of the tutorial.
#include "level/GamePlayManager.h"

#include "level/GamePlayManagerHelpers.h"
#include "level/GameTimerHandler.h"
#include "level/InstructionHandler.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"

namespace rx {

using gameplay::Click;
using gameplay::SetState;

namespace {

// A trigger volume's tutorial message stops time this much later (s).
constexpr float kInstructionPauseDelay = 0.2f;

}  // namespace

void GamePlayManager::ChangeInstructionState(e_INSTRUCTION_STATE step) {
  GlobalVariables::mInsState = step;
  if (InstructionHandler* hand = InstructionHandler::Instance()) hand->ChangeInstructionState();
  IsInstructionAvlaiable = step != e_INSTRUCTION_STATE::NoInstruction;
}

void GamePlayManager::SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE step) {
  if (step == e_INSTRUCTION_STATE::ChangeDirection_Left || step == e_INSTRUCTION_STATE::ChangeDirection_Right) {
    GlobalVariables::mInsSubState = step;
    step = e_INSTRUCTION_STATE::ChangeDirection;
  }
  _ExitState = eGAME_STATE::Instruction;
  ChangeInstructionState(step);
  Invoke(&GamePlayManager::SetDelayOnPause, kInstructionPauseDelay);
}

void GamePlayManager::ContinueLevelAfterTutorial() {
  ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
  if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
  SetState(eGAME_STATE::GamePlay);
  isTutorialMode = false;
  IsInstructionAvlaiable = false;
  isTutorialCompletePopUpShow = false;
  PlayerPrefs::SetInt(ProgressKeys::kKivraTutorialDone, 1);
}

void GamePlayManager::OnInstructionOkButtonClick(e_INSTRUCTION_STATE step) {
  if (step == e_INSTRUCTION_STATE::NoInstruction) Time::SetTimeScale(1.0f);
  // Through ChangeInstructionState, so that leaving the tutorial also releases the controls it holds
  // back (IsInstructionAvlaiable).
  ChangeInstructionState(step);
}

void GamePlayManager::HandleCameraButton() {
  Click();
  if (IsInstructionAvlaiable) {
    if (GlobalVariables::mInsSubState == e_INSTRUCTION_STATE::CameraFreeHandMode) {
      GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraDriverMode;
      ChangeInstructionState(e_INSTRUCTION_STATE::CameraButton);
    } else {
      // The view step below then wraps round to the free-hand view.
      iCameraCurrentView = 3;
      GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
      ChangeInstructionState(e_INSTRUCTION_STATE::TimeForLevels);
    }
  }
  OnChangeCameraButtonClick();
}

}  // namespace rx
