#pragma once
// A screen motion-blur effect. Enabling it switches it on and disabling it off; the blur itself never
// jumps: every frame `blurAmount` moves towards `maximumBlur` (on) or 0 (off) by a lerp with the
// factor frame time × 10. The backend blends each frame with the frames before by the strongest
// amount of any effect on an active object.
#include "platform/core/Component.h"

namespace rx {

class MotionBlur final : public Behaviour {
 public:
  float maximumBlur = 0.6f;  // 0 … 0.95: share of the previous frames in what is shown
  float blurAmount = 0.0f;   // now, 0 … maximumBlur

  // One frame of the approach towards the target (called by the RenderSystem).
  void Advance(float dt);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace rx
