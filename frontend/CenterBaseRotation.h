#pragma once
// The turntable under the shown trains: turns about the vertical axis at f_RotationSpeed degrees per
// second (scaled time); the other two angles stay as they are.
#include "platform/core/Component.h"

namespace rx {

class CenterBaseRotation : public Behaviour {
 public:
  float f_RotationSpeed = 10.0f;  // degrees per second

  void Update() override;
};

}  // namespace rx
