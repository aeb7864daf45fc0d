// The level controller's outcomes and in-level pop-ups: completion, crash and failure, the crash
// reverse, leaving the level, and the exit, rate and share pop-ups.
#include "level/GamePlayManager.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "frontend/ButtonAnims.h"
#include "level/GamePlayManagerHelpers.h"
#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/services/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "services/Achievements.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "state/SoundController.h"
#include "train/AIWayPointMovement.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"

namespace rx {

using gameplay::AddStoredCoins;
using gameplay::FindComponentOn;
using gameplay::kPauseDelay;
using gameplay::kRed;
using gameplay::SetState;
using gameplay::Sound;
using gameplay::TextOf;

namespace {

// The failure pop-up follows a final failure this long (s) later.
constexpr float kFailurePopUpDelay = 0.5f;
// The crash reverse runs backwards this long (s).
constexpr float kCrashReverseSeconds = 12.0f;
// The unlocked-level count never rises from this many on.
constexpr int kUnlockCountCap = 30;

const char* BoolText(bool b) { return b ? "True" : "False"; }

// The level last started from the level-selection page. A level opened without that page (the key is
// absent or holds no level) keeps the number of the level being played, so its result is never filed
// under level 0.
int StoredCurrentLevel() {
  const std::string key(ProgressKeys::kCurrentLevelPlayerpref);
  const int stored = PlayerPrefs::GetInt(key);
  if (!PlayerPrefs::HasKey(key) || stored < 1) return GlobalVariables::iCurrentLevel;
  return stored;
}

}  // namespace

void GamePlayManager::OnLevelCompleted() {
  if (levelCompleted_) {
    Debug::Log("OnLevelCompleted: the level is already completed");
    return;
  }
  levelCompleted_ = true;
  TakeOverFromPendingStops();
  // A race keeps its clock running up to the finish; a completed level can no longer run out of time.
  StopLevelTimer();
  if (GlobalVariables::isMultiPlayerMode) {
    // A won race pays its own prize; the numbered levels' stars, unlocks and current level are not
    // the race's to touch.
    calculateRacePrize();
    EnabledLevelCompletePopUp();
    return;
  }
  calculateStarsAndCoinsGained();
  GlobalVariables::iCurrentLevel = StoredCurrentLevel();
  GlobalVariables::iNextLevelToUnlock = std::min(GlobalVariables::iCurrentLevel + 1, GlobalVariables::iTotalLevels);
  const int unlocked = PlayerPrefs::GetInt(GlobalVariables::sTotalUnlockedLevels);
  if (unlocked < GlobalVariables::iNextLevelToUnlock && unlocked < kUnlockCountCap) {
    PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, GlobalVariables::iNextLevelToUnlock);
    Debug::Log("Unlocked" + std::to_string(GlobalVariables::iNextLevelToUnlock));
  }
  Achievements::OnLevelCompleted(GlobalVariables::iCurrentLevel, unlockedStars);
  EnabledLevelCompletePopUp();
}

void GamePlayManager::EnabledLevelCompletePopUp() {
  if (_LevelComplete) SetToVisibleLayer(_LevelComplete->transform());
  SetToInVisibleLayer(_GamePlayUI);
  SetState(eGAME_STATE::LevelComplete);
  if (_LevelComplete) _LevelComplete->CallAllAnims();
}

void GamePlayManager::LevelCompleteMultiplayer() {
  if (TrainMovementScript* train = TrainMovementScript::Instance()) train->RequestToRigiDrag(0.0f);
  if (SoundController* s = Sound()) s->PlayLevelComplete();
  OnLevelCompleted();
}

void GamePlayManager::OnLevelFailed() {
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed) {
    Debug::Log(" show fail " + ToString(GlobalVariables::mGameState));
    return;
  }
  if (failedForGood_) {
    // The coins of this run are paid and the failure pop-up is on its way.
    Debug::Log("OnLevelFailed: the level has already failed");
    return;
  }
  if (mb_isTimeUp) {
    if (Text* timesUp = FindComponentOn<Text>("TimesUpText")) timesUp->SetEnabled(true);
  }
  if (!GlobalVariables::isMultiPlayerMode && !levelCrashed && !mb_isTimeUp) {
    // A first crash offers the way back; the state stays LevelFailed.
    OnLevelCrashed();
    return;
  }
  FailForGood();
}

