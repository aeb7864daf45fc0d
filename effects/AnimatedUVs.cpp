/*
 * Scrolls a material's main texture by a running offset.
 */
#include "effects/AnimatedUVs.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace rx {

void AnimatedUVs::LateUpdate() {
  // Advances even while the renderer is off, so the texture does not resume from a stale offset.
  uvOffset_ += uvAnimationDirection * (Time::deltaTime() * uvSpeed);
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (renderer && renderer->enabled() && renderer->material) {
    renderer->material->SetTextureOffset("_MainTex", uvOffset_);
  }
}

}  // namespace rx
