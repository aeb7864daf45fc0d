#pragma once
// A renderer's light-map placement as it was baked: which light map (index) and where in it
// (scale x, y, offset x, y). Kept on the object so LightMapScript can give it back after a load.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class Tiling : public Behaviour {
 public:
  int lightmapIndex = -1;
  Vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

}  // namespace rx
