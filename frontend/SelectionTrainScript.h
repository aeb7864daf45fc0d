#pragma once
// One train of the train-selection row: where the page camera stands for it and what it looks at.
// The player's drag moves TrainFrontViewCameraPos; ResetToOriginalPos puts it back where it was when
// the component was created.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace rx {

class SelectionTrainScript : public Behaviour {
 public:
  Ref<Transform> TrainFrontViewCameraPos;
  Ref<Transform> TrainEngineTarget;
  // The local position of TrainFrontViewCameraPos, recorded in Awake.
  Vec3 _startPos{0.0f};

  void Awake() override;
  void ResetToOriginalPos();
};

}  // namespace rx
