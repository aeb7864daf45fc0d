#pragma once
// World-space collision shapes and the tests between them (internal to the physics layer).
// A box is an oriented box (centre, three unit axes, half extents); a sphere is a centre and a radius.
// Lengths in world units.
#include <array>

#include "platform/core/Math.h"

namespace rx::detail {

struct Aabb {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  Aabb Expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
  static Aabb Union(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }
};

struct Shape {
  bool sphere = false;
  Vec3 center{0.0f};
  std::array<Vec3, 3> axis{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};  // boxes only
  Vec3 half{0.5f};                                                        // boxes only
  float radius = 0.5f;                                                    // spheres only
  Aabb aabb;
};

// A box of `size` around `center`, both in the local space of the matrix `m` (scale included).
Shape MakeBox(const Mat4& m, const Vec3& center, const Vec3& size);
// A sphere around `center` (local to `m`); its radius grows with the largest scale of `m`.
Shape MakeSphere(const Mat4& m, const Vec3& center, float radius);

// True when the shapes overlap or lie closer than `margin` (touching counts).
bool Overlap(const Shape& a, const Shape& b, float margin);
// The point of the shape closest to `p` (p itself when inside).
Vec3 ClosestPoint(const Shape& s, const Vec3& p);
// A contact between two touching shapes: a point between their surfaces and the normal pointing
// from `b` towards `a`.
void ContactBetween(const Shape& a, const Shape& b, Vec3& point, Vec3& normal);
// First hit of the ray origin + t·dir (dir of unit length) with 0 <= t <= maxDistance. A ray that
// starts inside the shape does not hit it.
bool RayHit(const Shape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& t, Vec3& normal);

}  // namespace rx::detail
