#pragma once
// Marks the selected level's button on the level map. It has no behaviour of its own: the bounce a
// player sees is the PingPong pulse placed beside it (see SelectedLevelAnimation::PlaceOn).
#include "platform/core/Component.h"

namespace rx {

class GameObject;

class SelectedLevelAnimation : public Behaviour {
 public:
  // Marks `button` and gives it the selected level's pulse.
  static void PlaceOn(GameObject* button);
};

}  // namespace rx
