#pragma once
// Stretches its object on one axis to the screen's aspect ratio (W / H) when created, through
// ScaleController::setObjectScale: a backdrop that must be as wide as any screen.
#include "effects/ScaleController.h"
#include "platform/core/Component.h"

namespace rx {

class AutoScale : public Behaviour {
 public:
  CURRENT_AXIS _axis = CURRENT_AXIS::X_AXIS;
  float multiplier = 1.0f;

  void Start() override;
};

}  // namespace rx
