/*
 * Poses the arm at once at start for the layout's aspect, and turns it over kArmSeconds on later
 * changes. SetSignaltoRed starts a countdown that Update advances each frame; when it runs out,
 * Update records Green and calls SetSignaltoGreen, which schedules disableEffect.
 */
#include "train/TrainSignalController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace rx {
namespace {

void Show(const Ref<GameObject>& object, bool visible) {
  if (GameObject* go = object) go->SetActive(visible);
}

}  // namespace

void TrainSignalController::Start() {
  SetEffects(false, false);
  GameObject* arm = mg_signalIndicator;
  if (!arm) return;
  float angle = f_AngelRed;
  if (mCurrentSignal == e_TRAIN_SIGNAL::Green) angle = f_AngleGreen;
  if (mCurrentSignal == e_TRAIN_SIGNAL::Yellow) angle = f_AngleYellow;
  // Only x is replaced, so the arm keeps the layout's y and z angles.
  Vec3 euler = arm->transform()->localEulerAngles();
  euler.x = angle;
  arm->transform()->SetLocalEulerAngles(euler);
}

void TrainSignalController::Update() {
  if (!mb_IsEnableUpdate) return;
  mf_Timer += Time::deltaTime();
  // The target itself still counts as red: with 100, the signal turns on the first frame whose sum
  // exceeds 100.
  if (mf_Timer <= mf_TargetTime) return;
  mCurrentSignal = e_TRAIN_SIGNAL::Green;
  mf_Timer = 0.0f;
  // With the flag down, the switch runs once per countdown; the zeroed timer gives the next red
  // its full time.
  mb_IsEnableUpdate = false;
  SetSignaltoGreen();
}

void TrainSignalController::SetSignaltoRed() {
  TurnArm(Vec3(0.0f));
  SetEffects(true, false);
  mb_IsEnableUpdate = true;
}

void TrainSignalController::SetSignaltoGreen() {
  if (Collider* exit = _trainAlertExitCollider) exit->SetEnabled(false);
  TurnArm(Vec3(90.0f, 0.0f, 0.0f));
  SetEffects(false, true);
  Invoke(&TrainSignalController::disableEffect, kGreenEffectSeconds);
}

void TrainSignalController::disableEffect() {
  if (SignalEffect.size() > 1) Show(SignalEffect[1], false);
}

void TrainSignalController::SetEffects(bool red, bool green) {
  if (SignalEffect.size() > 0) Show(SignalEffect[0], red);
  if (SignalEffect.size() > 1) Show(SignalEffect[1], green);
}

void TrainSignalController::TurnArm(const Vec3& localEuler) {
  if (GameObject* arm = mg_signalIndicator) {
    Tween::RotateTo(arm, localEuler, kArmSeconds).Ease(Ease::Linear).Local();
  }
}

}  // namespace rx
