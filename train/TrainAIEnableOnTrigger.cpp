/*
 * Starts the linked computer train by raising its mb_IsStart flag.
 */
#include "train/TrainAIEnableOnTrigger.h"

#include "train/AIWayPointMovement.h"

namespace rx {

void TrainAIEnableOnTrigger::OnTriggerToEnableAIMovement() {
  if (AIWayPointMovement* train = _TrainAIScript) train->mb_IsStart = true;
}

}  // namespace rx
