/*
 * Fixes both ends in Start, then places the object from game time alone, so objects with equal
 * speed swing in step.
 */
#include "effects/pingPongMove.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rx {

void pingPongMove::Start() {
  Vec3 origin = transform()->localPosition();
  start_ = origin + startPos;
  end_ = origin + endPos;
}

void pingPongMove::Update() {
  if (isTriggerControled) return;
  float t = Blend(Time::time(), speed, factor);
  transform()->SetLocalPosition(start_ + (end_ - start_) * t);
}

void pingPongMove::AfterDelya() { isTriggerControled = false; }

// With factor 0.5 the blend runs from 0.25 to 0.75; with factor 2 it is clamped and rests at each
// end.
float pingPongMove::Blend(float time, float speedValue, float factorValue) {
  return std::clamp((std::sin(time * speedValue) * factorValue + 1.0f) * 0.5f, 0.0f, 1.0f);
}

}  // namespace rx
