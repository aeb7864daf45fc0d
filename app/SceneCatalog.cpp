#include "app/SceneCatalog.h"

#include "platform/core/SceneManager.h"
#include "scenes/LevelBuilder.h"
#include "scenes/TestScene.h"

namespace rx::app {

void RegisterScenes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The game's own scenes come first (the loading page becomes build position 0 once it exists).
  RegisterLevelScenes();
  SceneRegistry::Register(kTestSceneName, BuildTestScene);
}

std::string DefaultScene() { return kTestSceneName; }

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (int i = 0; i < SceneRegistry::Count(); ++i) names.push_back(SceneRegistry::NameAt(i));
  return names;
}

}  // namespace rx::app
