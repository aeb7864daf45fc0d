#pragma once
// The warning sign beside the speed read-out: shown, in the palette's warning colour, while the train
// runs above the limit in force (the same rule that turns the read-out to its warning colour), so the
// warning does not rest on colour alone. It sits on the sign's own object and shows or hides the
// sign's graphics (its Image, painted `warningColour`, and the mark drawn on it); with no train it
// stays hidden.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class SpeedWarningSymbol : public Behaviour {
 public:
  Vec4 warningColour{1.0f, 0.28f, 0.22f, 1.0f};

  void Start() override;
  // After the level controller's Update has written the read-out for this frame.
  void LateUpdate() override;

  bool shown() const { return shown_; }

 private:
  void Show(bool on);
  bool shown_ = true;
};

}  // namespace rx
