/*
 * Derives the pressed state and tint from a list of pointer ids that down events fill and up
 * events or disabling empty.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace rx {

Vec4 Selectable::currentTint() const {
  if (!interactable) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

Graphic* Selectable::tintedGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  // Each id is stored once, so one up undoes repeated downs from that pointer.
  if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end()) pressedBy_.push_back(e.pointerId);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  pressedBy_.erase(std::remove(pressedBy_.begin(), pressedBy_.end(), e.pointerId), pressedBy_.end());
}

void Selectable::OnDisable() { pressedBy_.clear(); }

}  // namespace rx
