#include "frontend/UIButtonClickAnimation.h"

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace rx {

void UIButtonClickAnimation::ChooseRestingScale() {
  const std::string_view n = name();
  mv_ButtonScale = (n == "Halt" || n == "Reverse" || n == "Horn") ? mv_ButtonOnClick : mv_ButtonOnClickDefault;
}

void UIButtonClickAnimation::OnPointerDown(const PointerEventData& /*e*/) {
  ChooseRestingScale();
  // A spring-back still running would otherwise pull the button down again.
  Tween::Stop(gameObject(), TweenKind::Scale);
  transform()->SetLocalScale(mv_ButtonScale + Vec3(0.2f));
}

void UIButtonClickAnimation::OnPointerUp(const PointerEventData& /*e*/) {
  ChooseRestingScale();
  Tween::ScaleTo(gameObject(), mv_ButtonScale, kSpringSeconds).Ease(Ease::OutBack);
}

}  // namespace rx
