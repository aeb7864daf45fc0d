#pragma once
// The press effect of a button: it grows by 0.2 at once while a pointer is down and springs back to
// its resting scale over a quarter of a second (easeOutBack) when the pointer lifts. The driving
// buttons "Halt", "Reverse" and "Horn" rest at 1.2, every other button at 1.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class UIButtonClickAnimation : public Behaviour {
 public:
  static constexpr float kSpringSeconds = 0.25f;

  // The resting scale chosen for the current press.
  Vec3 mv_ButtonScale{1.0f};
  Vec3 mv_ButtonOnClick{1.2f, 1.2f, 1.2f};
  Vec3 mv_ButtonOnClickDefault{1.0f, 1.0f, 1.0f};

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  void ChooseRestingScale();
};

}  // namespace rx
