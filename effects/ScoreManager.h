#pragma once
// The running score of destroyed targets; ballDestroy adds to it. It has no behaviour of its own.
#include "platform/core/Component.h"

namespace rx {

class ScoreManager : public Behaviour {
 public:
  static inline int score = 0;

  static void ResetStatics() { score = 0; }
};

}  // namespace rx
