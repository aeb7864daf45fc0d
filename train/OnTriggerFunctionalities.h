#pragma once
// A level crossing's gate logic, on its HornGateClose volume: the first entry of the engine lowers the
// two gate arms; later entries do nothing until the volume is armed again (endless track reuse).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "state/Enums.h"

namespace rx {

class OnTriggerFunctionalities : public Behaviour {
 public:
  // HornGateClose while armed, None once used.
  eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::HornGateClose;
  // The two gate arms (elements 0 and 1).
  std::vector<Ref<GameObject>> _ArrayOfObjects;

  static constexpr float kArmDownAngle = 0.0f;   // degrees about the arm's local X
  static constexpr float kArmUpAngle = 310.0f;
  static constexpr float kArmDownSeconds = 1.0f;

  // Lowers the gates if armed; the volume is used afterwards in every case.
  void OnTriggered();
  // Turns both arms down to X angle 0 over 1 s.
  void OnHornTriggerEnter();
  // Arms the volume and raises both arms to X angle 310 at once.
  void OnHornReset();
  // Arms the volume without moving the arms.
  void OnHornResetTrigger();

 private:
  void TurnArms(float angle, float seconds);
};

}  // namespace rx
