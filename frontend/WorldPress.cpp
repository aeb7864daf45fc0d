/*
 * Turns a press that begins this frame into the 3D collider under it, giving up early when there
 * is no press, a control covers the pointer or no main camera exists.
 */
#include "frontend/WorldPress.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace rx {

Collider* WorldColliderPressed() {
  const bool pressed = Input::GetMouseButtonDown(0) ||
                       std::any_of(Input::touches().begin(), Input::touches().end(), [](const Touch& t) {
                         // The mouse's own touch entry is left out because the button test above
                         // already covers it.
                         return t.phase == TouchPhase::Began && t.fingerId != Input::kMouseFinger;
                       });
  if (!pressed) return nullptr;
  const Vec2 pointer = Input::primaryPointerPosition();
  if (EventSystem::Current().Raycast(pointer)) return nullptr;
  Camera* camera = Camera::main();
  if (!camera) return nullptr;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(pointer), hit)) return nullptr;
  return hit.collider;
}

}  // namespace rx