void GamePlayManager::FailForGood() {
  if (failedForGood_) return;
  failedForGood_ = true;
  // The failure wins over a pause or an exit pop-up still coming in: time must run for the failure
  // pop-up, and neither of them may resume a failed level.
  TakeOverFromPendingStops();
  StopLevelTimer();
  RecordEndlessDistance();
  // The crash pop-up's way back is gone: close it so its controls cannot undo the failure.
  if (_LevelCrashed) SetToInVisibleLayer(_LevelCrashed->transform());
  SetCameraBasedOnTag(10);
  if (SoundController* s = Sound()) s->PlayLevelFailed();
  SetState(eGAME_STATE::LevelFailed);
  coinsColledted = _scrLevelData ? _scrLevelData->CoinRewardForStars(unlockedStars) : 0;
  AddStoredCoins(coinsColledted);
  GameManager::Checkpoint();
  Invoke(&GamePlayManager::EnableLevelFailedPopUp, kFailurePopUpDelay);
  mb_IsBreak = true;
}

void GamePlayManager::OnLevelCrashed() {
  TakeOverFromPendingStops();
  StopTrainImediatly();
  if (_LevelCrashed) {
    SetToVisibleLayer(_LevelCrashed->transform());
    _LevelCrashed->CallAllAnims();
  }
  levelCrashed = true;
}

void GamePlayManager::EnableLevelFailedPopUp() {
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed || !failedForGood_) return;
  RequestToCounter(_LF_Coins, 0.0f, static_cast<float>(InGameCoins), 1.0f, 0.0f, &GamePlayManager::OnUpdateInGame);
  RequestToCounter(_LF_Distance, 0.0f, InGameDistance, 1.0f, 0.5f, &GamePlayManager::OnUpdateDistance);
  if (_LevelFailed) SetToVisibleLayer(_LevelFailed->transform());
  SetToInVisibleLayer(_GamePlayUI);
  SetToInVisibleLayer(_CatchTrainUI);
  SetToInVisibleLayer(_HUDUI);
  SetState(eGAME_STATE::LevelFailed);
  _ExitState = eGAME_STATE::LevelFailed;
  if (_LevelFailed) _LevelFailed->CallAllAnims();
  ShowAdsOnLevelFailed();
}

void GamePlayManager::RequestToCounter([[maybe_unused]] GameObject* textObject, float from, float to, float time,
                                       float delay, void (GamePlayManager::*handler)(float)) {
  Tween::ValueTo(gameObject(), from, to, time)
      .Delay(delay)
      .Ease(Ease::Linear)
      .Owner(this)
      .OnUpdate([this, handler](float value) { (this->*handler)(value); });
}

// The figures count up; each step writes the final value (the tweened number itself is not shown).
void GamePlayManager::OnUpdateInGame(float /*value*/) {
  if (Text* t = TextOf(_LF_Coins)) t->text = std::to_string(coinsColledted);
}

void GamePlayManager::OnUpdateDistance(float /*value*/) {
  if (Text* t = TextOf(_LF_Distance)) t->text = std::to_string(mi_XPPoint) + "Km";
}

void GamePlayManager::ShowAdsOnLevelFailed() { SetState(_ExitState); }

void GamePlayManager::OnSignalBrokeMP() { SetWarningText("Signal broke.", kRed, 0); }

// ---------------------------------------------------------------------------------------------------
// Crash reverse

void GamePlayManager::VWatchedContinue() {
  // Once per crash: only the crash pop-up's situation offers the way back.
  if (GlobalVariables::mGameState != eGAME_STATE::LevelFailed || !levelCrashed || failedForGood_ || isReverse) return;
  SetState(eGAME_STATE::GamePlay);
  StopTrainImediatly();
  TakeReverseDirection();
}

void GamePlayManager::TakeReverseDirection() {
  if (_LevelCrashed) SetToInVisibleLayer(_LevelCrashed->transform());
  UnFreezeRigidBodies();
  f_DiffInSpeed = 1.0f;
  isReverse = true;
  LevelEnabler::TrainDirection = -1;
  Invoke(&GamePlayManager::ChangeToNormalDirection, kCrashReverseSeconds);
  Debug::Log(fmt::format("TrainDir: {} isReverse: {} f_DiffInSpeed: {}", LevelEnabler::TrainDirection,
                         BoolText(isReverse), f_DiffInSpeed));
  for (GameObject* explosion : GameObject::FindGameObjectsWithTag("Explosions")) Destroy(explosion);
  if (Collider* aiTrain = TrainCollisionHandler::AiMovingTrainCollider) {
    Transform* parent = aiTrain->transform()->parent();
    if (auto* mover = parent ? parent->gameObject()->GetComponent<AIWayPointMovement>() : nullptr) {
      mover->OnRequestToSetInitialPosition();
    }
  }
  if (crashResetAlertText) crashResetAlertText->SetEnabled(true);
}

