#pragma once
// The boundary volume at the start of every endless section: when the train's driver collider (tag
// "TrainDriver") enters it, the level controller starts counting the section's switches from its first
// one and shows the section's sky and lights (GamePlayManager::RequestToResetDirectionChangeValue).
#include "platform/core/Component.h"

namespace rx {

class Collider;

class ValueHandler : public Behaviour {
 public:
  static constexpr const char* kDriverTag = "TrainDriver";

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace rx
