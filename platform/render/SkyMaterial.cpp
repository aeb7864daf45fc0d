#include "platform/render/SkyMaterial.h"

namespace rx {

Vec4 SkyMaterial::ColorAt(const Vec3& dir) const {
  float len = glm::length(dir);
  float up = len > 0.0f ? dir.y / len : 0.0f;
  if (up >= 0.0f) return glm::mix(horizonColor, zenithColor, std::pow(up, exponent));
  // Below the horizon the ground colour takes over quickly, as the ground fills the view there.
  return glm::mix(horizonColor, groundColor, std::pow(-up, 0.5f));
}

}  // namespace rx
