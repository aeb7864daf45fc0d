#pragma once
// The three ways of playing as the menus set them up: the names of the scenes between the menu and a
// run, the mode flags each way writes (isSinglePlayerMode, isEndlessMode, isMultiPlayerMode describe
// the mode being played), and where train selection's Play leads in the mode the flags describe:
// numbered levels to the level map, the endless mode to GlobalVariables::loadScene, both through the
// loading page; a race straight to the race scene.
namespace rx {

class MenuModes {
 public:
  MenuModes() = delete;

  static constexpr const char* kMenuScene = "GameUI";
  static constexpr const char* kLoadingScene = "LoadingPage";
  static constexpr const char* kTrainSelectionScene = "TrainSelectionPage";
  static constexpr const char* kLevelSelectionScene = "LevelSelectionPage";
  static constexpr const char* kRaceScene = "Multiplayer_Scenes";

  static void SetLevels();
  static void SetEndless();
  static void SetRace();

  // Train selection's Play: stores the next scene and opens it as the mode asks. False, and nothing
  // changes, when the mode's scene is not in the game yet.
  static bool PlayFromTrainSelection();
};

}  // namespace rx
