/*
 * Copies local rotations pair by pair up to the shorter list's length, skipping pairs with a
 * missing transform.
 */
#include "train/TrainWheels.h"

#include <algorithm>

namespace rx {

void TrainWheels::FixedUpdate() {
  const size_t n = std::min(_WheelColliders.size(), _Wheels.size());
  for (size_t i = 0; i < n; ++i) {
    Transform* physical = _WheelColliders[i];
    Transform* visible = _Wheels[i];
    if (physical && visible) visible->SetLocalRotation(physical->localRotation());
  }
}

}  // namespace rx
