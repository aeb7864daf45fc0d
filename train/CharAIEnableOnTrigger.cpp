#include "train/CharAIEnableOnTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PathMover.h"
#include "train/CharacterAnimSelector.h"

namespace rx {

void CharAIEnableOnTrigger::OnTriggerToEnableAICharsMovement() {
  for (const Ref<GameObject>& walker : _CharsAIScript) {
    GameObject* go = walker;
    if (!go) continue;
    // A figure with an animation selector walks as it moves; one without only moves.
    if (auto* anim = go->GetComponent<CharacterAnimSelector>()) {
      anim->walk = true;
      anim->NormalWalk = true;
      anim->_changeState = true;
    }
    if (auto* mover = go->GetComponent<PathMover>()) mover->StartMove();
  }
}

}  // namespace rx
