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

void MenuModes::PlayFromTrainSelection() {
  if (GlobalVariables::isEndlessMode) {
    GlobalVariables::sSceneToBeLoaded = GlobalVariables::loadScene;
    SceneManager::LoadScene(kLoadingScene);
  } else if (GlobalVariables::isSinglePlayerMode) {
    GlobalVariables::sSceneToBeLoaded = kLevelSelectionScene;
    SceneManager::LoadScene(kLoadingScene);
  } else {
    SceneManager::LoadScene(kRaceScene);
  }
}

}  // namespace rx
