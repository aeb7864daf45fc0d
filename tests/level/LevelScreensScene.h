#pragma once
// Level 1's screens without its world: the in-level UI and the components that work it, wired as the
// level builder wires them (the level controller with the tutorial-complete panel, the door
// component on the door buttons' canvas, the sound controller, the level's reward data), and the
// engine's trigger handler that a crash's "CloseCrash" reports to. Built in a fraction of the time a
// whole level takes.
#include <gtest/gtest.h>

#include "level/GamePlayManager.h"
#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "scenes/GameClips.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelUi.h"
#include "scenes/SoundControllerTemplate.h"
#include "train/CatchTrainHandler.h"
#include "train/TrainCollisionHandler.h"

namespace rx::test {

inline void BuildLevelOneScreens() {
  LevelLoad load = LoadGameLevel(1);
  ASSERT_TRUE(load.ok());
  const LevelDef& level = *load.level;
  LevelUiObjects ui = BuildLevelUi(level);
  Instantiate(SoundControllerTemplate(ClipNames::kPlayBG));
  GameObject::Create("LevelData")->AddComponent<LevelData>()->_levelInfo = {level.ToLevelInfo()};
  GameObject::Create("LevelEnabler")->AddComponent<LevelEnabler>();
  auto* gpm = GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
  gpm->NewTutorialUI = ui.tutorialComplete;
  auto* doors = ui.catchTrain->AddComponent<CatchTrainHandler>();
  doors->btnDoor = {ui.doorButtons[0], ui.doorButtons[1]};
  doors->SetEnabled(false);
  GameObject::Create("Engine")->AddComponent<TrainCollisionHandler>()->IsEngine = true;
}

}  // namespace rx::test
