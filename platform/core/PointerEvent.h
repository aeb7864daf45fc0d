#pragma once
// What the UI's event system hands to a component's pointer hooks.
#include "platform/core/Math.h"

namespace rx {

struct PointerEventData {
  int pointerId = 0;       // a finger id, or 0 for the mouse / first touch
  Vec2 position{0, 0};     // screen pixels from the bottom-left corner
  Vec2 delta{0, 0};        // movement since the last event of this pointer, pixels
  Vec2 pressPosition{0, 0};
  float pressTime = 0.0f;  // unscaled seconds when the pointer went down
};

}  // namespace rx
