#pragma once
// The 3D scene behind the menu pages: a country station beside a straight line under the sky, with
// trees, houses and hills around, and a display train of the chosen train's look that waits at the
// platform and then runs by again and again. Nothing in it takes part in the game.
//
// The line runs along +X at z = 0 (rail tops at LevelRoute::kRailTop); the platform lies behind it
// (+Z) and the camera's poses look across the line at the station.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace rx {

struct MenuBackdrop {
  Transform* startPose = nullptr;     // where the camera starts its glide
  Transform* menuPose = nullptr;      // "MenuCameraPose"
  Transform* settingsPose = nullptr;  // "SettingsCameraPose"
  Behaviour* trainMover = nullptr;    // the display train's mover, off until the camera starts it
};

// Builds it into the scene being built (sky and sun included), with the train of `trainIndex`.
MenuBackdrop BuildMenuBackdrop(int trainIndex);

}  // namespace rx
