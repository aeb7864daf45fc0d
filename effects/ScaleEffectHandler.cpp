/*
 * Restarts the growth on each enable, first clearing whatever an interrupted earlier run left
 * behind.
 */
#include "effects/ScaleEffectHandler.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"

namespace rx {

void ScaleEffectHandler::OnEnable() {
  if (myAnimator) myAnimator->SetEnabled(false);
  GameObject* go = gameObject();
  Tween::Stop(go);
  // ScaleFrom ends at the scale the object has now, so a half-grown size must be put back to 1
  // first.
  transform()->SetLocalScale(Vec3(1.0f));
  Animator* animator = myAnimator;
  Tween::ScaleFrom(go, Vec3(0.0f), scaleTime)
      .Delay(scaleDelay)
      .Ease(ease)
      .Owner(this)
      .OnComplete([animator] {
        if (animator) animator->SetEnabled(true);
      });
  if (NeedLoopAnim) {
    Vec3 euler = transform()->localEulerAngles();
    // Starts at one extreme, so the ping-pong tween covers the full 20 degrees.
    transform()->SetLocalEulerAngles(Vec3(euler.x, euler.y, 10.0f));
    Tween::RotateTo(go, Vec3(euler.x, euler.y, -10.0f), 1.0f)
        .Ease(Ease::Linear)
        .Loop(LoopType::PingPong)
        .Local()
        .Axes(Axis::Z);
  }
}

}  // namespace rx
