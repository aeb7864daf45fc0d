#pragma once
// The sky: a gradient from the ground colour below the horizon, through the horizon colour, to the
// zenith colour straight up. Scenes keep several and swap the one in RenderSettings (sections of a
// route, weather).
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace rx {

class SkyMaterial {
 public:
  std::string name = "Sky";
  Vec4 zenithColor{0.23f, 0.47f, 0.82f, 1.0f};
  Vec4 horizonColor{0.72f, 0.84f, 0.94f, 1.0f};
  Vec4 groundColor{0.42f, 0.40f, 0.36f, 1.0f};
  float exponent = 0.6f;  // below 1 the zenith colour spreads down sooner; above 1 the horizon band widens

  // The colour seen along world direction `dir` (need not be unit length). The backend's sky shader
  // computes the same.
  Vec4 ColorAt(const Vec3& dir) const;
};

using SkyMaterialPtr = std::shared_ptr<SkyMaterial>;

}  // namespace rx
