#pragma once
// A hand-held look camera: one finger dragged in the middle half of the screen orbits the camera
// around an anchor, two fingers pinch the field of view, and W / S move the anchor forward and back
// (0.1 units a frame along the world's +Z). Drags and pinches coast: the yaw impulse keeps 95 % and
// the pitch impulse 90 % of itself each frame, the zoom impulse 90 %. Pitch stays within yMinLimit …
// yMaxLimit degrees, the field of view within zoomMinimum … zoomMaximum degrees.
//
// Equivalents on a desktop: the mouse drags as the first finger; the wheel zooms (one notch as a
// 40-pixel pinch); the arrow keys orbit (as a 20-pixel drag a frame) and Q / E zoom out and in; a
// game pad's left stick orbits (fully pushed as the arrows) and its left / right triggers zoom out and in.
// The impulses are per frame, not per second, so the camera also works while the game is paused.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class Camera;

enum class CAMERA_MODE { FreeHand = 0, DriverView = 1, StationView = 2, InitialView = 3, CrashView = 4, LevelCompleteView = 5 };

class CameraTouchMovementControl : public Behaviour {
 public:
  CAMERA_MODE eCAMERAMODE = CAMERA_MODE::FreeHand;
  Transform* _tFreeHandPos = nullptr;  // the orbit anchor
  Transform* _tDriverView = nullptr;   // the point looked at (and the driver-view anchor)
  Transform* _tStationView = nullptr;  // the station anchor
  Transform* target = nullptr;         // the anchor in use
  float response = 0.1f;               // drag pixels to rotation impulse (degrees a frame)
  float yMinLimit = 10.0f;             // pitch, degrees
  float yMaxLimit = 80.0f;
  float zoomMinimum = 25.0f;           // field of view, degrees
  float zoomMaximum = 75.0f;
  float zoomResponse = 0.1f;           // pinch pixels to zoom impulse (degrees a frame)
  float distance = 10.0f;              // orbit radius, world units
  float fieldOfView = 60.0f;
  bool isSingleTouchEnabled = false;
  bool isMultiTouchEnabled = false;
  Vec3 initialPos{0.0f};
  float xDiff = 0.0f, yDiff = 0.0f;
  float xOffset = 0.0f, yOffset = 0.0f;
  float diffInMag = 0.0f;
  Vec3 eulerAngle{0.0f};
  float touchLeftLimit = 0.0f, touchRightLimit = 0.0f;  // screen pixels
  Vec3 CameraStartPos{0.0f};
  Quat CameraStartAngle{1.0f, 0.0f, 0.0f, 0.0f};
  Transform* parent = nullptr;

  // Desktop equivalents.
  static constexpr float kWheelPixels = 40.0f;  // pinch pixels per wheel notch
  static constexpr float kKeyPixels = 20.0f;    // drag or pinch pixels per frame a key is held
  static constexpr float kStickDeadZone = 0.15f;  // stick travel (0 … 1) that does nothing

  // The component that started last; null before any did or once it is gone.
  static CameraTouchMovementControl* Instance() { return instance_.get(); }
  static void ResetStatics() { instance_ = {}; }

  void Start() override;
  void Update() override;

  void OnChangeCameraButtonClick();
  void CheckForLerpingPosition();
  static float ClampAngle(float angle, float min, float max);

 private:
  void ReadTouches();
  void ReadDesktopEquivalents();
  void Zoom();
  Camera* camera_ = nullptr;
  Vec2 pinchPrevious_[2]{};  // the two touches' positions before this frame's movement
  Vec2 pinchCurrent_[2]{};
  float extraZoom_ = 0.0f;   // wheel and key zoom this frame, pinch pixels
  static inline Ref<CameraTouchMovementControl> instance_;
};

}  // namespace rx
