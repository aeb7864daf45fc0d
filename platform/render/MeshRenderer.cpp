#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace rx {

void MeshRenderer::Awake() { RenderSystem::Current().Add(this); }
void MeshRenderer::OnDestroy() { RenderSystem::Current().Remove(this); }

Bounds MeshRenderer::worldBounds() const {
  Bounds local = mesh ? mesh->bounds() : Bounds{};
  return local.Transformed(transform()->localToWorldMatrix());
}

}  // namespace rx
