#pragma once
// The page camera of train selection as the page sees it: it is told which view anchor to move to and
// which point to look at when the shown train changes (TrainSelectionCamera implements it).
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace rx {

class TrainViewCamera : public Behaviour {
 public:
  // `_target`: the view anchor to move to (null: the camera's static pose); `_trainEngineTarget`: the
  // point to look at.
  virtual void ChangeTrainCamera(Transform* _target, Transform* _trainEngineTarget) = 0;
};

}  // namespace rx
