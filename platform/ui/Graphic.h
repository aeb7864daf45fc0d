#pragma once
// Something a canvas draws: Image and Text. A Graphic with raycastTarget set catches pointers over its
// rect (even when fully transparent, which makes invisible touch areas possible); with it cleared,
// pointers pass through to whatever lies below.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class Graphic : public Behaviour {
 public:
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA 0 … 1
  bool raycastTarget = true;

  void SetAlpha(float a) { color.a = a; }
};

}  // namespace rx
