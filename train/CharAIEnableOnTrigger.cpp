#include "train/CharAIEnableOnTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PathMover.h"

// The figures' animation selector comes with the passenger code; until it is built the walkers only
// move.
#if __has_include("train/CharacterAnimSelector.h")
#include "train/CharacterAnimSelector.h"
#define RX_TRAIN_HAS_ANIM_SELECTOR 1
#endif

namespace rx {

void CharAIEnableOnTrigger::OnTriggerToEnableAICharsMovement() {
  for (const Ref<GameObject>& walker : _CharsAIScript) {
    GameObject* go = walker;
    if (!go) continue;
#if RX_TRAIN_HAS_ANIM_SELECTOR
    if (auto* anim = go->GetComponent<CharacterAnimSelector>()) {
      anim->walk = true;
      anim->NormalWalk = true;
      anim->_changeState = true;
    }
#endif
    if (auto* mover = go->GetComponent<PathMover>()) mover->StartMove();
  }
}

}  // namespace rx
