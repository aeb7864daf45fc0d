#pragma once
// A volume that hides an object (a passenger standing too near the track) when a coach of the
// player's train ("Compartment1" … "Compartment4") enters it. It fires once: its box switches off.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Collider;
class GameObject;

class CharDisableHandler : public Behaviour {
 public:
  Ref<GameObject> disableObject;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace rx
