/*
 * Uses mTriggerState as a one-shot latch: OnTriggered lowers the arms only while it reads
 * HornGateClose, and either reset sets it again. Lowering and raising share TurnArms and differ
 * only in angle and duration.
 */
#include "train/OnTriggerFunctionalities.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace rx {

void OnTriggerFunctionalities::OnTriggered() {
  if (mTriggerState == eTRIGGER_STATE::HornGateClose) OnHornTriggerEnter();
  mTriggerState = eTRIGGER_STATE::None;
}

void OnTriggerFunctionalities::OnHornTriggerEnter() { TurnArms(kArmDownAngle, kArmDownSeconds); }

void OnTriggerFunctionalities::OnHornReset() {
  mTriggerState = eTRIGGER_STATE::HornGateClose;
  TurnArms(kArmUpAngle, 0.0f);
}

void OnTriggerFunctionalities::OnHornResetTrigger() { mTriggerState = eTRIGGER_STATE::HornGateClose; }

void OnTriggerFunctionalities::TurnArms(float angle, float seconds) {
  // Only the two arms of the crossing turn; any further entries are not gate arms.
  for (size_t i = 0; i < _ArrayOfObjects.size() && i < 2; ++i) {
    GameObject* arm = _ArrayOfObjects[i];
    if (!arm) continue;
    // Y and Z are carried over from the arm's present rotation, so an arm at (310, 90, 0) gets the
    // target (0, 90, 0).
    const Vec3 euler = arm->transform()->localEulerAngles();
    Tween::RotateTo(arm, Vec3(angle, euler.y, euler.z), seconds).Ease(Ease::Linear).Local().Axes(Axis::X);
  }
}

}  // namespace rx
