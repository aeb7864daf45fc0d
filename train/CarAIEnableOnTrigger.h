#pragma once
// Companion of an AICarStart volume: the cars (path movers) that drive through a level crossing once
// the train comes near.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class PathMover;

class CarAIEnableOnTrigger : public Behaviour {
 public:
  std::vector<Ref<PathMover>> _CarsAIScript;

  // Starts every car of the list (missing ones are skipped).
  void OnTriggerToEnableAIMovement();
};

}  // namespace rx
