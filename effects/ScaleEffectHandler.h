#pragma once
// Grows its object from nothing each time the object is enabled: scale (0, 0, 0) to (1, 1, 1) over
// `scaleTime` seconds after `scaleDelay`, with its animator `myAnimator` held off until the growth is
// done. With `NeedLoopAnim` the object also rocks about its local z axis between +10 and -10 degrees,
// one second each way, for as long as it is shown.
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace rx {

class Animator;

class ScaleEffectHandler : public Behaviour {
 public:
  Animator* myAnimator = nullptr;  // may stay null
  float scaleTime = 0.4f;          // seconds
  float scaleDelay = 0.0f;         // seconds
  Ease ease = Ease::OutBack;
  bool NeedLoopAnim = false;

  void OnEnable() override;
};

}  // namespace rx
