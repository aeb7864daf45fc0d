/*
 * Turns the name of a pressed control into an action on the level controller, picked by the
 * current game state. OnButtonClick passes the name to the dispatcher with two tables, the rows
 * here first and the shared ones after. The row actions keep nothing of their own: they work on
 * the controller, the level timer, the time scale and the global game state. Awake and Start set
 * the statics and the scene marker that other code reads.
 */
#include "level/LevelEnabler.h"

#include "level/ButtonDispatch.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "state/GlobalVariables.h"
#include "state/SoundController.h"

namespace rx {

namespace {

void Click() { ButtonClick(); }

// A tutorial message confirmed while time stands still: time runs again and driving goes on.
void LeaveInstructionMessage(GamePlayManager& level) {
  Debug::Log("Instruction");
  Click();
  // The pause in time and the game state are undone together: with the state back at GamePlay, the
  // next press is matched against the GamePlay rows instead of the Instruction ones.
  Time::SetTimeScale(1.0f);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  level.ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
}

// The twin's own rows, read before the rows it shares with the level controller's dispatcher.
constexpr ButtonRow kEnablerRows[] = {
    // Only the tutorial-complete panel's own button works while it is shown.
    {eGAME_STATE::GamePlay, "tutorialContinue", TutorialPanelShown,
     [](GamePlayManager& level) {
       // The timer and the panel are each optional; a scene lacking either still continues the
       // level.
       if (GameTimerHandler* timer = GameTimerHandler::Instance()) timer->isTimmerUpdate = true;
       if (GameObject* panel = level.NewTutorialUI) panel->SetActive(false);
       Click();
       level.ContinueLevelAfterTutorial();
     },
     kOnePress},
    {eGAME_STATE::GamePlay, kAnyName, TutorialPanelShown, nullptr},
    // A volume's message waits for its stop of time before its OK counts (as in the level
    // controller's dispatcher).
    {eGAME_STATE::GamePlay, "InsOkButton", InstructionStopComing, nullptr},
    {eGAME_STATE::GamePlay, "PauseButton", NoTutorial,
     [](GamePlayManager& level) {
       level.OnPauseClick();
       Click();
     },
     kOnePress},

    {eGAME_STATE::LevelComplete, "NextLevel", nullptr,
     [](GamePlayManager& level) {
       Debug::Log("Level Enabler");
       level.OnNextLevelClick();
       Click();
     },
     kOnePress},
    {eGAME_STATE::LevelComplete, "Retry", nullptr,
     [](GamePlayManager& level) {
       Debug::Log("Level Enabler");
       level.OnRetryClick();
       Click();
     },
     kOnePress},
    {eGAME_STATE::LevelComplete, "Home", nullptr,
     [](GamePlayManager& level) {
       Debug::Log("Level Enabler");
       level.OnHomeClick();
       Click();
     },
     kOnePress},
    {eGAME_STATE::LevelComplete, "MoreGames", nullptr,
     [](GamePlayManager&) {
       Debug::Log("Level Enabler");
       // Acknowledges the press and leaves the level as it is.
       Click();
     }},
    {eGAME_STATE::LevelComplete, "Share", nullptr,
     [](GamePlayManager& level) {
       Debug::Log("Level Enabler");
       Debug::Log("share clicked ");
       Click();
       // The same controller call serves the Share state's button and AutoShare, so a change to it
       // reaches all three.
       level.OnShareButtonInPopUpClick();
     },
     kOnePress},

    {eGAME_STATE::LevelFailed, "Retry", nullptr, ClickThen<&GamePlayManager::OnRetryClick>, kOnePress},
    {eGAME_STATE::LevelFailed, "MoreGames", nullptr, [](GamePlayManager&) { Click(); }},

    {eGAME_STATE::Pause, "Retry", nullptr, ClickThen<&GamePlayManager::OnRetryClick>, kOnePress},
    {eGAME_STATE::Pause, "Home", nullptr, ClickThen<&GamePlayManager::OnHomeClick>, kOnePress},
    {eGAME_STATE::Pause, "MoreGames", nullptr, [](GamePlayManager&) { Click(); }},

    {eGAME_STATE::Instruction, "InsOkButton", nullptr, LeaveInstructionMessage, kOnePress},
    {eGAME_STATE::Instruction, "Halt", nullptr, LeaveInstructionMessage, kOnePress},

    {eGAME_STATE::Share, "Share", nullptr, ClickThen<&GamePlayManager::OnShareButtonInPopUpClick>, kOnePress},
    {eGAME_STATE::Rate, "Later", nullptr, ClickThen<&GamePlayManager::OnLaterClick>, kOnePress},
};

}  // namespace

// Statics outlive the scene that wrote them. Without this reset, a level left while reversing
// would hand TrainDirection -1 to the next one.
void LevelEnabler::Awake() {
  mee = this;
  TrainDirection = 1;
  ReverseDone = false;
}

void LevelEnabler::Start() { GlobalVariables::mCurrentScene = eCURRENT_SCENE::GamePlay; }

void LevelEnabler::OnButtonClick(const std::string& name) {
  GamePlayManager* level = GamePlayManager::Instance();
  // Row conditions and actions take the controller by reference, so a press that arrives without
  // one is dropped here.
  if (!level) return;
  // The order of the two tables matters: the any-name row has to come before the shared rows to
  // hold them back while the tutorial-complete panel is shown.
  DispatchButton({kEnablerRows, SharedLevelButtonRows()}, GlobalVariables::mGameState, name, *level);
}

// Goes straight to the controller, past the dispatcher, so neither the game state nor the button
// click plays a part.
void LevelEnabler::AutoShare() {
  Debug::Log("auto share?");
  if (GamePlayManager* level = GamePlayManager::Instance()) level->OnShareButtonInPopUpClick();
}

}  // namespace rx
