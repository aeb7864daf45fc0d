#include "frontend/SelectionTrainScript.h"

namespace rx {

void SelectionTrainScript::Awake() {
  if (Transform* pos = TrainFrontViewCameraPos.get()) _startPos = pos->localPosition();
}

void SelectionTrainScript::ResetToOriginalPos() {
  if (Transform* pos = TrainFrontViewCameraPos.get()) pos->SetLocalPosition(_startPos);
}

}  // namespace rx
