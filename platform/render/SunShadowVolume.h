#pragma once
// The box of world the sun's shadow map covers, and when it has to move.
//
// Shadows are seen over the nearer part of a view: a sphere `reach` × 0.6 round a point `reach` × 0.45
// ahead of the eye. The map covers a box a little larger than that sphere (by `slack` on every side)
// and stays where it is while the sphere stays inside, so that what the still casters drew into it can
// be kept from frame to frame; once the view has moved more than `slack` the box jumps ahead, a little
// beyond the sphere in the way it has been moving, and everything is drawn into it again. The box is
// placed in whole map texels, so that shadow edges do not crawl when it moves.
#include <array>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace rx {

class SunShadowVolume {
 public:
  // `mapSize`: the shadow map's width and height in texels; `slack`: world units the view may move
  // before the box follows.
  explicit SunShadowVolume(int mapSize = 2048, float slack = 12.0f) : mapSize_(mapSize), slack_(slack) {}

  // Places the box for the sun shining along `sunDirection` (unit) and a view from `eye` along
  // `forward` (unit) that shows shadows out to `reach` units. True when the box is new or has moved:
  // what was drawn into the map before no longer fits it.
  bool Follow(const Vec3& sunDirection, const Vec3& eye, const Vec3& forward, float reach);
  // Forgets the box: the next Follow places a new one.
  void Reset() { valid_ = false; }

  bool valid() const { return valid_; }
  // World to OpenGL clip space for drawing the map (x, y across it, z from the sun's side).
  const Mat4& viewProjection() const { return viewProj_; }
  // World units a map texel covers.
  float texel() const { return 2.0f * radius_ / static_cast<float>(mapSize_); }
  // World units between the box's near and far planes (along the sunlight).
  float depthRange() const { return radius_ * 4.5f; }
  // The map texels a world box falls on: {x0, y0, x1, y1}, x1 and y1 exclusive, clamped to the map
  // and one texel wider all round (filtered lookups reach that far); x1 <= x0 when it misses the map.
  std::array<int, 4> TexelRect(const Bounds& world) const;

 private:
  int mapSize_;
  float slack_;
  bool valid_ = false;
  Vec3 sunDirection_{0.0f, -1.0f, 0.0f};
  float needRadius_ = 0.0f;
  Mat4 view_{1.0f};
  Vec3 centre_{0.0f};  // in the sun's view space
  float radius_ = 1.0f;
  Mat4 viewProj_{1.0f};
};

}  // namespace rx
