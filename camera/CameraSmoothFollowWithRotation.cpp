#include "camera/CameraSmoothFollowWithRotation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "level/GamePlayManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"

namespace rx {
namespace {

// Layers 8 … 11 hold the scenery that may drop out at a distance (trees, houses, clutter); everything
// else is drawn up to the far plane.
constexpr int kFirstCulledLayer = 8;
constexpr int kLastCulledLayer = 11;
constexpr float kSceneryCullDistance = 200.0f;

// The free-hand impulse loses a tenth every frame, so the view coasts for a second or so after the
// finger stops; a movement below this many pixels leaves the old impulse decaying.
constexpr float kFreeHandDecay = 0.9f;
constexpr float kFreeHandDeadZone = 0.001f;
constexpr float kFreeHandMinHeight = 3.5f;
constexpr float kFreeHandMaxHeight = 10.0f;

// Driver look: a tenth of a degree of yaw per pixel of drag.
constexpr float kDriverLookDegreesPerPixel = 0.1f;

// The crash orbit turns this much every rendered frame (not per second: faster on faster devices).
constexpr float kCrashOrbitDegreesPerFrame = 0.25f;

// A crash jolts the view this far (units) at first, settling within this long.
constexpr float kCrashShakeSeconds = 0.8f;
constexpr float kCrashShakeStrength = 0.35f;

// The last opening viewpoint is held 1.5 times as long as the others.
constexpr float kLastViewHoldFactor = 1.5f;

constexpr float kAnchorLookupDelay = 0.1f;

Transform* FindTransform(const std::string& objectName) {
  GameObject* go = GameObject::Find(objectName);
  return go ? go->transform() : nullptr;
}

// Anchors the level cannot do without: a missing one is a content error, logged so the scene can be
// mended; the views that need it then freeze the camera instead of failing.
Transform* FindRequired(const std::string& objectName) {
  Transform* t = FindTransform(objectName);
  if (!t) Debug::LogError("CameraSmoothFollowWithRotation: scene has no \"" + objectName + "\"");
  return t;
}

}  // namespace

CameraSmoothFollowWithRotation* CameraSmoothFollowWithRotation::Instance() { return instance_.Get(); }

void CameraSmoothFollowWithRotation::SetInstance(CameraSmoothFollowWithRotation* camera) { instance_.Set(camera); }

// ---------------------------------------------------------------------------------------------------
// Start

void CameraSmoothFollowWithRotation::Start() {
  OnStartResetCameraValues();
  SetLayerClippingDistanceOnStart();

  // The look-around area leaves out the screen's edges, where the driving controls sit: the left
  // eighth, the right 1/3.1 (accelerator and brake), the bottom fifth and the top sixth.
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  XTouch = w * 0.125f;
  YTouch = h / 5.0f;
  WTouchArea = w - w / 3.1f;
  HTouchArea = h - h / 6.0f;

  GlobalVariables::mCameraMode = e_CAMERA_MODE::InitialView;
  Invoke(&CameraSmoothFollowWithRotation::FindObjectsAtStartForPsotions, kAnchorLookupDelay);
  SetTargetForCameraToFollow();
}

void CameraSmoothFollowWithRotation::OnStartResetCameraValues() {
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  mf_TimerForCameraChange = 0.0f;
  _icurrentInitialCamera = 0;
  _arrInitialViewList.clear();
}

void CameraSmoothFollowWithRotation::SetLayerClippingDistanceOnStart() {
  _arrInitialViewList.clear();
  for (int n = 1; n <= totalInitalViews; ++n) {
    // A missing viewpoint is left out, so the tour shows the ones that exist.
    if (Transform* view = FindRequired("Pos" + std::to_string(n))) _arrInitialViewList.emplace_back(view);
  }

  std::array<float, Camera::kLayerCount> distances{};
  for (int layer = kFirstCulledLayer; layer <= kLastCulledLayer; ++layer) {
    distances[static_cast<size_t>(layer)] = kSceneryCullDistance;
  }
  if (Camera* camera = ViewCamera()) camera->layerCullDistances = distances;
}

void CameraSmoothFollowWithRotation::FindObjectsAtStartForPsotions() {
  _tDriverView = FindRequired("DriverView");
  _tFreeHandView = FindRequired("FreeHandDriverView");
  _tFreeDoorView = FindRequired("FreeDoorView");
  _tBridgeView1 = FindRequired("BridgeView_1");
  _tTrainFullView = FindRequired("TrainFullView");
}

Camera* CameraSmoothFollowWithRotation::ViewCamera() const {
  if (Camera* own = GetComponent<Camera>()) return own;
  return Camera::main();
}

// ---------------------------------------------------------------------------------------------------
// View changes

void CameraSmoothFollowWithRotation::SetTargetForCameraToFollow() {
  switch (GlobalVariables::mCameraMode) {
    case e_CAMERA_MODE::FreeDoorView:
      target = _tFreeDoorView;
      // -310 rather than 50: the same heading, and the yaw easing takes the shorter way round anyway.
      rotationOffSet.y = -310.0f;
      distance = 10.0f;
      height = 3.5f;
      rotationDamping = 3.0f;
      heightDamping = 2.0f;
      break;
    case e_CAMERA_MODE::FreeHandView:
      target = _tFreeHandView;
      rotationOffSet.y = 10.0f;
      distance = 10.0f;
      height = 3.5f;
      rotationDamping = 3.0f;
      heightDamping = 2.0f;
      break;
    case e_CAMERA_MODE::DriverView:
      target = _tDriverView;
      if (target) transform()->SetPositionAndRotation(target->position(), target->rotation());
      rotationOffSet = Vec3(0.0f);
      distance = 1.0f;
      height = 0.0f;
      rotationDamping = 100.0f;
      heightDamping = 100.0f;
      break;
    case e_CAMERA_MODE::StationView: {
      GamePlayManager* level = GamePlayManager::Instance();
      target = level ? level->_currentTraget.get() : nullptr;
      distance = 10.0f;
      height = 5.0f;
      break;
    }
    case e_CAMERA_MODE::CrashView:
      // The failure anchor is optional; without it the crash orbit circles the free-hand anchor.
      _tLevelFailedView = FindTransform("LevelFailedCameraView");
      target = _tLevelFailedView ? _tLevelFailedView : _tFreeHandView;
      rotationOffSet = Vec3(0.0f);
      distance = 15.0f;
      height = 15.0f;
      rotationDamping = 1.0f;
      heightDamping = 2.0f;
      break;
    case e_CAMERA_MODE::TrainFullView:
      target = _tTrainFullView;
      rotationOffSet = Vec3(0.0f);
      break;
    case e_CAMERA_MODE::FrontView:
      // Looked up at every switch: it belongs to the train, which may have been replaced.
      target = FindRequired("TrainFrontView");
      distance = 10.0f;
      height = 5.0f;
      break;
    case e_CAMERA_MODE::InitialView:
    case e_CAMERA_MODE::LevelCompleteView:
    case e_CAMERA_MODE::BridgeView_1:
    case e_CAMERA_MODE::OnPlaceView:
      break;
  }
}

void CameraSmoothFollowWithRotation::SetCameraToStatic(e_CAMERA_MODE cameraMode) {
  GlobalVariables::mCameraMode = cameraMode;
  switch (cameraMode) {
    case e_CAMERA_MODE::DriverView:
      SetTargetForCameraToFollow();
      break;
    case e_CAMERA_MODE::BridgeView_1:
      target = _tBridgeView1;
      rotationOffSet = Vec3(0.0f);
      rotationDamping = 5.0f;
      heightDamping = 3.0f;
      break;
    case e_CAMERA_MODE::OnPlaceView: {
      GamePlayManager* level = GamePlayManager::Instance();
      target = level ? level->_currentTraget.get() : nullptr;
      if (target) transform()->SetPositionAndRotation(target->position(), target->rotation());
      rotationOffSet = Vec3(0.0f);
      rotationDamping = 5.0f;
      heightDamping = 3.0f;
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------------
// The per-frame step

void CameraSmoothFollowWithRotation::LateUpdate() {
  if (TrainMovementScript::Instance() && GlobalVariables::mGameState == eGAME_STATE::InitialDelay) {
    InitialViewStep();
    return;
  }
  // Last frame's shake comes off first, so that the views ease from where they really were.
  transform()->SetPosition(transform()->position() - shakeApplied_);
  shakeApplied_ = Vec3(0.0f);
  if (!target) return;

  CheckForTouch();
  switch (GlobalVariables::mCameraMode) {
    case e_CAMERA_MODE::FreeDoorView:
    case e_CAMERA_MODE::FreeHandView:
      OnFreeHandModeTouch();
      UpdateCameraPositionForDriverView();
      break;
    case e_CAMERA_MODE::DriverView:
      if (_bIsTouch) {
        OnDriverModeTouch(_touchPhaseInScreen, _touchPosInScreen);
      } else {
        // The tracker lets go on release, so the view snaps back to straight ahead at once.
        rotationOffSet = Vec3(0.0f);
      }
      UpdateCameraPositionForDriverView();
      break;
    case e_CAMERA_MODE::StationView:
    case e_CAMERA_MODE::TrainFullView:
    case e_CAMERA_MODE::FrontView:
      CopyTargetPose();
      break;
    case e_CAMERA_MODE::CrashView:
      rotationOffSet.y += kCrashOrbitDegreesPerFrame;
      UpdateCameraPositionForDriverView();
      break;
    case e_CAMERA_MODE::BridgeView_1:
      transform()->SetPosition(target->position());
      transform()->SetRotation(
          Slerp(transform()->rotation(), target->rotation(), rotationDamping * Time::deltaTime()));
      break;
    case e_CAMERA_MODE::OnPlaceView: {
      TrainMovementScript* train = TrainMovementScript::Instance();
      if (train && train->_EngineRigidBody) transform()->LookAt(train->_EngineRigidBody->transform()->position());
      break;
    }
    case e_CAMERA_MODE::InitialView:
    case e_CAMERA_MODE::LevelCompleteView:
      break;
  }
  ShakeStep();
}

void CameraSmoothFollowWithRotation::Shake(float seconds, float strength) {
  shakeLeft_ = shakeLength_ = std::max(0.0f, seconds);
  shakeStrength_ = strength;
  shakeClock_ = 0.0f;
}

void CameraSmoothFollowWithRotation::ShakeStep() {
  if (GamePlayManager* level = GamePlayManager::Instance()) {
    if (level->levelCrashed && !crashSeen_) Shake(kCrashShakeSeconds, kCrashShakeStrength);
    crashSeen_ = level->levelCrashed;
  }
  if (shakeLeft_ <= 0.0f || shakeLength_ <= 0.0f) return;
  const float frame = Time::deltaTime();
  shakeLeft_ = std::max(0.0f, shakeLeft_ - frame);
  shakeClock_ += frame;
  // Two sines of unrelated rates across and up the view, fading with the square of the time left:
  // a hard jolt that settles, the same every time (no random numbers).
  const float fade = shakeLeft_ / shakeLength_;
  const float amount = shakeStrength_ * fade * fade;
  Transform* self = transform();
  shakeApplied_ = (self->right() * std::sin(shakeClock_ * 53.0f) + self->up() * std::sin(shakeClock_ * 67.0f + 1.3f) * 0.7f) *
                  amount;
  self->SetPosition(self->position() + shakeApplied_);
}

void CameraSmoothFollowWithRotation::InitialViewStep() {
  mf_TimerForCameraChange += Time::deltaTime();
  const int count = static_cast<int>(_arrInitialViewList.size());
  if (_icurrentInitialCamera < count) {
    if (Transform* view = _arrInitialViewList[static_cast<size_t>(_icurrentInitialCamera)].get()) {
      transform()->SetPositionAndRotation(view->position(), view->rotation());
    }
  }
  if (mf_TimerForCameraChange < mf_TargetTimerForCameraChange) return;

  mf_TimerForCameraChange = 0.0f;
  ++_icurrentInitialCamera;
  if (_icurrentInitialCamera == count - 1) {
    mf_TargetTimerForCameraChange *= kLastViewHoldFactor;
    Debug::Log("CloseDoor");
  }
  if (_icurrentInitialCamera >= count) {
    // The controller moves to StartStation, which ends the sweep from the next frame on.
    if (GamePlayManager* level = GamePlayManager::Instance()) level->DoorAfterInitialCameraPos();
    GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeDoorView;
    SetTargetForCameraToFollow();
  }
}

void CameraSmoothFollowWithRotation::CopyTargetPose() {
  transform()->SetPositionAndRotation(target->position(), target->rotation());
}

// ---------------------------------------------------------------------------------------------------
// Touch

void CameraSmoothFollowWithRotation::CheckForTouch() {
  if (Input::touchCount() == 0) return;
  const Touch& touch = Input::GetTouch(0);
  if (touch.phase == TouchPhase::Began && !_bIsTouch) {
    _bIsTouch = true;
    _touchPhaseInScreen = TouchPhase::Began;
  } else if ((touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) && _bIsTouch) {
    _bIsTouch = false;
    _touchPhaseInScreen = TouchPhase::Ended;
  } else if ((touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) && _bIsTouch) {
    _touchPhaseInScreen = TouchPhase::Moved;
  } else {
    return;
  }
  _touchPosInScreen = Vec3(touch.position.x, touch.position.y, 0.0f);
}

bool CameraSmoothFollowWithRotation::InsideTouchArea(const Vec3& p, bool strict) const {
  if (strict) return p.x > XTouch && p.x < WTouchArea && p.y > YTouch && p.y < HTouchArea;
  return p.x >= XTouch && p.x <= WTouchArea && p.y >= YTouch && p.y <= HTouchArea;
}

void CameraSmoothFollowWithRotation::OnFreeHandModeTouch() {
  // Inside a tunnel the look-around is frozen, impulse included, until the exit trigger.
  if (GamePlayManager* level = GamePlayManager::Instance(); level && level->isTrainOnTunnel) return;

  if (Input::touchCount() == 1) {
    const Touch& touch = Input::GetTouch(0);
    const Vec2 pointer = Input::primaryPointerPosition();
    const Vec3 pointerPos(pointer.x, pointer.y, 0.0f);
    const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (touch.phase == TouchPhase::Began && InsideTouchArea(pointerPos, true)) {
      mv_InitialPos = pointerPos;
      isSingleTouch = true;
    }
    if (ended) {
      isSingleTouch = false;
    } else if (isSingleTouch) {
      // Once started inside the area the drag goes on wherever the finger goes.
      xDiff = pointerPos.x - mv_InitialPos.x;
      yDiff = pointerPos.y - mv_InitialPos.y;
      mv_InitialPos = pointerPos;
      if (std::fabs(xDiff) > kFreeHandDeadZone) xOffset = xDiff * mf_FreeHandResponse;
      if (std::fabs(yDiff) > kFreeHandDeadZone) yOffset = yDiff * mf_FreeHandResponse;
    }
  } else {
    isSingleTouch = false;
  }

  xOffset *= kFreeHandDecay;
  yOffset *= kFreeHandDecay;
  // A drag to the right swings the camera clockwise about the anchor (seen from above); a drag
  // upwards lowers it.
  rotationOffSet.y -= xOffset;
  rotationOffSet.x = 0.0f;
  height = Mathf::Clamp(height - yOffset, kFreeHandMinHeight, kFreeHandMaxHeight);
}

void CameraSmoothFollowWithRotation::OnDriverModeTouch(TouchPhase phase, const Vec3& position) {
  switch (phase) {
    case TouchPhase::Began:
      rotationOffSet = Vec3(0.0f);
      _startTouchPoint = position;
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
      // Samples outside the area (its bounds count as inside) are ignored, so the view holds still.
      if (!InsideTouchArea(position, false)) return;
      _currentTouchPoint = position;
      const float turn = (position.x - _startTouchPoint.x) * kDriverLookDegreesPerPixel;
      // A drag to the right turns the view to the left of the track, at most limitOnDirection.
      rotationOffSet = Vec3(turn, Mathf::Clamp(turn, -limitOnDirection, limitOnDirection), 0.0f);
      break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      rotationOffSet = Vec3(0.0f);
      _startTouchPoint = Vec3(0.0f);
      _currentTouchPoint = Vec3(0.0f);
      break;
  }
}

// ---------------------------------------------------------------------------------------------------
// Follow

void CameraSmoothFollowWithRotation::UpdateCameraPositionForDriverView() {
  const float frame = Time::deltaTime();
  const Vec3 targetPos = target->position();
  const float wantedYaw = target->eulerAngles().y - rotationOffSet.y;
  const float wantedHeight = targetPos.y + height;

  Transform* self = transform();
  const float yaw = Mathf::LerpAngle(self->eulerAngles().y, wantedYaw, rotationDamping * frame);
  const float y = Mathf::Lerp(self->position().y, wantedHeight, heightDamping * frame);

  Vec3 position = targetPos + AngleAxis(yaw, Vectors::up) * Vec3(0.0f, 0.0f, -distance);
  position.y = y;
  self->SetPosition(position);
  // Pitch comes from the look-at alone.
  self->LookAt(targetPos, Vectors::up);
}

}  // namespace rx
