#pragma once
// A free-standing signal with a turning arm and its own timer: once made red it counts the seconds and
// turns green by itself after mf_TargetTime. No game component makes it red; a level binds
// SetSignaltoRed to whatever should start it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "state/Enums.h"

namespace rx {

class Collider;
class GameObject;

class TrainSignalController : public Behaviour {
 public:
  // The arm that turns (about its local X).
  Ref<GameObject> mg_signalIndicator;
  e_TRAIN_SIGNAL mCurrentSignal = e_TRAIN_SIGNAL::Red;
  // Seconds spent red so far, and how long the signal stays red.
  float mf_Timer = 0.0f;
  float mf_TargetTime = 100.0f;
  // True while the red timer runs.
  bool mb_IsEnableUpdate = false;
  // Element 0: red effect, element 1: green effect.
  std::vector<Ref<GameObject>> SignalEffect;
  // Layout data; the rules do not use it.
  MaterialPtr _Materials;
  // Arm angles (local X, degrees) shown at start for each aspect.
  float f_AngelRed = 0.0f;
  float f_AngleGreen = 90.0f;
  float f_AngleYellow = 45.0f;
  // The violation volume, switched off when the signal turns green.
  Ref<Collider> _trainAlertExitCollider;

  // How long the arm takes to turn (seconds), and how long the green effect shows.
  static constexpr float kArmSeconds = 0.5f;
  static constexpr float kGreenEffectSeconds = 5.0f;

  void Start() override;
  void Update() override;

  // Arm down to local (0, 0, 0), red effect on, and the red timer starts. The aspect is left as it is.
  void SetSignaltoRed();
  // Violation volume off, arm up to local (90, 0, 0), green effect on for kGreenEffectSeconds.
  void SetSignaltoGreen();
  // Green effect off.
  void disableEffect();

 private:
  void SetEffects(bool red, bool green);
  void TurnArm(const Vec3& localEuler);
};

}  // namespace rx
