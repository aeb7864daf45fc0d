/*
 * Pairs each front-end scene's name with the function that builds it.
 */
#include "scenes/FrontEndScenes.h"

#include "frontend/MenuModes.h"
#include "platform/core/SceneManager.h"
#include "scenes/LoadingPageScene.h"
#include "scenes/MenuScenes.h"
#include "scenes/SelectionPlaceholders.h"
#include "scenes/StartupScenes.h"

namespace rx {

void RegisterFrontEndScenes() {
  // Build positions 0 and 1 first: the start-up steps open them by position.
  SceneRegistry::Register(kStartUpSceneName, BuildStartUpScene);
  // This must stay second, since a registration placed above it would move it from position 1.
  SceneRegistry::Register(kTitleSceneName, BuildTitleScene);
  SceneRegistry::Register(kMenuSceneName, BuildMenuScene);
  SceneRegistry::Register(MenuModes::kLoadingScene, BuildLoadingScene);
  // Both selection scenes are registered with placeholder builders, under the names MenuModes
  // gives them.
  SceneRegistry::Register(MenuModes::kTrainSelectionScene, BuildTrainSelectionPlaceholder);
  SceneRegistry::Register(MenuModes::kLevelSelectionScene, BuildLevelSelectionPlaceholder);
}

}  // namespace rx
