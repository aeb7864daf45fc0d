/*
 * One call sends StartMove to each listed car; nothing here remembers earlier calls.
 */
#include "train/CarAIEnableOnTrigger.h"

#include "platform/physics/PathMover.h"

namespace rx {

void CarAIEnableOnTrigger::OnTriggerToEnableAIMovement() {
  for (const Ref<PathMover>& car : _CarsAIScript) {
    if (PathMover* mover = car) mover->StartMove();
  }
}

}  // namespace rx
