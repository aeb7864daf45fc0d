#pragma once
// Companion of an AICharacterStart volume: the walkers of a pedestrian crossing or a platform. Each is
// a scene object with a path mover and an animation selector; starting them switches them to the
// normal walk and sets them going along their path.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class GameObject;

class CharAIEnableOnTrigger : public Behaviour {
 public:
  std::vector<Ref<GameObject>> _CharsAIScript;

  // Starts every walker of the list (missing ones are skipped).
  void OnTriggerToEnableAICharsMovement();
};

}  // namespace rx
