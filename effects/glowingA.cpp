/*
 * Alternates two colours on a timer, handing each change to Apply, which colours the first kind of
 * component it finds.
 */
#include "effects/glowingA.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace rx {

void glowingA::Start() {
  second_ = true;
  timer_ = 0.0f;
  Apply(_color2);
}

void glowingA::Update() {
  timer_ += Time::deltaTime();
  // A zero or negative interval stops the switching, leaving the colour as it is.
  if (f_Targettimer <= 0.0f || timer_ < f_Targettimer) return;
  // Subtracting keeps the overshoot: 0.52 against 0.5 carries 0.02 into the next interval, so the
  // rhythm does not drift.
  timer_ -= f_Targettimer;
  second_ = !second_;
  Apply(second_ ? _color2 : _color1);
}

void glowingA::Apply(const Vec4& color) {
  if (Image* image = GetComponent<Image>()) {
    image->color = color;
  } else if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) {
    sprite->color = color;
  } else if (MeshRenderer* mesh = GetComponent<MeshRenderer>(); mesh && mesh->material) {
    mesh->material->color = color;
    mesh->material->emission = Vec3(color) * 0.6f;
  }
}

}  // namespace rx
