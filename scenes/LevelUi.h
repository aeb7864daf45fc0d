#pragma once
// The in-level UI, laid out for a phone held in landscape at the 1280 × 720 reference (corners stay in
// the corners on wider screens):
//
//   top left: time and XP, the level's name   top right: speed and limit, pause, the camera under it
//   left: route bar, lights over the horn     bottom middle: the direction slider (the door buttons at
//                                             a station), the floating message over it
//   right: reverse over the brake, the accelerator at the edge
//
// The middle of the screen around the horizon (kClearBand) stays free of everything but pop-ups, the
// tutorial's panel and the floating message passing through it.
//
// Canvases, each an object of that name with a Canvas: "GamePlayUICanvas" (the driving controls:
// "Accelerometer", "DirectionChangeSlider", "Halt", "Reverse", "Horn", "Light", "CameraButton",
// "PauseButton"), "HUD-Display" ("SpeedText", "MaxSpeedText", "XPGained", "WarningText", the timer
// "TimerText", "CrashResetAlert"), "Catch-LeaveTrain" ("DoorOpen", "DoorClose"), and the pop-ups
// "LevelComplete", "LevelFailed", "LevelCrashed", "PausePopUp", "ExitCanvas", "RateCanvas",
// "ShareCanvas", each with a ButtonAnims group whose panel slides in over a dimming backdrop; and the
// tutorial's canvas "TutorialCanvas" (TutorialUi), drawn over all of them. While a pop-up is up,
// HudCover hides everything on "GamePlayUICanvas" and "HUD-Display" (what others add to them too).
// The pause pop-up's "PhotoMode" opens the photo screen (PhotoModeUi), built here as well.
//
// Every button reports its object name to the level controller's dispatcher. The brake is created
// before the reverse button (TrainBreakScript's Instance is the first in scene order). The back key
// presses a pop-up's cancel button: the pause's "Resume", the exit pop-up's "ExitStay", the rate
// pop-up's "Later", the share pop-up's "Cancel" and the results' "Home"; the crash pop-up has none.
#include <array>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace rx {

struct LevelDef;

// The clear band, as fractions of the canvas: the middle third of the width, from a third of the
// height up to the top edge. The track's vanishing point, far signals, junction lamps, boards and
// tunnel exits lie there in every driving view.
inline constexpr Vec2 kClearBandMin{1.0f / 3.0f, 1.0f / 3.0f};
inline constexpr Vec2 kClearBandMax{2.0f / 3.0f, 1.0f};

// The floating message ("WarningText"): its area's bottom middle sits kMessageAt over the screen's
// bottom middle, kMessageSize on screen, drawn at kMessageScale of its own units (canvas units).
inline constexpr Vec2 kMessageAt{0.0f, 150.0f};
inline constexpr Vec2 kMessageSize{640.0f, 56.0f};
inline constexpr float kMessageScale = 0.5f;

// The free place for one line of driving aids under the speed panel: its top right corner is
// kReadOutSlotAt from the screen's top right corner, kReadOutSlotSize big (canvas units). Aids on
// "HUD-Display" that keep to it overlap nothing.
inline constexpr Vec2 kReadOutSlotAt{-130.0f, -120.0f};
inline constexpr Vec2 kReadOutSlotSize{290.0f, 36.0f};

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
