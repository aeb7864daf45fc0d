/*
 * Switches a signal's lamps, effects and violation volume together with its aspect. Turning green
 * disables the volume and starts a coroutine that ends the effects; turning red leaves the volume
 * as it is, and _AITrainSignalReset enables it again for the next use.
 */
#include "train/TrainSignalHandler.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace rx {
namespace {

void Show(const Ref<GameObject>& object, bool visible) {
  if (GameObject* go = object) go->SetActive(visible);
}

void Enable(const Ref<Collider>& collider, bool on) {
  if (Collider* c = collider) c->SetEnabled(on);
}

}  // namespace

void TrainSignalHandler::Start() {
  SetEffects(false, false);
  // Another aspect keeps the lamps as the layout left them.
  if (mCurrentSignal == e_TRAIN_SIGNAL::Red) SetLamps(true, false);
}

void TrainSignalHandler::SetSignalToRed() {
  mCurrentSignal = e_TRAIN_SIGNAL::Red;
  SetEffects(true, false);
  SetLamps(true, false);
}

void TrainSignalHandler::SetSignalToGreen() {
  // The other train has passed: from now on the player may pass the signal without penalty.
  Enable(_trainAlertExitCollider, false);
  mCurrentSignal = e_TRAIN_SIGNAL::Green;
  SetEffects(false, true);
  SetLamps(false, true);
  StartCoroutine(SwitchEffectsOffLater());
}

void TrainSignalHandler::OnTrainPassedToGreenSignal() { SetSignalToRed(); }

void TrainSignalHandler::_AITrainSignalReset() {
  mCurrentSignal = e_TRAIN_SIGNAL::Red;
  SetEffects(false, false);
  // Both lamps stay dark here although the aspect is Red, whereas Start lights the red one;
  // SetSignalToRed lights it later.
  SetLamps(false, false);
  Enable(_trainAlertExitCollider, true);
  Enable(_trainAlertEntryCollider, true);
  Enable(AISignalCollider, true);
  if (BoxCollider* own = GetComponent<BoxCollider>()) own->SetEnabled(true);
}

Routine TrainSignalHandler::SwitchEffectsOffLater() {
  co_await WaitForSeconds{kGreenEffectSeconds};
  // The lamps are left alone, so the aspect still shows once the effects have gone.
  SetEffects(false, false);
}

void TrainSignalHandler::SetEffects(bool red, bool green) {
  // Each index is checked separately, so an empty list or one with just the red effect is
  // accepted.
  if (SignalEffect.size() > 0) Show(SignalEffect[0], red);
  if (SignalEffect.size() > 1) Show(SignalEffect[1], green);
}

void TrainSignalHandler::SetLamps(bool red, bool green) {
  Show(mg_signalRed, red);
  Show(mg_signalGreen, green);
}

}  // namespace rx
