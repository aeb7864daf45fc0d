#pragma once
// A blinking marker: every `f_Targettimer` seconds the object's image (or its sprite renderer, or its
// mesh's own material) switches between `_color2` and `_color1`, starting with `_color2`.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class glowingA : public Behaviour {
 public:
  float f_Targettimer = 0.5f;  // seconds each colour shows
  Vec4 _color1{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 _color2{1.0f, 0.85f, 0.2f, 1.0f};

  void Start() override;
  void Update() override;

  // Whether `_color2` is the colour shown now.
  bool showingSecond() const { return second_; }

 private:
  void Apply(const Vec4& color);
  float timer_ = 0.0f;
  bool second_ = true;
};

}  // namespace rx
