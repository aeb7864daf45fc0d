#pragma once
// Draws a sprite as a flat picture in its object's XY plane, facing -Z (towards a camera looking along
// +Z), centred on the object, sprite.size / sprite.pixelsPerUnit world units large before scaling.
// Unlit and see-through; `billboard` turns it to face the camera instead.
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace rx {

class SpriteRenderer final : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Vec4 color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
  bool billboard = false;

  SpriteRenderer() { castShadows = false; }

  // Width and height in world units at scale 1 (zero without a sprite).
  Vec2 size() const;

  void Awake() override;
  void OnDestroy() override;
  Bounds worldBounds() const override;
};

}  // namespace rx
