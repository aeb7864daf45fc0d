#pragma once
// Presses on the 3D world under the screen's controls: a map's level buttons, a menu's balloons.

namespace rx {

class Collider;

// The collider a new press lands on: a mouse button pressed or a finger put down this frame, not over
// a shown control (a press there is the control's), and hit by the main camera's ray through the
// pointer. Null when there is no such press or it hits nothing.
Collider* WorldColliderPressed();

}  // namespace rx
