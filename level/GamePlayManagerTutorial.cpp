// The level controller's tutorial: its steps, the message a trigger volume shows, the tutorial's
// camera-button steps and the end of the tutorial.
#include "level/GamePlayManager.h"

#include "frontend/ButtonAnims.h"
#include "level/GamePlayManagerHelpers.h"
#include "level/GameTimerHandler.h"
#include "level/InstructionHandler.h"
#include "platform/core/GameObject.h"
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
  // A message stops time for driving only. Passed while the level is elsewhere (the pause coming in,
  // the exit pop-up, a station, a crash) or under the tutorial-complete panel, it waits: stopping time
  // there would leave a pop-up whose controls answer in no state.
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || isTutorialCompletePopUpShow) {
    waitingMessage_ = step;
    return;
  }
  waitingMessage_ = e_INSTRUCTION_STATE::NoInstruction;
  // A message that replaces one still to stop time keeps the step shown before the first.
  if (!instructionStopPending()) stepBeforeMessage_ = GlobalVariables::mInsState;
  messageStep_ = step;
  if (step == e_INSTRUCTION_STATE::ChangeDirection_Left || step == e_INSTRUCTION_STATE::ChangeDirection_Right) {
    GlobalVariables::mInsSubState = step;
    step = e_INSTRUCTION_STATE::ChangeDirection;
  }
  _ExitState = eGAME_STATE::Instruction;
  ChangeInstructionState(step);
  ScheduleStop({eGAME_STATE::GamePlay, eGAME_STATE::Instruction}, kInstructionPauseDelay);
}

bool GamePlayManager::instructionStopPending() const {
  return delayedStop_ && delayedStop_->enters == eGAME_STATE::Instruction;
}

void GamePlayManager::PutMessageAside() {
  waitingMessage_ = messageStep_;
  ChangeInstructionState(stepBeforeMessage_);
}

void GamePlayManager::ShowWaitingMessage() {
  if (waitingMessage_ == e_INSTRUCTION_STATE::NoInstruction) return;
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || isTutorialCompletePopUpShow || delayedStop_) return;
  SetInstructionVisibleOnTrigger(waitingMessage_);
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

void GamePlayManager::ShowTutorialCompletePanel() {
  if (NewTutorialUI) SetToVisibleLayer(NewTutorialUI->transform());
  if (_TutorialComplete) _TutorialComplete->CallAllAnims();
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
