#pragma once
// What every drawn component shares: shadow switches and an order for see-through drawing.
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace rx {

class Renderer : public Behaviour {
 public:
  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;  // see-through things: higher draws later (on top); ties back to front

  // The world-space box around what is drawn (for culling and sorting).
  virtual Bounds worldBounds() const = 0;
};

}  // namespace rx
