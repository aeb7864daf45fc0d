#pragma once
// A pressable control. A click (a pointer put down and lifted over it, or a bound key pressed and
// released) reports the button's object name to `onClick`, which the scene binds to its page
// dispatcher: `button->onClick = [](const std::string& name) { … };`. No report while not interactable.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace rx {

class Button final : public Selectable {
 public:
  UiEvent<const std::string&> onClick;
  // Pressed by the back key when it is the topmost reachable one (a page's Back, a pop-up's No).
  bool cancelButton = false;

  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace rx
