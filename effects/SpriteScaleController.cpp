/*
 * Works out a scale from the camera and screen, and applies it in Start and once more in the first
 * LateUpdate. The result comes from the sprite's size and not its present scale, so fitting twice
 * does not compound.
 */
#include "effects/SpriteScaleController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace rx {

void SpriteScaleController::Start() { Fit(); }

void SpriteScaleController::LateUpdate() {
  if (refitted_) return;
  refitted_ = true;
  Fit();
}

Vec3 SpriteScaleController::FittedScale() const {
  Vec3 s = transform()->localScale();
  const Camera* cam = _mCamera ? _mCamera : Camera::main();
  const SpriteRenderer* renderer = GetComponent<SpriteRenderer>();
  if (!cam || !renderer) return s;
  Vec2 size = renderer->size();
  if (size.x <= 0.0f || size.y <= 0.0f) return s;
  float S = cam->orthographicSize;
  float W = static_cast<float>(Screen::width());
  float H = static_cast<float>(Screen::height());
  // With S 5, ratio 2, a 1920 × 1080 screen and a sprite 4 wide, this is 10 / 1080 × 1920 / 4,
  // about 4.44.
  float sx = offset.x + S * ratio / H * W / size.x;
  float sy = offset.y + S * ratio / size.y;
  switch (stretchDirection) {
    case StretchMode::Horizontal: s.x = sx; break;
    case StretchMode::Vertical: s.y = sy; break;
    case StretchMode::Both: s.x = sx; s.y = sy; break;
    // The width's factor goes on both axes, which keeps the sprite's proportions.
    case StretchMode::SpriteObject: s.x = sx; s.y = sx; break;
  }
  return s;
}

void SpriteScaleController::Fit() { transform()->SetLocalScale(FittedScale()); }

}  // namespace rx
