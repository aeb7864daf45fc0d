#pragma once
// A signal where the route meets the track of a computer-driven train. It sits on the object of the
// signal's TrainSignalAlert volume: the player's engine entering that volume turns it red, the computer
// train reaching the AITrainSignalHandler volume on its own track turns it green. The signal never
// stops the train; it shows its lamps and effects and switches the violation volume
// (TrainSignalAlertExit), which costs XP each time the engine passes it while it is on.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "state/Enums.h"

namespace rx {

class Collider;
class GameObject;

class TrainSignalHandler : public Behaviour {
 public:
  // The aspect; its layout value is the aspect at start.
  e_TRAIN_SIGNAL mCurrentSignal = e_TRAIN_SIGNAL::Red;
  // Element 0: the red effect, element 1: the green effect.
  std::vector<Ref<GameObject>> SignalEffect;
  // The red and the green lamp.
  Ref<GameObject> mg_signalRed;
  Ref<GameObject> mg_signalGreen;
  // The TrainSignalAlert volume in front of the signal.
  Ref<Collider> _trainAlertEntryCollider;
  // The TrainSignalAlertExit volume at the signal: passing it while it is on breaks the signal.
  Ref<Collider> _trainAlertExitCollider;
  // The AITrainSignalHandler volume on the other track.
  Ref<Collider> AISignalCollider;
  // Race only: seconds the signal stays red after the alert.
  float multiplayerSignalTime = 0.0f;

  // How long the green effect shows after the signal turns green (seconds).
  static constexpr float kGreenEffectSeconds = 5.0f;

  void Start() override;

  // Red aspect: red effect and lamp on, green ones off.
  void SetSignalToRed();
  // Green aspect: the violation volume off, green effect and lamp on, red ones off; both effects go
  // off kGreenEffectSeconds later.
  void SetSignalToGreen();
  // The same as SetSignalToRed.
  void OnTrainPassedToGreenSignal();
  // Back to the layout's start for a reused endless section: red, effects and lamps off, and every
  // volume of the signal (entry, violation, the other track's, this object's box) on again.
  void _AITrainSignalReset();

 private:
  Routine SwitchEffectsOffLater();
  void SetEffects(bool red, bool green);
  void SetLamps(bool red, bool green);
};

}  // namespace rx
