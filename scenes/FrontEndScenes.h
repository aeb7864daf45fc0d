#pragma once
// The scenes around the levels, registered in build order: 0 "StartUp", 1 "TitlePage", then "GameUI",
// "LoadingPage", "TrainSelectionPage" and "LevelSelectionPage" (stand-ins until those scenes are
// built; registering a builder under the same name later replaces it and keeps its place).
namespace rx {

void RegisterFrontEndScenes();

}  // namespace rx
