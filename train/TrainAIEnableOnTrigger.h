#pragma once
// Companion of an AITrainStart volume: the computer train that the volume starts.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class AIWayPointMovement;

class TrainAIEnableOnTrigger : public Behaviour {
 public:
  Ref<AIWayPointMovement> _TrainAIScript;

  // Sets the train going (nothing when none is linked).
  void OnTriggerToEnableAIMovement();
};

}  // namespace rx
