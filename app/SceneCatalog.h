#pragma once
// Every scene the program can run, in build order (a scene's build position is its place here).
#include <string>
#include <vector>

namespace rx::app {

// Registers the scenes with the SceneRegistry (once; later calls do nothing).
void RegisterScenes();
// The scene the program starts in when --scene is not given.
std::string DefaultScene();
// The scene of level `number`: "Level1" …
std::string LevelScene(int number);
// The numbers of the registered level scenes, in build order.
std::vector<int> LevelNumbers();
// The registered names, for messages.
std::vector<std::string> SceneNames();

}  // namespace rx::app
