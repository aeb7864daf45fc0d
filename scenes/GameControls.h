#pragma once
// The game's keyboard and controller bindings: the same on-screen controls a finger works.
//
//   W / Up / right trigger   "Accelerometer" up        S / Down / left trigger   "Accelerometer" down
//   A / Left / d-pad left    "DirectionChangeSlider"   D / Right / d-pad right   "DirectionChangeSlider"
//                            towards its minimum                                 towards its maximum
//   Space / pad A            "Halt" held               H / pad X                 "Horn" held
//   C / pad Y                "CameraButton"            L / right shoulder        "Light"
//   R / pad Back             "Reverse"                 P / pad Start             "PauseButton", and
//                                                                                  "Resume" in the pause
//   E / Return / pad A       "DoorOpen" and "DoorClose" at a station (only one shows at a time)
//   Return / pad A           the tutorial's "InsOkButton" and the tutorial-complete panel's
//                            "tutorialContinue"
//   Escape / pad B           the "Back" callback (a phone's back key)
//
// Every other button (the pop-ups', the results') is reached through the focus (UiFocus): the arrows
// or the d-pad move it, Return or pad A press the focused button. A binding acts only on a control
// that is shown, so the keys that drive and the keys that move the focus never meet on one screen.
#include <vector>

#include "platform/ui/ControlBindings.h"

namespace rx {

// The table above.
std::vector<ControlBinding> GameControlTable();
// Makes the table above the one every event system starts with. Calling it again does nothing.
void RegisterGameControls();

}  // namespace rx
