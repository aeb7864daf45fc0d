#pragma once
// The other press effect: while a pointer holds the button it shows at 0.9 in x and y, and it returns
// to `Scalval` once released. The look follows the press state once a frame (on real time, so it also
// works while the game is paused), so a press let go within the same frame never shows.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class ButtonAnimation : public Behaviour {
 public:
  bool _pressed = false;
  // The pressed look is applied.
  bool mb_btnDown = false;
  // The released scale.
  Vec3 Scalval{1.0f, 1.0f, 1.0f};

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Update() override;
};

}  // namespace rx
