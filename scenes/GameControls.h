#pragma once
// The game's keyboard and controller bindings: the same on-screen controls a finger works.
//
//   W / Up / right trigger   "Accelerometer" up        S / Down / left trigger   "Accelerometer" down
//   A / Left / d-pad left    "DirectionChangeSlider"   D / Right / d-pad right   "DirectionChangeSlider"
//                            towards its minimum                                 towards its maximum
//   Space / pad A            "Halt" held               H / pad X                 "Horn" held
//   C / pad Y                "CameraButton"            L / right shoulder        "Light"
//   R / pad Back             "Reverse"                 P / pad Start             "PauseButton"
//   Escape / pad B           the "Back" callback (a phone's back key)
#include <vector>

#include "platform/ui/ControlBindings.h"

namespace rx {

// The table above.
std::vector<ControlBinding> GameControlTable();
// Makes the table above the one every event system starts with. Calling it again does nothing.
void RegisterGameControls();

}  // namespace rx
