#pragma once
// The base of controls a finger presses (Button, Slider): the interactable flag and the tint of the
// control's target graphic (normal, pressed while any pointer holds it, disabled when not
// interactable). Pointer events that hit a child of a control (its label, its handle) go to the
// control (see EventSystem).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace rx {

class Selectable : public Behaviour {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // the tinted graphic; null: the Graphic on this object
  Vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // True while at least one pointer (finger, key binding, script) holds the control down.
  bool isPressed() const { return !pressedBy_.empty(); }
  // The tint multiplied into the target graphic's colour when drawn.
  Vec4 currentTint() const;
  Graphic* tintedGraphic() const;

  // Subclasses that override these call the base first.
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  std::vector<int> pressedBy_;  // pointer ids
};

}  // namespace rx
