#pragma once
// The game's icon set, drawn by code into the icon atlas (Icons).
//
// Names: "arrow_left", "arrow_right", "arrow_up", "arrow_down", "horn", "brake", "camera", "pause",
// "light", "reverse", "doors_open", "doors_close", "star", "coin", "lock", "sound_on", "sound_off",
// "play", "home", "retry", "next", "close"; and for panels: "circle" (a disc), "panel" (a rounded
// square with a 32-pixel border for sliced drawing) and "white" (a plain square).

namespace rx {

// Registers every icon above with the atlas. Calling it again does nothing.
void RegisterGameIcons();

}  // namespace rx
