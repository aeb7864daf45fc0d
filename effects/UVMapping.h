#pragma once
// A scrolling texture (water, clouds, a conveyor): reads the "_MainTex" offset of `_Material` (the
// object's own material when unset) when created, and each frame moves it by `mf_XSpeed` and
// `mf_YSpeed` texture widths a second on the axes switched on, writing it back.
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace rx {

class UVMapping : public Behaviour {
 public:
  MaterialPtr _Material;  // null: the material of the object's MeshRenderer
  bool mb_IsXMovement = false;
  bool mb_IsYMovement = false;
  float mf_XSpeed = 0.0f;  // texture widths per second
  float mf_YSpeed = 0.0f;

  void Start() override;
  void Update() override;

  Vec2 offset() const { return offset_; }

 private:
  MaterialPtr material_;
  Vec2 offset_{0.0f};
};

}  // namespace rx
