#include "level/LevelEnabler.h"

#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "state/GlobalVariables.h"
#include "state/SoundController.h"

namespace rx {

namespace {

void Click() {
  if (SoundController* s = SoundController::Instance()) s->OnButtonClick();
}

}  // namespace

void LevelEnabler::Awake() {
  mee = this;
  TrainDirection = 1;
  ReverseDone = false;
}

void LevelEnabler::Start() { GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay; }

void LevelEnabler::OnButtonClick(const std::string& name) {
  GamePlayManager* level = GamePlayManager::Instance();
  if (!level) return;
  const bool noTutorial = !level->IsInstructionAvlaiable;
  const e_INSTRUCTION_STATE step = GlobalVariables::mInsState;
  switch (GlobalVariables::mGameState) {
    case eGAME_STATE::GamePlay:
      if (level->isTutorialCompletePopUpShow) {
        // Only the tutorial-complete panel's own button works while it is shown.
        if (name != "tutorialContinue") break;
        if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
        if (GameObject* panel = level->NewTutorialUI) panel->SetActive(false);
        Click();
        level->ContinueLevelAfterTutorial();
      } else if (name == "CameraButton" && (noTutorial || step == e_INSTRUCTION_STATE::CameraButton)) {
        level->HandleCameraButton();
      } else if (name == "Horn" && (noTutorial || step == e_INSTRUCTION_STATE::Horn)) {
        level->OnHornClick();
      } else if (name == "InsOkButton") {
        Click();
        switch (step) {
          case e_INSTRUCTION_STATE::TimeForLevels: level->ChangeInstructionState(e_INSTRUCTION_STATE::SpeedLimit); break;
          case e_INSTRUCTION_STATE::SpeedLimit: level->ChangeInstructionState(e_INSTRUCTION_STATE::Speed); break;
          case e_INSTRUCTION_STATE::Speed: level->ChangeInstructionState(e_INSTRUCTION_STATE::XpPoints); break;
          case e_INSTRUCTION_STATE::XpPoints: level->ChangeInstructionState(e_INSTRUCTION_STATE::Accelration); break;
          default: break;
        }
      } else if (name == "PauseButton" && noTutorial) {
        level->OnPauseClick();
        Click();
      }
      break;
    case eGAME_STATE::LevelComplete:
      if (name == "NextLevel" || name == "Retry" || name == "Home") {
        Debug::Log("Level Enabler");
        if (name == "NextLevel") {
          level->OnNextLevelClick();
        } else if (name == "Retry") {
          level->OnRetryClick();
        } else {
          level->OnHomeClick();
        }
        Click();
      } else if (name == "MoreGames") {
        Debug::Log("Level Enabler");
        Click();
      } else if (name == "Share") {
        Debug::Log("Level Enabler");
        Debug::Log("share clicked ");
        Click();
        level->OnShareButtonInPopUpClick();
      }
      break;
    case eGAME_STATE::LevelFailed:
      if (name == "Retry") {
        Click();
        level->OnRetryClick();
      } else if (name == "Home") {
        level->OnHomeClick();
        Click();
      } else if (name == "MoreGames") {
        Click();
      }
      break;
    case eGAME_STATE::Pause:
      if (name == "Resume") {
        Click();
        level->ClosePausePopUp();
      } else if (name == "Retry") {
        Click();
        level->OnRetryClick();
      } else if (name == "Sound") {
        Click();
        if (SoundController* s = SoundController::Instance()) s->ChangeSoundState();
        level->CheckSoundImage();
      } else if (name == "Home") {
        Click();
        level->OnHomeClick();
      } else if (name == "MoreGames") {
        Click();
      }
      break;
    case eGAME_STATE::Instruction:
      if (name == "InsOkButton" || name == "Halt") {
        Debug::Log("Instruction");
        Click();
        Time::SetTimeScale(1.0f);
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
        level->ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
      }
      break;
    case eGAME_STATE::Share:
      if (name == "Share") {
        Click();
        level->OnShareButtonInPopUpClick();
      } else if (name == "Cancel") {
        Click();
        level->OnShareCancelClick();
      }
      break;
    case eGAME_STATE::Rate:
      if (name == "Rate") {
        Click();
        level->OnRateClick();
      } else if (name == "Cancel") {
        Click();
        level->OnCancelRateClick();
      } else if (name == "Later") {
        Click();
        level->OnLaterClick();
      }
      break;
    default:
      break;
  }
}

void LevelEnabler::AutoShare() {
  Debug::Log("auto share?");
  if (GamePlayManager* level = GamePlayManager::Instance()) level->OnShareButtonInPopUpClick();
}

}  // namespace rx
