#pragma once
// On each wheel body: sets the body's drag every frame from the level state and the train's brake
// flag, so a held brake bites harder the longer it is held, and a parked train stands still. Before its
// first frame it gives the body its train's maxAngularVelocity.
#include "platform/core/Component.h"

namespace rx {

class TrainWheelsScript : public Behaviour {
 public:
  bool IsLeftWheel = false;
  // How fast the brake drag builds up towards kBrakeDrag (per second).
  float f_DragSpeed = 0.5f;

  static constexpr float kMenuDrag = 0.1f;      // no level controller in the scene
  static constexpr float kParkedDrag = 50.0f;   // InitialDelay, Station, LevelComplete, LevelFailed
  static constexpr float kBrakeDrag = 3.0f;     // what a held brake approaches
  static constexpr float kDefaultMaxAngularVelocity = 50.0f;  // rad/s, when no train exists

  void Start() override;
  void Update() override;

 private:
  bool BrakeFlag() const;
};

}  // namespace rx
