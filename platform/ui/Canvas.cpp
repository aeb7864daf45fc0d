/*
 * Works out a canvas's scale and size from the current screen, and keeps it registered with the
 * event system while enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/EventSystem.h"

namespace rx {

float Canvas::scaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return 1.0f;
  // Held to at least 1, so a zero or negative reference size cannot become the divisor.
  const float rw = std::max(referenceResolution.x, 1.0f);
  const float rh = std::max(referenceResolution.y, 1.0f);
  return std::min(static_cast<float>(Screen::width()) / rw, static_cast<float>(Screen::height()) / rh);
}

Vec2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::OnEnable() { EventSystem::Current().Register(this); }

void Canvas::OnDisable() {
  // Looked up as a pointer: with no event system there is nothing to leave.
  if (EventSystem* es = Engine::Current().FindSystem<EventSystem>()) es->Unregister(this);
}

}  // namespace rx
