#include "frontend/ButtonAnims.h"

#include "frontend/MoveUIBase.h"
#include "platform/ui/Image.h"

namespace rx {

void ButtonAnims::Start() {
  _buttons.clear();
  for (MoveUIBase* element : GetComponentsInChildren<MoveUIBase>()) _buttons.emplace_back(element);
  if (mb_IsOnStart) CallAllAnims();
}

void ButtonAnims::CallAllAnims() {
  if (blackScreen && _blackTexture) {
    if (Image* backdrop = _blackTexture->GetComponent<Image>()) backdrop->SetEnabled(true);
  }
  // An element destroyed since the group was collected reads null and is skipped.
  for (const Ref<MoveUIBase>& element : _buttons) {
    if (MoveUIBase* e = element.get()) e->CallStart();
  }
}

void ButtonAnims::ReverseAll() {
  if (blackScreen && _blackTexture) {
    if (Image* backdrop = _blackTexture->GetComponent<Image>()) backdrop->SetEnabled(false);
  }
  for (const Ref<MoveUIBase>& element : _buttons) {
    if (MoveUIBase* e = element.get()) e->Reverse();
  }
}

}  // namespace rx
