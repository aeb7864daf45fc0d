/*
 * Keeps the mode flags exclusive by writing all three in each setter, and later reads them back to
 * pick the scene that follows train selection.
 */
#include "frontend/MenuModes.h"

#include "platform/core/SceneManager.h"
#include "state/GlobalVariables.h"

namespace rx {

void MenuModes::SetLevels() {
  GlobalVariables::isSinglePlayerMode = true;
  GlobalVariables::isEndlessMode = false;
  GlobalVariables::isMultiPlayerMode = false;
}

void MenuModes::SetEndless() {
  GlobalVariables::isSinglePlayerMode = false;
  GlobalVariables::isEndlessMode = true;
  GlobalVariables::isMultiPlayerMode = false;
}

void MenuModes::SetRace() {
  GlobalVariables::isSinglePlayerMode = false;
  GlobalVariables::isEndlessMode = false;
  GlobalVariables::isMultiPlayerMode = true;
}

// Endless is tested before single player, and a race is what remains when both flags are off;
// isMultiPlayerMode itself is not read.
bool MenuModes::PlayFromTrainSelection() {
  if (GlobalVariables::isEndlessMode) {
    // The lookup precedes the write, so a missing scene leaves sSceneToBeLoaded as it was.
    if (SceneRegistry::IndexOf(GlobalVariables::loadScene) < 0) return false;
    GlobalVariables::sSceneToBeLoaded = GlobalVariables::loadScene;
    return SceneManager::LoadScene(kLoadingScene);
  }
  if (GlobalVariables::isSinglePlayerMode) {
    GlobalVariables::sSceneToBeLoaded = kLevelSelectionScene;
    return SceneManager::LoadScene(kLoadingScene);
  }
  // Not single-player: a race, as train selection's Play has it.
  if (SceneRegistry::IndexOf(kRaceScene) < 0) return false;
  return SceneManager::LoadScene(kRaceScene);
}

}  // namespace rx
