// The level controller's button dispatcher: the pressed control's object name, handled by the level
// state through a table of rows (ButtonDispatch.h), and the rows it shares with its twin in
// LevelEnabler.
#include "level/GamePlayManager.h"

#include "camera/PhotoMode.h"
#include "frontend/ButtonAnims.h"
#include "level/ButtonDispatch.h"
#include "level/GamePlayManagerHelpers.h"
#include "level/GameTimerHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "services/AdManager.h"
#include "state/GlobalVariables.h"
#include "state/SoundController.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"

namespace rx {

using gameplay::Click;
using gameplay::SetState;
using gameplay::Sound;

namespace {

// The only places the level asks the ad facade for something; a level opened without the start-up
// scene has no AdManager and shows nothing.
void ShowInterstitialAdvert() {
  if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial();
}
void ShowMoreGamesPage() {
  if (AdManager* ads = AdManager::Instance()) ads->ShowMoregames();
}

e_INSTRUCTION_STATE Step() { return GlobalVariables::mInsState; }

bool CameraStepOpen(const GamePlayManager& level) {
  return NoTutorial(level) || Step() == e_INSTRUCTION_STATE::CameraButton;
}

bool HornStepOpen(const GamePlayManager& level) {
  return NoTutorial(level) || Step() == e_INSTRUCTION_STATE::Horn;
}

// The tutorial's start sequence ends at the Horn step's OK, in the tutorial only.
bool TutorialEndsHere(const GamePlayManager& level) {
  return Step() == e_INSTRUCTION_STATE::Horn && level.isTutorialMode;
}

bool ReverseAllowed(const GamePlayManager& level) { return NoTutorial(level) && !level.isReverse; }

// A tutorial message confirmed while time stands still: time runs again and driving goes on.
void LeaveInstructionMessage(GamePlayManager& level, bool halt) {
  Click();
  Time::SetTimeScale(1.0f);
  if (halt) Debug::Log("Halt");
  SetState(eGAME_STATE::GamePlay);
  level.ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
}

// The level controller's own rows. Read before the door rows and the shared rows; a press during the
// 0.8 s before a pause takes effect (state Station), at an endless stop or under the exit pop-up matches
// no row and is ignored.
constexpr ButtonRow kLevelControllerRows[] = {
    // The tutorial-complete panel silences the whole dispatcher; its own button goes to the twin.
    {kAnyState, kAnyName, TutorialPanelShown, nullptr},
    // A volume's message waits 0.2 s in GamePlay before it stops time; its OK waits with it, so that
    // the OK is always the message's own (never a start-sequence step, never the end of the tutorial
    // under the stop that follows).
    {eGAME_STATE::GamePlay, "InsOkButton", InstructionStopComing, nullptr},

    // Driving.
    // Only the start sequence ends here (a horn volume's message is taken by the row above, then by
    // the Instruction rows). Outside the tutorial the Horn step's OK is the shared row's: a click and
    // nothing more.
    {eGAME_STATE::GamePlay, "InsOkButton", TutorialEndsHere,
     [](GamePlayManager& level) {
       Click();
       if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
       level.isTutorialCompletePopUpShow = true;
       level.ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
       level.ShowTutorialCompletePanel();
     },
     kOnePress},
    {eGAME_STATE::GamePlay, "PauseButton", NoTutorial,
     [](GamePlayManager& level) {
       level.EnablePausePopUp();
       Click();
     },
     kOnePress},
    {eGAME_STATE::GamePlay, "Light", NoTutorial,
     [](GamePlayManager& level) {
       level.isLightsOn = !level.isLightsOn;
       Click();
       if (TrainMovementScript* train = TrainMovementScript::Instance()) train->SetLights(level.isLightsOn);
     }},
    // One reverse at a time: a second would end it again 12 s after it began.
    {eGAME_STATE::GamePlay, "ReverseBtn", ReverseAllowed,
     [](GamePlayManager& level) {
       Click();
       level.StopTrainImediatly();
       level.TakeReverseDirection();
     },
     kOnePress},

    // The result.
    {eGAME_STATE::LevelComplete, "NextLevel", nullptr,
     [](GamePlayManager& level) {
       level.OnNextLevelClick();
       ShowInterstitialAdvert();
       Click();
     },
     kOnePress},
    {eGAME_STATE::LevelComplete, "Retry", nullptr,
     [](GamePlayManager& level) {
       level.OnRetryClick();
       Click();
       ShowInterstitialAdvert();
     },
     kOnePress},
    {eGAME_STATE::LevelComplete, "Home", nullptr,
     [](GamePlayManager& level) {
       level.OnHomeClick();
       Click();
       ShowInterstitialAdvert();
     },
     kOnePress},
    {eGAME_STATE::LevelComplete, "Share", nullptr,
     [](GamePlayManager& level) {
       Debug::Log("share clicked ");
       Click();
       level.OnShareCancelClick();
     },
     kOnePress},
    {eGAME_STATE::LevelComplete, "Fshare", nullptr,
     [](GamePlayManager&) {
       Debug::Log("share clicked ");
       Click();
     }},
    {eGAME_STATE::LevelComplete, "RewardVideo", nullptr, [](GamePlayManager&) { Click(); }},
    {eGAME_STATE::LevelComplete, "MoreGames", nullptr,
     [](GamePlayManager&) {
       Click();
       ShowMoreGamesPage();
     }},

    // Failure and crash.
    {eGAME_STATE::LevelFailed, "Retry", nullptr,
     [](GamePlayManager& level) {
       Click();
       ShowInterstitialAdvert();
       level.OnRetryClick();
     },
     kOnePress},
    {eGAME_STATE::LevelFailed, "ReverseBtn", NoTutorial,
     [](GamePlayManager& level) {
       // A rewarded video here would grant nothing (the level restarts whatever happens), so the
       // player is not asked to watch one.
       level.OnRetryClick();
       Click();
     },
     kOnePress},
    {eGAME_STATE::LevelFailed, "MoreGames", nullptr,
     [](GamePlayManager&) {
       Click();
       ShowInterstitialAdvert();
     }},
    {eGAME_STATE::LevelFailed, "CloseCrash", NoTutorial,
     [](GamePlayManager&) {
       if (TrainCollisionHandler* handler = TrainCollisionHandler::mee) handler->lFailCall();
     },
     kOnePress},

    // Pause.
    {eGAME_STATE::Pause, "Retry", nullptr,
     [](GamePlayManager& level) {
       ShowInterstitialAdvert();
       Click();
       level.OnRetryClick();
     },
     kOnePress},
    {eGAME_STATE::Pause, "Home", nullptr,
     [](GamePlayManager& level) {
       Click();
       ShowInterstitialAdvert();
       level.OnHomeClick();
     },
     kOnePress},
    {eGAME_STATE::Pause, "MoreGames", nullptr,
     [](GamePlayManager&) {
       Click();
       ShowMoreGamesPage();
     }},
    // The free look; the game stays paused under it, so a second visit is as open as the first.
    {eGAME_STATE::Pause, "PhotoMode", nullptr,
     [](GamePlayManager&) {
       Click();
       if (PhotoMode* photo = PhotoMode::Instance()) photo->Enter();
     }},

    // Tutorial messages.
    {eGAME_STATE::Instruction, "InsOkButton", nullptr,
     [](GamePlayManager& level) { LeaveInstructionMessage(level, false); }, kOnePress},
    {eGAME_STATE::Instruction, "Halt", nullptr, [](GamePlayManager& level) { LeaveInstructionMessage(level, true); },
     kOnePress},

    // Share and rate prompts.
    {eGAME_STATE::Share, "TrivoBackButton", nullptr, ClickThen<&GamePlayManager::OnShareCancelClick>, kOnePress},
    {eGAME_STATE::Share, "Share", nullptr, ClickThen<&GamePlayManager::OnShareCancelClick>, kOnePress},
    {eGAME_STATE::Rate, "Later", nullptr, ClickThen<&GamePlayManager::CloseRatePopUp>, kOnePress},
};

// The tutorial's OK steps through the start sequence; other steps stay.
void NextStartSequenceStep(GamePlayManager& level) {
  switch (Step()) {
    case e_INSTRUCTION_STATE::TimeForLevels: level.ChangeInstructionState(e_INSTRUCTION_STATE::SpeedLimit); break;
    case e_INSTRUCTION_STATE::SpeedLimit: level.ChangeInstructionState(e_INSTRUCTION_STATE::Speed); break;
    case e_INSTRUCTION_STATE::Speed: level.ChangeInstructionState(e_INSTRUCTION_STATE::XpPoints); break;
    case e_INSTRUCTION_STATE::XpPoints: level.ChangeInstructionState(e_INSTRUCTION_STATE::Accelration); break;
    default: break;
  }
}

constexpr ButtonRow kSharedRows[] = {
    {eGAME_STATE::GamePlay, "CameraButton", CameraStepOpen, [](GamePlayManager& level) { level.HandleCameraButton(); }},
    {eGAME_STATE::GamePlay, "Horn", HornStepOpen, [](GamePlayManager& level) { level.OnHornClick(); }},
    {eGAME_STATE::GamePlay, "InsOkButton", nullptr,
     [](GamePlayManager& level) {
       Click();
       NextStartSequenceStep(level);
     }},
    {eGAME_STATE::LevelFailed, "Home", nullptr,
     [](GamePlayManager& level) {
       level.OnHomeClick();
       Click();
     },
     kOnePress},
    {eGAME_STATE::Pause, "Resume", nullptr, ClickThen<&GamePlayManager::ClosePausePopUp>, kOnePress},
    {eGAME_STATE::Pause, "Sound", nullptr,
     [](GamePlayManager& level) {
       Click();
       if (SoundController* s = Sound()) s->ChangeSoundState();
       level.CheckSoundImage();
     }},
    {eGAME_STATE::Share, "Cancel", nullptr, ClickThen<&GamePlayManager::OnShareCancelClick>, kOnePress},
    {eGAME_STATE::Rate, "Rate", nullptr, ClickThen<&GamePlayManager::OnRateClick>, kOnePress},
    {eGAME_STATE::Rate, "Cancel", nullptr, ClickThen<&GamePlayManager::OnCancelRateClick>, kOnePress},
};

}  // namespace

bool NoTutorial(const GamePlayManager& level) { return !level.IsInstructionAvlaiable; }

bool TutorialPanelShown(const GamePlayManager& level) { return level.isTutorialCompletePopUpShow; }

bool InstructionStopComing(const GamePlayManager& level) { return level.instructionStopPending(); }

std::span<const ButtonRow> SharedLevelButtonRows() { return kSharedRows; }

void GamePlayManager::OnButtonClick(const std::string& name) {
  DispatchButton({kLevelControllerRows, DoorButtonRows(), SharedLevelButtonRows()}, GlobalVariables::mGameState,
                 name, *this);
}

}  // namespace rx
