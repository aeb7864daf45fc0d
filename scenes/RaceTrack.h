#pragma once
// What a race track adds to a level scene (called by BuildLevelScene for a level file with "race"):
// the computer's line beside the player's, with its own junction switches, dead ends and buffer stops;
// the race signals over both lines; and the finish across both lines.
//
// Objects the race scene binds by name:
//   "OpponentStart"                   where the computer's train is created, facing along its line
//   "FinishPoint", "FinishPointOpp"   the finish on the player's and on the computer's line (the
//                                     progress pointer's end points)
//   "OpponentSwitch_<k>"              the computer's line's switch of the k-th junction the route takes
//                                     the diverging way at, with its offer volume
//                                     "OpponentDirectionChangeEnable_<k>" (k from 1)
//   "RaceSignal_<k>"                  a race signal's alert volume (TrainSignalAlertMP) with its
//                                     TrainSignalHandler; its exit volume "RaceSignalExit_<k>"
//   "Finish"                          the solid finish collider, tagged "RaceWin"
#include <vector>

#include "scenes/LevelFile.h"
#include "scenes/LevelRoute.h"
#include "scenes/LevelTheme.h"
#include "scenes/Scenery.h"

namespace rx {

class Transform;

struct RaceLinesBuild {
  const LevelDef& level;  // a race track (level.race set)
  const ThemeDef& theme;
  const LevelRoute& route;  // the player's line
  Transform* world = nullptr;
  Transform* volumes = nullptr;
  std::vector<KeepClear>& keepClear;  // the scenery keeps clear of the computer's line
};

void BuildRaceLines(const RaceLinesBuild& b);

}  // namespace rx
