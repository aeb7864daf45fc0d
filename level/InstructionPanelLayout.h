#pragma once
// Lays the tutorial's message out in its panel: over the OK button while the button shows, in the
// whole panel while the step goes on through the control itself (no OK button), so the text never
// sits over an empty gap. Margins in canvas units.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Image;
class RectTransform;

class InstructionPanelLayout : public Behaviour {
 public:
  Ref<Image> okButton;
  Ref<RectTransform> text;
  float side = 24.0f;
  float top = 12.0f;
  float bottomWithOk = 80.0f;
  float bottomAlone = 12.0f;

  void LateUpdate() override;

 private:
  int laidOut_ = -1;  // 1: over the button, 0: alone, -1: not yet
};

}  // namespace rx
