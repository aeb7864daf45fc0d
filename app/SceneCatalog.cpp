/*
 * Fills the scene registry with builders under scene names, then answers questions about names and
 * levels by reading that registry back. RegisterScenes must run before the queries, which keep no
 * list of their own. Registration order matters, since the default scene is whatever stands at
 * position 0.
 */
#include "app/SceneCatalog.h"

#include <charconv>

#include "frontend/MenuModes.h"
#include "platform/core/SceneManager.h"
#include "scenes/EmptyScene.h"
#include "scenes/EndlessScene.h"
#include "scenes/FrontEndScenes.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/RaceScene.h"
#include "scenes/TestScene.h"
#include "scenes/TrainSelectionScene.h"
#include "state/GlobalVariables.h"

namespace rx::app {

void RegisterScenes() {
  static bool done = false;
  if (done) return;
  // Set before registering, so a second call returns at once and adds nothing twice.
  done = true;
  // Start-up (build positions 0 and 1), the menu, the loading page and the selection pages.
  RegisterFrontEndScenes();
  SceneRegistry::Register(MenuModes::kTrainSelectionScene, BuildTrainSelectionScene);
  SceneRegistry::Register(MenuModes::kLevelSelectionScene, BuildLevelSelectionScene);
  RegisterLevelScenes();
  RegisterEndlessScene();
  RegisterRaceScene();
  SceneRegistry::Register(kTestSceneName, BuildTestScene);
  SceneRegistry::Register(kEmptySceneName, BuildEmptyScene);
}

std::string DefaultScene() { return SceneRegistry::NameAt(0); }

std::string LevelScene(int number) { return "Level" + std::to_string(number); }

std::vector<int> LevelNumbers() {
  std::vector<int> levels;
  for (int i = 0; i < SceneRegistry::Count(); ++i) {
    const std::string name = SceneRegistry::NameAt(i);
    // At least one character must follow the five of "Level".
    if (name.size() <= 5 || name.rfind("Level", 0) != 0) continue;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 5, name.data() + name.size(), n);
    // The whole rest must be a positive number that fits an int: "Level12" gives 12, while
    // "LevelSelectionPage" fails at "S" and "Level0" at n > 0.
    if (ec == std::errc() && end == name.data() + name.size() && n > 0) levels.push_back(n);
  }
  return levels;
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (int i = 0; i < SceneRegistry::Count(); ++i) names.push_back(SceneRegistry::NameAt(i));
  return names;
}

std::vector<std::string> ComingSoonScenes() {
  std::vector<std::string> names;
  for (const std::string& n : {std::string(MenuModes::kRaceScene), GlobalVariables::loadScene}) {
    // A negative index means the name is not registered.
    if (SceneRegistry::IndexOf(n) < 0) names.push_back(n);
  }
  return names;
}

}  // namespace rx::app
