/*
 * Starts one endless scale tween; the factor 1 leaves z unscaled.
 */
#include "effects/PingPong.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace rx {

void PingPong::Start() {
  Tween::ScaleBy(gameObject(), Vec3(X, Y, 1.0f), time).Ease(effectType).Loop(LoopType::PingPong).Local();
}

}  // namespace rx
