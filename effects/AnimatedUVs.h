#pragma once
// A texture that runs on by itself: after every frame's updates the offset grows by
// `uvAnimationDirection` × frame time × `uvSpeed`, and while the object's renderer is enabled it
// becomes the "_MainTex" offset of the renderer's material.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class AnimatedUVs : public Behaviour {
 public:
  Vec2 uvAnimationDirection{1.0f, 0.0f};
  float uvSpeed = 0.1f;  // texture widths per second along the direction

  void LateUpdate() override;

  Vec2 uvOffset() const { return uvOffset_; }

 private:
  Vec2 uvOffset_{0.0f};
};

}  // namespace rx
