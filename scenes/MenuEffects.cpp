#include "scenes/MenuEffects.h"

#include <string_view>

#include "effects/MoveEffectHandler.h"
#include "effects/PingPong.h"
#include "effects/ScaleEffectHandler.h"
#include "effects/pingPongMove.h"
#include "platform/core/GameObject.h"

namespace rx {

namespace {

GameObject* Child(GameObject* root, std::string_view path) {
  Transform* t = root ? root->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void Pulse(GameObject* element) {
  if (!element) return;
  auto* pulse = element->AddComponent<PingPong>();
  pulse->X = 1.14f;
  pulse->Y = 1.14f;
  pulse->time = 0.6f;
  pulse->effectType = Ease::InOutSine;
}

void PopAndRock(GameObject* element, float delay) {
  if (!element) return;
  auto* pop = element->AddComponent<ScaleEffectHandler>();
  pop->scaleTime = 0.4f;
  pop->scaleDelay = delay;
  pop->NeedLoopAnim = true;
}

void SlideFrom(GameObject* element, eMOVE_MODE mode, float distance, float delay) {
  if (!element) return;
  auto* slide = element->AddComponent<MoveEffectHandler>();
  slide->_moveMode = mode;
  slide->defaultValue = distance;
  slide->moveTime = 0.45f;
  slide->moveDelay = delay;
}

}  // namespace

void Bob(GameObject* element, float travelX, float travelY) {
  if (!element) return;
  auto* bob = element->AddComponent<pingPongMove>();
  bob->startPos = Vec3(0.0f);
  bob->endPos = Vec3(travelX, travelY, 0.0f);
  bob->speed = 5.0f;
}

void PlaceMainMenuEffects(GameObject* page) {
  Pulse(Child(page, "BTN_PLAY/Icon"));
  PopAndRock(Child(page, "BTN_GIFT/Icon"), 0.35f);
  SlideFrom(Child(page, "Logo/Tagline"), eMOVE_MODE::Left, 900.0f, 0.3f);
}

void PlaceTrainSelectionEffects(GameObject* canvas) {
  Bob(Child(canvas, "BTN_LEFT_ARROW/Icon"), -8.0f, 0.0f);
  Bob(Child(canvas, "BTN_RIGHT_ARROW/Icon"), 8.0f, 0.0f);
  Pulse(Child(canvas, "BTN_PLAY/Icon"));
  PopAndRock(Child(canvas, "TEX_LOCK/LockIcon"), 0.0f);
  SlideFrom(Child(canvas, "BTN_BUY/TrainPrice"), eMOVE_MODE::Down, 80.0f, 0.05f);
}

}  // namespace rx
