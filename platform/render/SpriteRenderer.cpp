/*
 * Registers each sprite with the render system while it lives, and works out its size and culling
 * box.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace rx {

Vec2 SpriteRenderer::size() const {
  if (!sprite) return Vec2(0.0f);
  // The lower bound avoids dividing by zero; 200 pixels at 100 per unit give 2.
  return sprite->size / std::max(sprite->pixelsPerUnit, 1e-6f);
}

void SpriteRenderer::Awake() { RenderSystem::Current().Add(this); }
void SpriteRenderer::OnDestroy() { RenderSystem::Current().Remove(this); }

Bounds SpriteRenderer::worldBounds() const {
  Vec2 s = size() * 0.5f;
  if (billboard) {
    // Any turn towards the camera stays inside the sphere around the picture.
    Vec3 scale = transform()->lossyScale();
    // Half the scaled diagonal: about 1.12 for a 2 by 1 sprite at scale 1.
    float r = glm::length(s * Vec2(scale));
    return Bounds{transform()->position(), Vec3(r)};
  }
  return Bounds{Vec3(0.0f), Vec3(s, 0.0f)}.Transformed(transform()->localToWorldMatrix());
}

}  // namespace rx
