#pragma once
// A pulse: from creation on, the object's scale grows by the factors (`X`, `Y`) over `time` seconds
// and shrinks back, without end.
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace rx {

class PingPong : public Behaviour {
 public:
  float X = 1.3f;
  float Y = 1.3f;
  float time = 0.3f;  // seconds each way
  Ease effectType = Ease::Linear;

  void Start() override;
};

}  // namespace rx
