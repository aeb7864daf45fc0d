#pragma once
// The driving camera of a level: the component on the level's main camera. At the start it tours the
// opening viewpoints "Pos1" … "Pos3" and hands the level over to the start station; from then on it
// shows the view named by GlobalVariables::mCameraMode, after every other update of the frame.
//
// Views come in three kinds: follow views (the camera trails `target` at `distance` and `height`, its
// yaw and height eased by the two dampings), copy views (the camera takes the anchor's pose) and
// static views placed by trigger volumes along the track. The free-hand views and the driver view
// also read the first touch so the player can look around.
//
// Callers set GlobalVariables::mCameraMode first and then call SetTargetForCameraToFollow, or call
// SetCameraToStatic with the mode of a static-camera volume. A change takes effect at the camera's
// next LateUpdate.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "state/Enums.h"

namespace rx {

class Camera;

class CameraSmoothFollowWithRotation : public Behaviour {
 public:
  // ---- Written by the views on every change (stored with the scene, not meant to be edited) ----
  // The anchor that the current view follows or copies; nothing moves while it is empty.
  Ref<Transform> target;
  // The opening viewpoints, rebuilt at start.
  std::vector<Ref<Transform>> _arrInitialViewList;
  // Horizontal distance behind and height above the target (world units).
  float distance = 10.0f;
  float height = 3.5f;
  // y: yaw offset in degrees, subtracted from the target's yaw. x: pitch offset written by the touch
  // code (it never moves the camera). z: always 0.
  Vec3 rotationOffSet{0.0f};
  // Rates of the yaw and height smoothing (per second; factor × frame time, clamped to 1).
  float rotationDamping = 3.0f;
  float heightDamping = 2.0f;

  // ---- Editor setting ----
  // Free-hand drag: pixels of pointer movement to degrees (yaw) or units (height) of impulse.
  float mf_FreeHandResponse = 0.1f;

  // ---- Anchors, looked up by object name 0.1 s after the start ----
  Ref<Transform> _tDriverView;       // "DriverView"
  Ref<Transform> _tFreeHandView;     // "FreeHandDriverView"
  Ref<Transform> _tFreeDoorView;     // "FreeDoorView"
  Ref<Transform> _tLevelFailedView;  // "LevelFailedCameraView", when the scene has it (crash view)
  Ref<Transform> _tBridgeView1;      // "BridgeView_1"
  Ref<Transform> _tTrainFullView;    // "TrainFullView"

  // ---- Look-around touch area, screen pixels from the bottom-left, set at start ----
  float XTouch = 0.0f;
  float YTouch = 0.0f;
  float WTouchArea = 0.0f;
  float HTouchArea = 0.0f;

  // ---- Opening sweep ----
  int totalInitalViews = 3;
  float mf_TimerForCameraChange = 0.0f;        // seconds on the current viewpoint
  float mf_TargetTimerForCameraChange = 1.0f;  // seconds to stay on it (×1.5 on the last one)
  int _icurrentInitialCamera = 0;

  // ---- Touch tracking of the first finger (CheckForTouch) ----
  // Simplified: Began, Moved or Ended.
  TouchPhase _touchPhaseInScreen = TouchPhase::Ended;
  bool _bIsTouch = false;
  Vec3 _touchPosInScreen{0.0f};

  // ---- Free-hand drag ----
  bool isSingleTouch = false;
  Vec3 mv_InitialPos{0.0f};  // pointer position at the previous frame of the drag
  float xDiff = 0.0f;        // pointer movement this frame, pixels
  float yDiff = 0.0f;
  float xOffset = 0.0f;      // impulses (yaw degrees, height units per frame); × 0.9 every frame
  float yOffset = 0.0f;

  // ---- Driver look ----
  Vec3 _startTouchPoint{0.0f};
  Vec3 _currentTouchPoint{0.0f};
  float limitOnDirection = 20.0f;  // degrees either way

  // The driving camera of the loaded scene, looked up again once the cached one has gone.
  static CameraSmoothFollowWithRotation* Instance();
  static void SetInstance(CameraSmoothFollowWithRotation* camera);
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { instance_ = {}; }

  void Start() override;
  // The per-frame step: the opening sweep, or the current view.
  void LateUpdate() override;

  // ---- Start, in the order the start runs them ----
  // State InitialDelay; sweep timer and index to 0; the viewpoint list dropped.
  void OnStartResetCameraValues();
  // Builds the viewpoint list from "Pos1" … and gives the camera its per-layer cull distances.
  void SetLayerClippingDistanceOnStart();
  // Looks up the anchors by name (run 0.1 s after the start, when the train is in place).
  void FindObjectsAtStartForPsotions();

  // ---- View changes ----
  // Applies the settings of GlobalVariables::mCameraMode (nothing for the sweep, the level-complete
  // view and the two static views).
  void SetTargetForCameraToFollow();
  // Stores `cameraMode` in GlobalVariables::mCameraMode; applies settings for DriverView,
  // BridgeView_1 and OnPlaceView only.
  void SetCameraToStatic(e_CAMERA_MODE cameraMode);

  // ---- Steps of the per-frame update ----
  void CheckForTouch();
  void OnFreeHandModeTouch();
  void OnDriverModeTouch(TouchPhase phase, const Vec3& position);
  // The follow step: eased yaw and height, then look at the target.
  void UpdateCameraPositionForDriverView();

  // The camera whose cull distances this component sets: the one on its own object, else the main one.
  Camera* ViewCamera() const;

  // Shakes the view for `seconds`, `strength` units at first and fading out (a crash's jolt). The
  // level's first crash shakes it by itself; the shake never moves the view it is added to.
  void Shake(float seconds, float strength);
  // The offset the shake adds to this frame's view (zero when still).
  const Vec3& shakeOffset() const { return shakeApplied_; }

 private:
  void InitialViewStep();
  void CopyTargetPose();
  bool InsideTouchArea(const Vec3& position, bool strict) const;

  void ShakeStep();

  float shakeLeft_ = 0.0f;  // seconds
  float shakeLength_ = 0.0f;
  float shakeStrength_ = 0.0f;
  float shakeClock_ = 0.0f;
  Vec3 shakeApplied_{0.0f};
  bool crashSeen_ = false;  // the level's crash flag at the last frame

  static inline InstanceCache<CameraSmoothFollowWithRotation> instance_;
};

}  // namespace rx
