#pragma once
// A race train as the train's own components see it. The race's trigger handler, on the root object
// of each race train (the player's and the computer's), derives from this. The single-player trigger
// handler, train movement and the wheels look for it by this type, so they can tell a race train, and
// the computer's one, without knowing the race. A train without one is a single-player train and
// behaves exactly as in a numbered level.
#include "platform/core/Component.h"

namespace rx {

class RaceTrainHandler : public Behaviour {
 public:
  // True on the computer's race train: train movement then reads the level controller's computer
  // throttle and brake (f_DiffInSpeed_AI, mb_IsAIBreak) instead of the player's.
  virtual bool computerDriven() const = 0;
};

}  // namespace rx
