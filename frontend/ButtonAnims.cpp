#include "frontend/ButtonAnims.h"

#include "frontend/MoveUIBase.h"
#include "platform/ui/Image.h"

namespace rx {

void ButtonAnims::Start() {
  _buttons.clear();
  for (MoveUIBase* element : GetComponentsInChildren<MoveUIBase>()) _buttons.emplace_back(element);
  started_ = true;
  if (mb_IsOnStart) CallAllAnims();
}

void ButtonAnims::OnEnable() {
  // The first enable comes before Start, which collects the elements and plays the show itself.
  if (!started_ || !showOnEnable) return;
  ResetAll();
  CallAllAnims();
}

void ButtonAnims::ResetAll() {
  for (const Ref<MoveUIBase>& element : _buttons) {
    if (MoveUIBase* e = element.get()) e->ResetToHidden();
  }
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
