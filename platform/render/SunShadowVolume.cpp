/*
 * Fits an orthographic box around the shadowed part of the view and maps world boxes onto its
 * texels. Follow keeps the box until the light, reach or position has changed enough, then
 * rebuilds the matrix that TexelRect projects with. Follow must therefore have placed a box before
 * TexelRect gives a useful answer.
 */
#include "platform/render/SunShadowVolume.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace rx {

bool SunShadowVolume::Follow(const Vec3& sunDirection, const Vec3& eye, const Vec3& forward, float reach) {
  // Reach 100 with slack 12 needs a sphere of radius 60, centred 45 ahead, in a box of half-width
  // 72.
  const float needRadius = std::max(reach, 1.0f) * 0.6f;
  const Vec3 needCentre = eye + forward * (std::max(reach, 1.0f) * 0.45f);
  const bool sameLight = valid_ && glm::dot(sunDirection, sunDirection_) > 0.99999f &&
                         std::fabs(needRadius - needRadius_) < 1e-3f;
  if (!sameLight) {
    // An up axis almost parallel to the light would leave lookAt without a usable side vector.
    const Vec3 up = std::fabs(sunDirection.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    view_ = glm::lookAtLH(Vec3(0.0f), sunDirection, up);
  }
  // The view only rotates, so this centre can be compared with the old one only while the light is
  // unchanged.
  const Vec3 c = Vec3(view_ * Vec4(needCentre, 1.0f));
  const Vec3 off = c - centre_;
  if (sameLight && std::fabs(off.x) <= slack_ && std::fabs(off.y) <= slack_ && std::fabs(off.z) <= slack_) return false;

  // Ahead of the view in the way it has been going, so that the new box lasts longer; never so far
  // that the sphere would leave it.
  Vec3 lead(0.0f);
  if (sameLight && glm::length(off) > 1e-4f) lead = glm::normalize(off) * (slack_ * 0.6f);
  sunDirection_ = sunDirection;
  needRadius_ = needRadius;
  radius_ = needRadius + slack_;
  centre_ = c + lead;
  const float step = texel();
  centre_.x = std::floor(centre_.x / step) * step;
  centre_.y = std::floor(centre_.y / step) * step;
  // The box reaches twice as far towards the sun as away from it, to take in casters outside the
  // sphere; depthRange() repeats the total of 4.5 radii.
  const Mat4 proj = glm::orthoLH_NO(centre_.x - radius_, centre_.x + radius_, centre_.y - radius_, centre_.y + radius_,
                                    centre_.z - radius_ * 3.0f, centre_.z + radius_ * 1.5f);
  viewProj_ = proj * view_;
  valid_ = true;
  return true;
}

std::array<int, 4> SunShadowVolume::TexelRect(const Bounds& world) const {
  Vec2 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner = world.center + Vec3(i & 1 ? world.extents.x : -world.extents.x,
                                            i & 2 ? world.extents.y : -world.extents.y,
                                            i & 4 ? world.extents.z : -world.extents.z);
    const Vec4 clip = viewProj_ * Vec4(corner, 1.0f);
    const Vec2 texels = (Vec2(clip) * 0.5f + 0.5f) * static_cast<float>(mapSize_);
    lo = glm::min(lo, texels);
    hi = glm::max(hi, texels);
  }
  // Texels 10.3 to 12.6 become 9 to 14.
  const int x0 = std::clamp(static_cast<int>(std::floor(lo.x)) - 1, 0, mapSize_);
  const int y0 = std::clamp(static_cast<int>(std::floor(lo.y)) - 1, 0, mapSize_);
  const int x1 = std::clamp(static_cast<int>(std::ceil(hi.x)) + 1, 0, mapSize_);
  const int y1 = std::clamp(static_cast<int>(std::ceil(hi.y)) + 1, 0, mapSize_);
  return {x0, y0, x1, y1};
}

}  // namespace rx
