#pragma once
// Stand-ins for the train-selection and level-selection scenes until those are built: plain pages
// that say so and keep the way through the game open.
//
// "TrainSelectionPage": names the train to be driven and the mode; "BTN_PLAY" goes on as train
// selection's Play does (MenuModes::PlayFromTrainSelection), "BTN_BACK" returns to the main menu and
// "TEX_COINS_PLUS" to the store.
// "LevelSelectionPage": one button per level scene ("LevelButton1" …), the open ones (up to the stored
// "UnloackedLevelsCount", 1 when absent) leading through the loading page to their level; "BTN_BACK"
// returns through the loading page to train selection.
#include "platform/core/SceneManager.h"

namespace rx {

void BuildTrainSelectionPlaceholder(Scene& scene);
void BuildLevelSelectionPlaceholder(Scene& scene);

}  // namespace rx
