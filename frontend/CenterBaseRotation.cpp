/*
 * Turns its object by reading the local angles, raising y by speed times frame time and writing
 * them back: 0.2 degrees for 0.02 s at speed 10.
 */
#include "frontend/CenterBaseRotation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rx {

void CenterBaseRotation::Update() {
  Transform* t = transform();
  Vec3 angles = t->localEulerAngles();
  angles.y += f_RotationSpeed * Time::deltaTime();
  t->SetLocalEulerAngles(angles);
}

}  // namespace rx
