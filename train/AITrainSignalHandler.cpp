/*
 * Filters trigger entries by the collider's own tag, then turns the linked signal green; the box
 * is switched off even when no signal is linked.
 */
#include "train/AITrainSignalHandler.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "train/TrainSignalHandler.h"

namespace rx {

void AITrainSignalHandler::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kComputerTrainTag)) return;
  if (TrainSignalHandler* signal = _trainSignalHandler) signal->SetSignalToGreen();
  if (BoxCollider* own = GetComponent<BoxCollider>()) own->SetEnabled(false);
}

}  // namespace rx
