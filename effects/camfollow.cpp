/*
 * Copies the main camera's position plus offset, leaving the object where it is without one.
 */
#include "effects/camfollow.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace rx {

void camfollow::LateUpdate() {
  if (Camera* camera = Camera::main()) transform()->SetPosition(camera->transform()->position() + offset);
}

}  // namespace rx
