/*
 * Turns drags, pinches, keys, wheel and pad input into yaw, pitch and zoom impulses that orbit the
 * camera around `target`. In the driver and station views Update copies the anchor's pose and
 * reads no input. Otherwise touches are read first and the desktop equivalents second, so a held
 * key or pushed stick replaces the drag impulse of the same frame. The impulses then decay, the
 * camera is turned and placed, and Zoom sets the field of view. The impulse fields live on between
 * frames, which is what makes the motion coast.
 */
#include "camera/CameraTouchMovementControl.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace rx {

namespace {
// A touch the system cancels ends a drag just as a lifted finger does.
bool Over(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
}  // namespace

void CameraTouchMovementControl::Start() {
  instance_ = this;
  camera_ = GetComponent<Camera>();
  diffInMag = 0.0f;
  if (camera_) fieldOfView = camera_->fieldOfView;
  Transform* t = transform();
  eulerAngle = t->eulerAngles();
  CameraStartPos = t->position();
  CameraStartAngle = t->rotation();
  parent = t->parent();
  int w = Screen::width();
  // Integer quarters of the width: a 1920-pixel screen gives a band from 480 to 1440.
  touchLeftLimit = static_cast<float>(w / 4);
  touchRightLimit = static_cast<float>(w - w / 4);
  target = _tFreeHandPos;
}

void CameraTouchMovementControl::Update() {
  Transform* t = transform();
  // Returning here leaves the impulses undecayed, so a coast cut short by a fixed view resumes
  // when the free-hand view returns. Only the camera's field of view is set to 60; the
  // `fieldOfView` member keeps its zoom.
  if (eCAMERAMODE == CAMERA_MODE::DriverView || eCAMERAMODE == CAMERA_MODE::StationView) {
    if (target) t->SetPositionAndRotation(target->position(), target->rotation());
    if (camera_) camera_->fieldOfView = 60.0f;
    return;
  }
  ReadTouches();
  ReadDesktopEquivalents();

  // Decay comes before use: a 10-pixel drag gives an impulse of 1, which turns the view 0.95
  // degrees this frame and about 0.90 the next.
  xOffset *= 0.95f;
  yOffset *= 0.9f;

  eulerAngle = t->eulerAngles();
  // Euler angles read back in 0 … 360; a pitch above the horizon reads as 270 … 360.
  float pitch = eulerAngle.x > 180.0f ? eulerAngle.x - 360.0f : eulerAngle.x;
  // The signed pitch matters here: 350 becomes -10 and clamps to the lower limit, while an
  // unconverted 350 would clamp to the upper one. A positive yOffset (finger moving up) lowers the
  // pitch.
  eulerAngle.x = ClampAngle(pitch - yOffset, yMinLimit, yMaxLimit);
  eulerAngle.y += xOffset;
  Quat rotation = FromEuler(eulerAngle);
  t->SetRotation(rotation);

  // Stepping back along the new view direction keeps the camera `distance` units from the anchor
  // whatever the angles are.
  if (target) t->SetPosition(target->position() + rotation * Vec3(0.0f, 0.0f, -distance));
  // LookAt comes last and replaces the orbit rotation, so the next frame's angles are read back
  // from this direction.
  if (_tDriverView) t->LookAt(*_tDriverView);

  Zoom();

  if (target) {
    // The anchor moves after the camera has been placed, so the camera follows it one frame later.
    if (Input::GetKey(Key::W)) {
      target->SetPosition(target->position() + Vectors::forward * 0.1f);
    } else if (Input::GetKey(Key::S)) {
      target->SetPosition(target->position() - Vectors::forward * 0.1f);
    }
  }
}

void CameraTouchMovementControl::ReadTouches() {
  int count = Input::touchCount();
  if (count == 1) {
    const Touch& touch = Input::GetTouch(0);
    bool inBand = touch.position.x > touchLeftLimit && touch.position.x < touchRightLimit;
    isMultiTouchEnabled = false;
    // Leaving the band ends the drag, and coming back does not resume it: a new touch has to begin
    // inside the band. The impulse is left alone and coasts out.
    if (!inBand || Over(touch)) {
      isSingleTouchEnabled = false;
      return;
    }
    Vec3 pointer(touch.position, 0.0f);
    if (touch.phase == TouchPhase::Began) {
      initialPos = pointer;
      isSingleTouchEnabled = true;
    } else if (isSingleTouchEnabled) {
      xDiff = pointer.x - initialPos.x;
      yDiff = pointer.y - initialPos.y;
      // Moving the reference point each frame makes xDiff and yDiff the movement since the last
      // frame, not since the touch began.
      initialPos = pointer;
      // A finger held still does not zero the impulse; the decay in Update brings it down.
      if (std::fabs(xDiff) > 0.01f) xOffset = xDiff * response;
      if (std::fabs(yDiff) > 0.01f) yOffset = yDiff * response;
    }
  } else if (count == 2) {
    isSingleTouchEnabled = false;
    const Touch& a = Input::GetTouch(0);
    const Touch& b = Input::GetTouch(1);
    auto inside = [this](const Touch& touch) {
      return touch.position.x > touchLeftLimit && touch.position.x < touchRightLimit;
    };
    isMultiTouchEnabled = inside(a) && inside(b);
    pinchCurrent_[0] = a.position;
    pinchCurrent_[1] = b.position;
    // The earlier positions come from the touches' own deltas, so a pinch needs nothing stored
    // from the previous frame.
    pinchPrevious_[0] = a.position - a.deltaPosition;
    pinchPrevious_[1] = b.position - b.deltaPosition;
  } else {
    isSingleTouchEnabled = false;
    isMultiTouchEnabled = false;
  }
}

void CameraTouchMovementControl::ReadDesktopEquivalents() {
  // The arrows turn as a drag would: right turns the view the way a finger moving right does.
  if (Input::GetKey(Key::Left)) xOffset = -kKeyPixels * response;
  // Keys set the impulse instead of adding to it, so holding one gives a steady 20 × 0.1 = 2
  // before decay. With Left and Right both held, Right wins because it is tested last.
  if (Input::GetKey(Key::Right)) xOffset = kKeyPixels * response;
  if (Input::GetKey(Key::Up)) yOffset = kKeyPixels * response;
  if (Input::GetKey(Key::Down)) yOffset = -kKeyPixels * response;
  // The pad's stick turns the same way, in proportion to how far it is pushed.
  const Vec2 stick = Input::padLeftStick();
  if (std::fabs(stick.x) > kStickDeadZone) xOffset = stick.x * kKeyPixels * response;
  if (std::fabs(stick.y) > kStickDeadZone) yOffset = stick.y * kKeyPixels * response;
  // Wheel up, E and the right trigger zoom in, as spreading the fingers does (the pinch distance
  // grows); Q and the left trigger zoom out.
  extraZoom_ = -Input::mouseScrollDelta() * kWheelPixels;
  if (Input::GetKey(Key::E)) extraZoom_ -= kKeyPixels;
  if (Input::GetKey(Key::Q)) extraZoom_ += kKeyPixels;
  extraZoom_ += (Input::padLeftTrigger() - Input::padRightTrigger()) * kKeyPixels;
}

// Picks one source for the zoom impulse: a pinch first, then wheel, keys and triggers, and
// otherwise what is left of the last impulse. Negative values narrow the field of view: fingers
// going from 200 to 220 pixels apart give -20 × 0.1 = -2 degrees.
void CameraTouchMovementControl::Zoom() {
  float c = 0.0f;
  if (isMultiTouchEnabled) {
    float before = glm::length(pinchPrevious_[0] - pinchPrevious_[1]);
    float now = glm::length(pinchCurrent_[0] - pinchCurrent_[1]);
    c = before - now;
    if (std::fabs(c) > 0.001f) c *= zoomResponse;
  } else if (extraZoom_ != 0.0f) {
    c = extraZoom_ * zoomResponse;
  } else {
    c = diffInMag;
  }
  // Kept for the coast: after a step of -2 the following frames apply -1.8, then -1.62. Two
  // fingers resting in the band give 0 and so stop it.
  diffInMag = c * 0.9f;
  fieldOfView = std::clamp(fieldOfView + c, zoomMinimum, zoomMaximum);
  if (camera_) camera_->fieldOfView = fieldOfView;
}

// Reads eCAMERAMODE, so the caller sets the mode first. Free hand also snaps to the anchor's pose
// and resets the zoom; modes without a case keep the current target.
void CameraTouchMovementControl::OnChangeCameraButtonClick() {
  switch (eCAMERAMODE) {
    case CAMERA_MODE::StationView: target = _tStationView; break;
    case CAMERA_MODE::DriverView: target = _tDriverView; break;
    case CAMERA_MODE::FreeHand:
      target = _tFreeHandPos;
      if (target) transform()->SetPositionAndRotation(target->position(), target->rotation());
      fieldOfView = 60.0f;
      if (camera_) camera_->fieldOfView = 60.0f;
      break;
    default: break;
  }
}

// Restores the orbit distance at once, without easing, and keeps the present rotation.
void CameraTouchMovementControl::CheckForLerpingPosition() {
  if (!target) return;
  Transform* t = transform();
  t->SetPosition(target->position() + t->rotation() * Vec3(0.0f, 0.0f, -distance));
}

// Takes off or adds at most one full turn before clamping, so 370 becomes 10 but 350 stays 350.
float CameraTouchMovementControl::ClampAngle(float angle, float min, float max) {
  if (angle > 360.0f) angle -= 360.0f;
  if (angle < -360.0f) angle += 360.0f;
  return std::clamp(angle, min, max);
}

}  // namespace rx
