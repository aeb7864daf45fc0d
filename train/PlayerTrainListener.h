#pragma once
// A scene component that needs the player's train as soon as the level's spawner (TrainManager) has
// placed it: the route progress pointer follows its engine, the race manager keeps it as the player's
// side. Such a component derives from this; the spawner calls every active one, in scene order, right
// after it has created the train. A scene without any simply gets none of these calls.
#include "platform/core/Component.h"

namespace rx {

class GameObject;

class PlayerTrainListener : public Behaviour {
 public:
  // `train` is the spawned train's root. `engine` is the object of the engine body of
  // TrainMovementScript::Instance() (its first use, so it is the new train), or null when the train has
  // no engine body.
  virtual void OnPlayerTrainSpawned(GameObject& train, GameObject* engine) = 0;
};

}  // namespace rx
