/*
 * Keeps a renderer listed in the render system from Awake to OnDestroy, and stores its world box
 * between calls.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace rx {

void MeshRenderer::Awake() { RenderSystem::Current().Add(this); }
void MeshRenderer::OnDestroy() { RenderSystem::Current().Remove(this); }

Bounds MeshRenderer::worldBounds() const {
  const Mat4& matrix = transform()->localToWorldMatrix();
  const Bounds local = mesh ? mesh->bounds() : Bounds{};
  // Compares values and not the mesh pointer: bounds recalculated in place are noticed, while
  // another mesh with equal bounds reuses the stored box.
  if (!cached_ || local.center != cachedLocal_.center || local.extents != cachedLocal_.extents ||
      matrix != cachedMatrix_) {
    cached_ = true;
    cachedLocal_ = local;
    cachedMatrix_ = matrix;
    cachedWorld_ = local.Transformed(matrix);
  }
  return cachedWorld_;
}

}  // namespace rx
