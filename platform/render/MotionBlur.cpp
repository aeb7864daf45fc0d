/*
 * Eases the blur towards its target each frame; registration lasts from Awake to OnDestroy, not
 * per enable, so a disabled effect can still fade out.
 */
#include "platform/render/MotionBlur.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/RenderSystem.h"

namespace rx {

void MotionBlur::Advance(float dt) {
  const float target = isActiveAndEnabled() ? Mathf::Clamp(maximumBlur, 0.0f, 0.95f) : 0.0f;
  blurAmount = Mathf::Lerp(blurAmount, target, dt * 10.0f);
}

void MotionBlur::Awake() { RenderSystem::Current().Add(this); }
void MotionBlur::OnDestroy() { RenderSystem::Current().Remove(this); }

}  // namespace rx
