/*
 * Swaps the box of a DirectionChangeEnable volume for a trigger sphere at start; other kinds keep
 * their collider.
 */
#include "train/TriggerPropertiesForTrain.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace rx {

void TriggerPropertiesForTrain::Start() {
  if (mTriggerState != eTRIGGER_STATE::DirectionChangeEnable) return;
  BoxCollider* box = GetComponent<BoxCollider>();
  // Without a box, no sphere is added.
  if (!box) return;
  box->SetEnabled(false);
  auto* sphere = gameObject()->AddComponent<SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = kDirectionChangeRadius;
}

}  // namespace rx
