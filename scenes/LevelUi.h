#pragma once
// The in-level UI, laid out for a phone held in landscape at the 1280 × 720 reference (corners stay in
// the corners on wider screens):
//
//   top left: time and XP           top middle: speed and limit          top right: camera, pause
//   left: lights over the horn      bottom middle: the direction slider  right: reverse over the brake,
//                                                                        the accelerator at the edge
//
// Canvases, each an object of that name with a Canvas: "GamePlayUICanvas" (the driving controls:
// "Accelerometer", "DirectionChangeSlider", "Halt", "Reverse", "Horn", "Light", "CameraButton",
// "PauseButton"), "HUD-Display" ("SpeedText", "MaxSpeedText", "XPGained", "WarningText", the timer
// "TimerText", "CrashResetAlert"), "Catch-LeaveTrain" ("DoorOpen", "DoorClose"), and the pop-ups
// "LevelComplete", "LevelFailed", "LevelCrashed", "PausePopUp", "ExitCanvas", "RateCanvas",
// "ShareCanvas", each with a ButtonAnims group whose panel slides in over a dimming backdrop; and the
// tutorial's canvas "TutorialCanvas" (TutorialUi), drawn over all of them.
//
// Every button reports its object name to the level controller's dispatcher. The brake is created
// before the reverse button (TrainBreakScript's Instance is the first in scene order). The back key
// presses a pop-up's cancel button: the pause's "Resume", the exit pop-up's "ExitStay", the rate
// pop-up's "Later", the share pop-up's "Cancel" and the results' "Home"; the crash pop-up has none.
#include <array>

#include "platform/core/GameObject.h"

namespace rx {

struct LevelDef;

struct LevelUiObjects {
  GameObject* gamePlayCanvas = nullptr;
  GameObject* hud = nullptr;
  GameObject* catchTrain = nullptr;
  std::array<GameObject*, 2> doorButtons{};  // "DoorOpen", "DoorClose"
  GameObject* tutorialComplete = nullptr;    // GamePlayManager::NewTutorialUI
};

// Builds the UI into the scene being built.
LevelUiObjects BuildLevelUi(const LevelDef& level);

// A canvas with one message (a level that could not be loaded), and a button back to the menu.
void BuildLevelErrorUi(const std::string& title, const std::vector<std::string>& lines);

}  // namespace rx
