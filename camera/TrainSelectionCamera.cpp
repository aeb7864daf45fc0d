/*
 * Smooths the camera towards an anchor and lets a finger drag move that anchor rather than the
 * camera itself. ChangeTrainCamera picks the anchor and the limits around it; LateUpdate then
 * turns, glides and reads the touch, so a drag shows as a glide from the next frame on.
 * `_targetStartPos` holds the anchor's local position between drag steps.
 */
#include "camera/TrainSelectionCamera.h"

#include "frontend/TrainSelectionHandler.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rx {

void TrainSelectionCamera::Start() {
  if (GameObject* ui = trainSelectionUI.get()) ui->SetActive(true);
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // On a 1920 × 1080 screen the band runs from 240 to 1680 across and from 108 to 972 in height.
  xTouchLowerPos = w * 0.125f;
  xTouchHigherPos = w - w * 0.125f;
  yTouchLowerPos = h / 10.0f;
  yTouchHigherPos = h - h / 10.0f;
}

// After the frame's updates, so the camera follows an anchor that a drag or the page moved this frame.
void TrainSelectionCamera::LateUpdate() {
  if (!_Target) _Target = _StaticPos;
  Transform* self = transform();
  const float dt = Time::deltaTime();
  if (Transform* look = target.get()) {
    const Vec3 towards = look->position() - self->position();
    // A camera standing on its target has no direction to look in, and normalizing a zero vector
    // would give NaN.
    if (glm::dot(towards, towards) > 1e-6f) {
      self->SetRotation(Slerp(self->rotation(), LookRotation(glm::normalize(towards)), rotationDamping * dt));
    }
  }
  if (Transform* goal = _Target.get()) {
    const Vec3 p = self->position();
    // Covers a share of the remaining distance: 0.02 s at rate 3 moves 6 % of it. The clamp keeps
    // a long frame from overshooting the anchor.
    self->SetPosition(p + (goal->position() - p) * Mathf::Clamp(dt * fHeightDamping, 0.0f, 1.0f));
  }
  TrainSelectionHandler* page = TrainSelectionHandler::Instance();
  if (page && page->mb_IsCameraRotationEnable) CheckForTouch();
}

void TrainSelectionCamera::CheckForTouch() {
  if (Input::touchCount() == 0) {
    _bIsTouch = false;
    return;
  }
  const Touch& touch = Input::GetTouch(0);
  const Vec3 at(touch.position.x, touch.position.y, 0.0f);
  _touchPosInScreen = at;
  if (touch.phase == TouchPhase::Began) {
    _bIsTouch = true;
    _touchPhaseInScreen = TouchPhase::Began;
    _startTouchPoint = at;
    return;
  }
  // A touch whose Began was not seen here, for example because the page did not allow rotation
  // yet, has no start point and moves nothing.
  if (!_bIsTouch) return;
  _touchPhaseInScreen = touch.phase;
  _currentTouchPoint = at;
  CalculatePosChange();
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) _bIsTouch = false;
}

void TrainSelectionCamera::CalculatePosChange() {
  const Vec3 s = _startTouchPoint;
  if (s.x < xTouchLowerPos || s.x > xTouchHigherPos || s.y < yTouchLowerPos || s.y > yTouchHigherPos) return;
  Transform* anchor = _Target.get();
  // The fixed pose is shared by every call without a train view, so a drag must not shift it.
  if (!anchor || anchor == _StaticPos.get()) return;
  const Vec3 d = (_currentTouchPoint - _startTouchPoint) / kDragPixelsPerUnit;
  _targetStartPos.x = Mathf::Clamp(_targetStartPos.x + d.x, xLowerLimit, xHigherLimit);
  _targetStartPos.y = Mathf::Clamp(_targetStartPos.y - d.y, yLowerLimit, yHigherLimit);
  anchor->SetLocalPosition(_targetStartPos);
  // The next step then counts only new movement; without this the whole drag would be added again
  // on each call.
  _startTouchPoint = _currentTouchPoint;
}

void TrainSelectionCamera::ChangeTrainCamera(Transform* _target, Transform* _trainEngineTarget) {
  if (!_target) {
    _Target = _StaticPos;
    fHeightDamping = 2.0f;
    fRotationDamping = 1.0f;
    return;
  }
  _Target = _target;
  target = _trainEngineTarget;
  _targetStartPos = _target->localPosition();
  const Vec3 p = _targetStartPos;
  // An anchor at local (1, 2, 5) may move from -2 to 4 in x and from 0 to 5 in y; z stays 5.
  xLowerLimit = p.x - kSideRange;
  xHigherLimit = p.x + kSideRange;
  yLowerLimit = 0.0f;
  yHigherLimit = p.y + kHeightRange;
}

}  // namespace rx
