#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"

namespace rx {

void Button::OnPointerClick(const PointerEventData& /*e*/) {
  if (!interactable || !isActiveAndEnabled()) return;
  const std::string objectName = name();  // a listener may rename or destroy the object
  onClick.Invoke(objectName);
}

}  // namespace rx
