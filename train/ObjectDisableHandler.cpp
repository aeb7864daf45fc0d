/*
 * Colliders without the driver tag leave the box on; the first driver entry switches it off even
 * when disableObject is empty.
 */
#include "train/ObjectDisableHandler.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace rx {

void ObjectDisableHandler::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kDriverTag)) return;
  if (GameObject* go = disableObject) go->SetActive(false);
  if (BoxCollider* own = GetComponent<BoxCollider>()) own->SetEnabled(false);
}

}  // namespace rx
