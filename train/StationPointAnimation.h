#pragma once
// The pulsing station marker: its colour fades to _ToColor and back over _Time seconds, without end.
// The colour is that of the object's mesh (on its own copy of the material), sprite or UI graphic.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class StationPointAnimation : public Behaviour {
 public:
  Vec4 _ToColor{1.0f, 1.0f, 1.0f, 1.0f};
  // Seconds of one fade.
  float _Time = 1.0f;

  void Start() override;
};

}  // namespace rx
