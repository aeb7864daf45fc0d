/*
 * Lights join the render system's list on Awake and leave it on OnDestroy; sun() searches that
 * list afresh on each call.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"

namespace rx {

Light* Light::sun() {
  Engine* e = Engine::CurrentOrNull();
  RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
  if (!rs) return nullptr;
  Light* best = nullptr;
  for (Light* l : rs->lights()) {
    if (l->type != LightType::Directional || !l->isActiveAndEnabled() || l->pendingDestroy_) continue;
    // Strictly brighter, so among equals the light listed first stays the sun.
    if (!best || l->intensity > best->intensity) best = l;
  }
  return best;
}

void Light::Awake() { RenderSystem::Current().Add(this); }
void Light::OnDestroy() { RenderSystem::Current().Remove(this); }

}  // namespace rx
