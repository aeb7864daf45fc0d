#pragma once
// A volume that hides an object when the train's driver collider (tag "TrainDriver") enters it. It
// fires once: its box switches off.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Collider;
class GameObject;

class ObjectDisableHandler : public Behaviour {
 public:
  Ref<GameObject> disableObject;

  void OnTriggerEnter(Collider& other) override;

  static constexpr const char* kDriverTag = "TrainDriver";
};

}  // namespace rx
