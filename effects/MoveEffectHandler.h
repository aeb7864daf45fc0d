#pragma once
// Slides its object in each time the object is enabled: from `defaultValue` units above, below, left
// or right of its first remembered local position back to that position, over `moveTime` seconds after
// `moveDelay`. A second enabling starts again from the remembered position, wherever the last slide
// left the object. Units are the parent's (canvas units on a page).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "state/Enums.h"

namespace rx {

class MoveEffectHandler : public Behaviour {
 public:
  eMOVE_MODE _moveMode = eMOVE_MODE::Up;
  float defaultValue = 1000.0f;
  float moveTime = 0.5f;   // seconds
  float moveDelay = 0.0f;  // seconds
  Ease ease = Ease::OutBack;
  // The local position the slide ends on; remembered on the first enabling while still zero.
  Vec3 _InitialPosition{0.0f};

  void OnEnable() override;

  // Where a slide starts for the given mode, relative to `home`.
  static Vec3 OffsetPosition(const Vec3& home, eMOVE_MODE mode, float distance);
};

}  // namespace rx
