#pragma once
// One train of the train-selection row: where the page camera stands for it and what it looks at.
// The player's drag moves TrainFrontViewCameraPos; ResetToOriginalPos puts it back where it was when
// the component was created.
//
// A train seen from afar needs no wheel sets of its own: the scene gives each train its full display
// model (`detail`) and a cheap merged stand-in (`standIn`), and the page shows the detail only on the
// trains near the camera.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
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
  Ref<GameObject> detail;
  Ref<GameObject> standIn;

  void Awake() override;
  void ResetToOriginalPos();
  // Shows the full model (true) or the stand-in (false); a train without a stand-in keeps its model.
  void ShowDetail(bool shown);
  bool detailShown() const;
};

}  // namespace rx
