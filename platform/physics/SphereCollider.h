#pragma once
// A sphere of `radius` (world units, grown by the largest scale of its transform) around `center`.
#include "platform/physics/Collider.h"

namespace rx {

class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;

  detail::Shape WorldShape(const Mat4& m) const override { return detail::MakeSphere(m, center, radius); }

 protected:
  ShapeKey Key() const override { return {center, Vec3(radius, 0.0f, 0.0f), 1.0f}; }
};

}  // namespace rx
