/*
 * Passes the driver collider's entry on to the level controller; without a controller, nothing
 * happens.
 */
#include "train/ValueHandler.h"

#include "level/GamePlayManager.h"
#include "platform/physics/Collider.h"

namespace rx {

void ValueHandler::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kDriverTag)) return;
  if (GamePlayManager* level = GamePlayManager::Instance()) level->RequestToResetDirectionChangeValue();
}

}  // namespace rx
