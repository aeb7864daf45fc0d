#include "frontend/SelectionTrainScript.h"

namespace rx {

void SelectionTrainScript::Awake() {
  if (Transform* pos = TrainFrontViewCameraPos.get()) _startPos = pos->localPosition();
}

void SelectionTrainScript::ResetToOriginalPos() {
  if (Transform* pos = TrainFrontViewCameraPos.get()) pos->SetLocalPosition(_startPos);
}

void SelectionTrainScript::ShowDetail(bool shown) {
  GameObject* cheap = standIn.get();
  if (!cheap) shown = true;
  if (GameObject* full = detail.get()) full->SetActive(shown);
  if (cheap) cheap->SetActive(!shown);
}

bool SelectionTrainScript::detailShown() const {
  const GameObject* full = detail.get();
  return full && full->activeSelf();
}

}  // namespace rx
