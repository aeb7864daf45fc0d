#pragma once
// What a level button of the level map knows of its level: the number of station stops and the time
// limit, both filled by the scene builder from the level's own file, and whether the level exists in
// this build at all (a level without a file shows the lock and cannot be opened).
#include "platform/core/Component.h"

namespace rx {

class LevelDetailsInLevelSelection : public Behaviour {
 public:
  int mi_StopsCount = 0;
  // Seconds.
  int mi_TimerCountinSec = 0;
  // False for a level that has no scene in this build.
  bool built = true;
};

}  // namespace rx
