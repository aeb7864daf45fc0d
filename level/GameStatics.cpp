/*
 * Puts the game's class-level state back to its starting point by asking one class after another
 * to reset its own statics. The function keeps no data and reads none: each class knows its own
 * starting values, and the list here decides only who is asked and in what order. The calls run
 * straight through without conditions, grouped by source directory with the shared state first.
 */
#include "level/GameStatics.h"

#include "camera/CameraSmoothFollowWithRotation.h"
#include "camera/CameraTouchMovementControl.h"
#include "camera/PhotoMode.h"
#include "effects/PointerHandler.h"
#include "effects/ScaleController.h"
#include "effects/ScoreManager.h"
#include "frontend/AchievementsPageHandler.h"
#include "frontend/FreeCoinsPage.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/TrainSelectionHandler.h"
#include "frontend/LoadingPage.h"
#include "frontend/MenuPageHandler.h"
#include "frontend/ModeSelectionHandler.h"
#include "frontend/MultiplayerSelectionHandler.h"
#include "frontend/RateAndShareVelmora.h"
#include "frontend/SettingPageHandler.h"
#include "frontend/StorePageHandler.h"
#include "frontend/UIHandler.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/InstructionHandler.h"
#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "race/TrainMultiPlayerManager.h"
#include "services/AchievementToast.h"
#include "services/AdManager.h"
#include "services/AdNetworkAdapter.h"
#include "state/EngineSoundFlags.h"
#include "state/GameManager.h"
#include "state/GameStates.h"
#include "state/GlobalVariables.h"
#include "state/LevelManager.h"
#include "state/SoundController.h"
#include "state/StaticVariables.h"
#include "train/CatchTrainHandler.h"
#include "train/PatternManager.h"
#include "train/TrainBreakScript.h"
#include "train/TrainCollisionHandler.h"
#include "train/TrainMovementScript.h"

namespace rx {

// Static members live as long as the process, so a class left out of this list carries its old
// values into whatever runs next. A class that gains static state needs a call here.
void ResetGameStatics() {
  // state/
  GlobalVariables::ResetToDefaults();
  // The level's current state, mGameState, is held by GlobalVariables and not by GameStates.
  GameStates::ResetToDefaults();
  EngineSoundFlags::ResetStatics();
  StaticVariables::ResetStatics();
  GameManager::ResetStatics();
  LevelManager::ResetStatics();
  SoundController::ResetStatics();
  // level/
  GamePlayManager::ResetStatics();
  GameTimerHandler::ResetStatics();
  // The tutorial step itself is in GlobalVariables::mInsState; ChangeInstructionState writes it
  // there before telling the handler, and does so even when there is no handler.
  InstructionHandler::ResetStatics();
  LevelData::ResetStatics();
  LevelEnabler::ResetStatics();
  // train/
  TrainCollisionHandler::ResetStatics();
  CatchTrainHandler::ResetStatics();
  TrainBreakScript::ResetStatics();
  // The scoring and station code asks for Instance() at each use and tests it for null, so it
  // holds no train pointer from before this call.
  TrainMovementScript::ResetStatics();
  PatternManager::ResetStatics();
  // camera/
  CameraSmoothFollowWithRotation::ResetStatics();
  CameraTouchMovementControl::ResetStatics();
  PhotoMode::ResetStatics();
  // effects/
  PointerHandler::ResetStatics();
  ScaleController::ResetStatics();
  ScoreManager::ResetStatics();
  // frontend/
  UIHandler::ResetStatics();
  MenuPageHandler::ResetStatics();
  SettingPageHandler::ResetStatics();
  StorePageHandler::ResetStatics();
  ModeSelectionHandler::ResetStatics();
  MultiplayerSelectionHandler::ResetStatics();
  FreeCoinsPage::ResetStatics();
  RateAndShareVelmora::ResetStatics();
  LoadingPage::ResetStatics();
  TrainSelectionHandler::ResetStatics();
  LevelSelectionHandler::ResetStatics();
  AchievementsPageHandler::ResetStatics();
  // services/
  AdManager::ResetStatics();
  AdNetworkAdapter::ResetStatics();
  AchievementToast::ResetStatics();
  // race/
  TrainMultiPlayerManager::ResetStatics();
  TrainCollisionMultiPlayerHandler::ResetStatics();
}

}  // namespace rx
