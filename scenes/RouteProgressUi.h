#pragma once
// The route progress bar of a level's HUD, with its PointerHandler: a slim bar at the left edge of the
// screen, the start at its foot and the route's end (the last station, or a race's finish) at its top.
// The player's marker ("PointerPlayer", a green dot with an arrow on its left) climbs it; on a race
// track a second marker ("PointerOpponent", red, its arrow on the right) follows the computer's train.
// Both trains' progress is measured along their own lines. An amber tick ("RouteProgressStopTick",
// hidden at first) marks where the player's marker would come to rest under the brake.
#include "scenes/LevelFile.h"
#include "scenes/LevelRoute.h"

namespace rx {

class GameObject;
class PointerHandler;

// Builds the bar into `hud` (the "HUD-Display" canvas) and the pointer component on "RouteProgress".
PointerHandler* BuildRouteProgress(GameObject* hud, const LevelDef& level, const LevelRoute& route);

}  // namespace rx
