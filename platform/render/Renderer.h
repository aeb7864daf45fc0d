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
  // Baked light: an index into RenderSettings::lightmaps (-1 none) and the part of that map this
  // renderer uses (scale x, y, offset x, y). Kept as content data; the drawing backend lights in real
  // time and does not sample them.
  int lightmapIndex = -1;
  Vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

  // The world-space box around what is drawn (for culling and sorting).
  virtual Bounds worldBounds() const = 0;
};

}  // namespace rx
