/*
 * Hands the object's transform, axis and multiplier to the shared scaling helper at start.
 */
#include "effects/AutoScale.h"

#include "platform/core/GameObject.h"

namespace rx {

void AutoScale::Start() { ScaleController::setObjectScale(transform(), _axis, multiplier); }

}  // namespace rx
