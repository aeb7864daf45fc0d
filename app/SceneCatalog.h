#pragma once
// Every scene the program can run, in build order (a scene's build position is its place here):
// 0 the start-up scene (splash), 1 the title page, then the menu scene "GameUI", "LoadingPage",
// "TrainSelectionPage", "LevelSelectionPage", the levels "Level1" …, and the test scene.
#include <string>
#include <vector>

namespace rx::app {

// Registers the scenes with the SceneRegistry (once; later calls do nothing).
void RegisterScenes();
// The scene the program starts in when no flag names one: build position 0, as a player's launch.
std::string DefaultScene();
// The scene of level `number`: "Level1" …
std::string LevelScene(int number);
// The numbers of the registered level scenes, in build order.
std::vector<int> LevelNumbers();
// The registered names, for messages.
std::vector<std::string> SceneNames();
// Scenes the menus lead to that the game does not hold yet (the race and the endless mode); their
// menu entries say "coming soon".
std::vector<std::string> ComingSoonScenes();

}  // namespace rx::app
