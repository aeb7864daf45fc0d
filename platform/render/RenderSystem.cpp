/*
 * Steps particle systems and blur effects each frame, calls the draw hook if one is set, and
 * reports the strongest active blur.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/ParticleSystem.h"

namespace rx {

RenderSystem& RenderSystem::Current() { return Engine::Current().System<RenderSystem>(); }

float RenderSystem::motionBlurAmount() const {
  float amount = 0.0f;
  for (const MotionBlur* m : motionBlurs_) {
    if (m->gameObject()->activeInHierarchy()) amount = std::max(amount, m->blurAmount);
  }
  return amount;
}

void RenderSystem::OnTweens(float scaledDt, float /*unscaledDt*/) {
  // size() is read again on each pass, so a system added from within Simulate does not invalidate
  // the loop.
  for (size_t i = 0; i < particleSystems_.size(); ++i) {
    ParticleSystem* p = particleSystems_[i];
    if (p->isActiveAndEnabled()) p->Simulate(scaledDt);
  }
  for (MotionBlur* m : motionBlurs_) m->Advance(scaledDt);
}

void RenderSystem::OnDraw() {
  if (drawHook_) drawHook_();
}

}  // namespace rx