void GamePlayManager::ChangeToNormalDirection() {
  // A final failure during the reverse keeps the train as the failure left it.
  if (!isReverse || failedForGood_) return;
  levelCrashed = false;
  if (TrainBreakScript* brake = TrainBreakScript::Instance()) {
    brake->UseBreak();
    brake->PostBreak();
  }
  freezeRigidBodies();
  UnFreezeRigidBodies();
  LevelEnabler::TrainDirection = 1;
  isReverse = false;
  if (Collider* obstacle = TrainCollisionHandler::disabledCollider) obstacle->SetEnabled(true);
  if (TrainCollisionHandler* engine = TrainCollisionHandler::mee) engine->EnableCollider();
  if (Collider* aiTrain = TrainCollisionHandler::AiMovingTrainCollider) {
    Transform* parent = aiTrain->transform()->parent();
    if (auto* mover = parent ? parent->gameObject()->GetComponent<AIWayPointMovement>() : nullptr) {
      mover->mb_IsStart = true;
    }
  }
  TrainCollisionHandler::AiMovingTrainCollider = nullptr;
  if (crashResetAlertText) crashResetAlertText->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------------------
// Leaving the level

void GamePlayManager::OnNextLevelClick() {
  FinishPendingResult();
  GlobalVariables::iCurrentLevel = StoredCurrentLevel();
  if (GlobalVariables::iCurrentLevel > GlobalVariables::iTotalLevels) GlobalVariables::iCurrentLevel = 1;
  GlobalVariables::sSceneToBeLoaded = "TrainSelectionPage";
  SceneManager::LoadScene("LoadingPage");
}

void GamePlayManager::OnRetryClick() {
  FinishPendingResult();
  RecordEndlessDistance();
  Time::SetTimeScale(1.0f);
  SceneManager::LoadScene(SceneManager::GetActiveSceneName());
}

void GamePlayManager::OnHomeClick() {
  FinishPendingResult();
  RecordEndlessDistance();
  Time::SetTimeScale(1.0f);
  GlobalVariables::sSceneToBeLoaded = "GameUI";
  SceneManager::LoadScene("GameUI");
}

// ---------------------------------------------------------------------------------------------------
// Exit, rate and share pop-ups

bool GamePlayManager::EnableExitPopUp() {
  // Where the pause button would work: while driving, with no tutorial message or panel up (a
  // message's own stop of time would otherwise take the pop-up's state away).
  if (GlobalVariables::mGameState != eGAME_STATE::GamePlay || IsInstructionAvlaiable || isTutorialCompletePopUpShow ||
      delayedStop_) {
    return false;
  }
  _ExitState = eGAME_STATE::GamePlay;
  if (_ExitPopUp) {
    SetToVisibleLayer(_ExitPopUp->transform());
    _ExitPopUp->CallAllAnims();
  }
  // The state holds the train and keeps the level's own buttons from acting under the pop-up.
  SetState(eGAME_STATE::ExitPopUp);
  Invoke(&GamePlayManager::StopTimeForExitPopUp, kPauseDelay);
  return true;
}

void GamePlayManager::TakeOverFromPendingStops() {
  if (instructionStopPending()) PutMessageAside();
  DropScheduledStop();
  CancelInvoke(&GamePlayManager::StopTimeForExitPopUp);
  for (ButtonAnims* popUp : {_Pause.get(), _ExitPopUp.get()}) {
    if (!popUp) continue;
    Canvas* canvas = popUp->gameObject()->GetComponent<Canvas>();
    if (!canvas || !canvas->enabled()) continue;
    SetToInVisibleLayer(popUp->transform());
    popUp->ReverseAll();
  }
}

void GamePlayManager::StopTimeForExitPopUp() {
  if (GlobalVariables::mGameState == eGAME_STATE::ExitPopUp) Time::SetTimeScale(0.0f);
}

void GamePlayManager::CloseExit() {
  // The exit pop-up's three controls act while it is open, once.
  if (GlobalVariables::mGameState != eGAME_STATE::ExitPopUp) return;
  CancelInvoke(&GamePlayManager::StopTimeForExitPopUp);
  if (_ExitPopUp) {
    SetToInVisibleLayer(_ExitPopUp->transform());
    _ExitPopUp->ReverseAll();
  }
  Time::SetTimeScale(1.0f);
  SetState(eGAME_STATE::GamePlay);
}

void GamePlayManager::ShowFailRef() {
  if (GlobalVariables::mGameState != eGAME_STATE::ExitPopUp) return;
  CancelInvoke(&GamePlayManager::StopTimeForExitPopUp);
  if (_ExitPopUp) {
    SetToInVisibleLayer(_ExitPopUp->transform());
    _ExitPopUp->ReverseAll();
  }
  Time::SetTimeScale(1.0f);
  SetState(eGAME_STATE::LevelFailed);
  // Leaving ends the run as the pop-up says: the failure itself, never the crash pop-up's way back.
  FailForGood();
}

void GamePlayManager::OnPlayOnClick() {
  if (GlobalVariables::mGameState != eGAME_STATE::ExitPopUp) return;
  CancelInvoke(&GamePlayManager::StopTimeForExitPopUp);
  if (_ExitPopUp) {
    SetToInVisibleLayer(_ExitPopUp->transform());
    _ExitPopUp->ReverseAll();
  }
  // The exit pop-up stopped time; closing it must not leave the game frozen.
  Time::SetTimeScale(1.0f);
  if (_ExitState == eGAME_STATE::LevelFailed) {
    if (_LevelFailed) SetToVisibleLayer(_LevelFailed->transform());
    SetState(eGAME_STATE::LevelFailed);
  } else if (_ExitState == eGAME_STATE::LevelComplete) {
    if (_LevelComplete) SetToVisibleLayer(_LevelComplete->transform());
    SetState(eGAME_STATE::LevelComplete);
  } else {
    // Opened while driving: play on.
    SetState(eGAME_STATE::GamePlay);
  }
}

void GamePlayManager::OnShowRatePopUp() {
  if (GlobalVariables::mGameState == eGAME_STATE::Rate) return;
  if (PlayerPrefs::GetInt(GlobalVariables::_sRatingString) == 1 ||
      PlayerPrefs::GetInt(GlobalVariables::_sRatingCancel) == 1) {
    return;
  }
  if (_RatePopUp) SetToVisibleLayer(_RatePopUp->transform());
  if (_LevelComplete) SetToInVisibleLayer(_LevelComplete->transform());
  if (_RatePopUp) _RatePopUp->CallAllAnims();
  SetState(eGAME_STATE::Rate);
}

void GamePlayManager::OnRateClick() {
  PlayerPrefs::SetInt(GlobalVariables::_sRatingString, 1);
  Application::OpenURL(storePageUrl);
  CloseRatePopUp();
}

void GamePlayManager::OnCancelRateClick() {
  PlayerPrefs::SetInt(GlobalVariables::_sRatingCancel, 1);
  CloseRatePopUp();
}

void GamePlayManager::OnLaterClick() { CloseRatePopUp(); }

void GamePlayManager::CloseRatePopUp() {
  if (_LevelComplete) SetToVisibleLayer(_LevelComplete->transform());
  if (_RatePopUp) {
    SetToInVisibleLayer(_RatePopUp->transform());
    _RatePopUp->ReverseAll();
  }
  SetState(eGAME_STATE::LevelComplete);
}

void GamePlayManager::OnSharePopUp() {
  if (GlobalVariables::mGameState == eGAME_STATE::Share) return;
  if (_SharePopUp) SetToVisibleLayer(_SharePopUp->transform());
  if (_LevelComplete) SetToInVisibleLayer(_LevelComplete->transform());
  if (_SharePopUp) _SharePopUp->CallAllAnims();
  SetState(eGAME_STATE::Share);
}

void GamePlayManager::OnShareCancelClick() {
  if (_LevelComplete) SetToVisibleLayer(_LevelComplete->transform());
  if (_SharePopUp) {
    SetToInVisibleLayer(_SharePopUp->transform());
    _SharePopUp->ReverseAll();
  }
  SetState(eGAME_STATE::LevelComplete);
}

void GamePlayManager::OnShareButtonInPopUpClick() { OnShareCancelClick(); }

}  // namespace rx
