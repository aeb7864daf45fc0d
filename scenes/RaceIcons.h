#pragma once
// The race's icons: "race_train" (a locomotive seen from the side, the portraits of the search screen)
// and "race_flag" (a chequered flag). Registered with the game's content at start.
namespace rx {

void RegisterRaceIcons();

}  // namespace rx
