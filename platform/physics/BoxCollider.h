#pragma once
// A box, oriented and scaled by its transform: `size` (world units, local axes) around `center`.
#include "platform/physics/Collider.h"

namespace rx {

class BoxCollider final : public Collider {
 public:
  Vec3 size{1.0f};

  detail::Shape WorldShape(const Mat4& m) const override { return detail::MakeBox(m, center, size); }

 protected:
  ShapeKey Key() const override { return {center, size, 0.0f}; }
};

}  // namespace rx
