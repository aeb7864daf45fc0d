#pragma once
// The driver aids of a numbered level (DriverAids): their line in the place under the speed read-out
// kept for them (kReadOutSlot: the next limit and the next platform zone, "AheadPanel"), the ghost's
// time gap under it ("GhostGapPanel"),
// the predicted-stop marker across the track ("StopMarker": an amber band with two posts, green where
// the engine would rest in the platform zone) and the see-through ghost of the chosen train
// ("GhostTrain": its engine and coach bodies, no collider, no rigid body, casting no shadow). The tick
// on the route progress bar is the bar's own ("RouteProgressStopTick", RouteProgressUi.h).
//
// Race tracks and the endless mode have none: there is no best run to race and no numbered level.
#include "platform/core/GameObject.h"

namespace rx {

class DriverAids;
struct LevelDef;

// Builds the aids into `hud` (the "HUD-Display" canvas) and the world; null where a level has none.
DriverAids* BuildDriverAids(GameObject* hud, const LevelDef& level);

}  // namespace rx
