#include "app/SceneCatalog.h"

#include <charconv>

#include "platform/core/SceneManager.h"
#include "scenes/LevelBuilder.h"
#include "scenes/TestScene.h"

namespace rx::app {

void RegisterScenes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The game's own scenes come first, so that they hold the lowest build positions.
  RegisterLevelScenes();
  SceneRegistry::Register(kTestSceneName, BuildTestScene);
}

// The scene the game opens on when no --scene or --level flag names one: level 1.
std::string DefaultScene() { return LevelScene(1); }

std::string LevelScene(int number) { return "Level" + std::to_string(number); }

std::vector<int> LevelNumbers() {
  std::vector<int> levels;
  for (int i = 0; i < SceneRegistry::Count(); ++i) {
    const std::string name = SceneRegistry::NameAt(i);
    if (name.size() <= 5 || name.rfind("Level", 0) != 0) continue;
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 5, name.data() + name.size(), n);
    if (ec == std::errc() && end == name.data() + name.size() && n > 0) levels.push_back(n);
  }
  return levels;
}

std::vector<std::string> SceneNames() {
  std::vector<std::string> names;
  for (int i = 0; i < SceneRegistry::Count(); ++i) names.push_back(SceneRegistry::NameAt(i));
  return names;
}

}  // namespace rx::app
