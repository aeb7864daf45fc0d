/*
 * Restarts a slide-in tween on each enabling, with the remembered position as its fixed end.
 */
#include "effects/MoveEffectHandler.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace rx {

void MoveEffectHandler::OnEnable() {
  Transform* t = transform();
  if (_InitialPosition == Vec3(0.0f)) _InitialPosition = t->localPosition();
  // An earlier slide must end before the position is reset, or it could go on moving the object.
  // MoveFrom then needs the object at its end position, since only the start is passed.
  Tween::Stop(gameObject(), TweenKind::Move);
  t->SetLocalPosition(_InitialPosition);
  Tween::MoveFrom(gameObject(), OffsetPosition(_InitialPosition, _moveMode, defaultValue), moveTime)
      .Delay(moveDelay)
      .Ease(ease)
      .Local();
}

Vec3 MoveEffectHandler::OffsetPosition(const Vec3& home, eMOVE_MODE mode, float distance) {
  switch (mode) {
    case eMOVE_MODE::Up: return home + Vec3(0.0f, distance, 0.0f);
    case eMOVE_MODE::Down: return home - Vec3(0.0f, distance, 0.0f);
    case eMOVE_MODE::Left: return home - Vec3(distance, 0.0f, 0.0f);
    case eMOVE_MODE::Right: return home + Vec3(distance, 0.0f, 0.0f);
  }
  return home;
}

}  // namespace rx
