#include "frontend/ButtonAnimation.h"

#include "platform/core/GameObject.h"

namespace rx {

void ButtonAnimation::OnPointerDown(const PointerEventData& /*e*/) { _pressed = true; }

void ButtonAnimation::OnPointerUp(const PointerEventData& /*e*/) { _pressed = false; }

void ButtonAnimation::Update() {
  // Scales of duration 0, independent of the time scale: set directly.
  Transform* t = transform();
  if (_pressed && !mb_btnDown) {
    const Vec3 s = t->localScale();
    t->SetLocalScale(Vec3(0.9f, 0.9f, s.z));
    mb_btnDown = true;
  } else if (!_pressed && mb_btnDown) {
    const Vec3 s = t->localScale();
    t->SetLocalScale(Vec3(Scalval.x, Scalval.y, s.z));
    mb_btnDown = false;
  }
}

}  // namespace rx
