#pragma once
// Fits a sprite to the screen an orthographic camera sees. With S the camera's orthographic size,
// W × H the screen in pixels and w × h the sprite's size in world units at scale 1:
//   sx = offset.x + S × ratio / H × W / w,   sy = offset.y + S × ratio / h
// so with ratio 2 the sprite covers the view exactly. Runs when created and again at the end of that
// frame (once the window has its final size).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class Camera;

class SpriteScaleController : public Behaviour {
 public:
  enum class StretchMode { Horizontal = 0, Vertical = 1, Both = 2, SpriteObject = 3 };

  Camera* _mCamera = nullptr;  // null: the main camera
  StretchMode stretchDirection = StretchMode::Both;
  Vec2 offset{0.0f};
  float ratio = 2.0f;

  void Start() override;
  void LateUpdate() override;

  // The scale the sprite gets (its z scale kept), or its present scale when nothing can be measured.
  Vec3 FittedScale() const;
  void Fit();

 private:
  bool refitted_ = false;
};

}  // namespace rx
