/*
 * Scrolls and zooms the level map in two stages. Update turns drags, pinches and shoulder buttons
 * into a handle position and the goals `newpos` and `newFieldOfView`; LateUpdate then eases the
 * real camera towards those goals. Choosing a level sets the goals directly and locks Update's
 * input, so nothing overwrites them until the return to the map unlocks it.
 */
#include "camera/LevelSelectionCamera.h"

#include <algorithm>
#include <cmath>

#include "frontend/LevelSelectionHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace rx {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Without a page instance the map takes no input.
bool PageTakesInput() {
  LevelSelectionHandler* page = LevelSelectionHandler::Instance();
  return page && page->mPopUpState == e_POPUP_STATE::Levels;
}

}  // namespace

void LevelSelectionCamera::Start() {
  if (!camera.get()) camera = gameObject()->GetComponent<Camera>();
  newpos = transform()->position();
  if (Camera* c = camera.get()) c->orthographicSize = newFieldOfView;
  FadeFromLoading();
}

void LevelSelectionCamera::Update() {
  // Clearing the drag and pinch state keeps an old press from carrying on after the lock ends. The
  // goals are left alone, so a glide under way still finishes in LateUpdate.
  if (!PageTakesInput() || !isMovementAvaliable) {
    offset = 0.0f;
    onpress = false;
    pinchDistance_ = 0.0f;
    return;
  }
  // Has to run before the press test, because a pinch distance above 0 is what cancels a drag
  // below.
  ReadPinch();
  const float dt = Time::deltaTime();
  if (Input::GetPadButton(PadButton::LeftShoulder)) newFieldOfView += kPadZoomRate * dt;
  if (Input::GetPadButton(PadButton::RightShoulder)) newFieldOfView -= kPadZoomRate * dt;
  newFieldOfView = std::clamp(newFieldOfView, kMinSize, kMaxSize);

  const int h = Screen::height();
  const Vec2 pointer = Input::primaryPointerPosition();
  const bool pressedNow = Input::GetMouseButtonDown(0) ||
                          (Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Began);
  const bool held = Input::GetMouseButton(0) || Input::touchCount() > 0;
  if (pinchDistance_ > 0.0f) {
    onpress = false;  // two fingers zoom; they do not scroll
  } else if (pressedNow && pointer.y > static_cast<float>(h / 10) && pointer.y < static_cast<float>(h - h / 10)) {
    initx = pointer.x;
    onpress = true;
  }
  if (onpress && !held) {
    onpress = false;
    offset *= 0.5f;
  } else if (onpress) {
    // Despite its name, ydiff is sideways movement, positive when the pointer goes left. A
    // 10-pixel drag to the left gives an offset of 0.053 and moves the handle 0.053 × 9 = 0.477
    // units to the right.
    ydiff = initx - pointer.x;
    initx = pointer.x;
    offset = ydiff * kDragFactor;
    isMoving = std::fabs(ydiff) >= 0.1f;
  } else {
    offset *= 0.5f;
  }

  GameObject* handle = dragObj.get();
  if (!handle) return;
  Vec3 p = handle->transform()->position();
  p.x += offset * kHandleFactor;
  p.y = Lerp(p.y, 1.0f, dt * 5.0f);
  // The pull is proportional to the overshoot: at dt 0.02 a fifth of it goes each frame, so a
  // handle at 51 with a limit of 50 comes back to 50.8.
  if (p.x >= RightLimit) p.x = Lerp(p.x, RightLimit, dt * 10.0f);
  if (p.x <= LeftLimit) p.x = Lerp(p.x, LeftLimit, dt * 10.0f);
  handle->transform()->SetPosition(p);
  // Only x and y follow the handle; z stays as it was so the camera keeps its depth.
  newpos = Vec3(p.x, p.y, newpos.z);
}

// The first frame with two fingers only stores their distance; zooming starts on the next one.
// Going from 200 to 250 pixels turns a size of 5 into 5 × 200 / 250 = 4.
void LevelSelectionCamera::ReadPinch() {
  if (Input::touchCount() < 2) {
    pinchDistance_ = 0.0f;
    return;
  }
  const float d = glm::length(Input::GetTouch(0).position - Input::GetTouch(1).position);
  if (pinchDistance_ > 0.0f && d > 1.0f) {
    // Fingers apart zoom in: the size shrinks in the ratio of the distances.
    newFieldOfView = std::clamp(newFieldOfView * pinchDistance_ / d, kMinSize, kMaxSize);
  }
  // The floor of 1 keeps the value above 0, which marks a pinch as active even when the fingers
  // meet.
  pinchDistance_ = std::max(d, 1.0f);
}

void LevelSelectionCamera::LateUpdate() {
  const float dt = Time::deltaTime();
  Transform* t = transform();
  const Vec3 pos = t->position();
  // Covers a share of the remaining way: at dt 0.02 and damping 2 that is 4 %. The clamp keeps a
  // long frame from overshooting the goal.
  t->SetPosition(pos + (newpos - pos) * std::clamp(dt * positionDamping, 0.0f, 1.0f));
  if (Camera* c = camera.get()) c->orthographicSize = Lerp(c->orthographicSize, newFieldOfView, dt * fieldOfViewDamping);
}

// Remembers where the camera stands for the way back, then aims 3 units to the right of the given
// point, which leaves that point left of the view's centre.
void LevelSelectionCamera::ChangeCameraToSelected(float x, float y) {
  isMovementAvaliable = false;
  transformPos = transform()->position();
  newFieldOfView = kSelectedSize;
  newpos = Vec3(x + 3.0f, y, transformPos.z);
}

void LevelSelectionCamera::ChangeCameraToNormalMode() {
  newFieldOfView = kNormalSize;
  newpos = transformPos;
  // Input stays locked during the glide back, since Update would otherwise replace `newpos` with
  // the handle's position. The delay is positionDamping, 2 seconds by default.
  Invoke(&LevelSelectionCamera::AllowMovement, positionDamping);
}

void LevelSelectionCamera::AllowMovement() { isMovementAvaliable = true; }

void LevelSelectionCamera::FadeFromLoading() {
  if (ButtonAnims* fade = _FadeAnimation.get()) fade->CallAllAnims();
}

void LevelSelectionCamera::FadeToLoading() {
  if (ButtonAnims* fade = _FadeAnimation.get()) fade->ReverseAll();
}

// Moves the handle as well as the goal, because Update rebuilds `newpos` from the handle. Zeroing
// the offset stops any coast from pushing it on. LeftLimit must not exceed RightLimit, as
// std::clamp requires.
void LevelSelectionCamera::ScrollTo(float x) {
  GameObject* handle = dragObj.get();
  if (!handle) return;
  Vec3 p = handle->transform()->position();
  p.x = std::clamp(x, LeftLimit, RightLimit);
  handle->transform()->SetPosition(p);
  offset = 0.0f;
  newpos = Vec3(p.x, p.y, newpos.z);
}

}  // namespace rx
