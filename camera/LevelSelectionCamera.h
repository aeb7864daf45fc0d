#pragma once
// The camera of the level map: an orthographic camera that follows a drag handle along the map. A
// finger (or the mouse) dragging sideways pushes the handle, the push coasts on after release
// (halving every frame) and a handle pushed past either end of the map springs back; two fingers
// pinching, or the controller's shoulder buttons, zoom between kMinSize and kMaxSize. The camera
// glides to its target at `positionDamping` per second and eases its size at `fieldOfViewDamping`.
//
// Scrolling and zooming work only while the level page takes input (its state is Levels). A press in
// the top or bottom tenth of the screen (the page's bars) does not start a drag. Choosing a level
// glides the camera onto it and zooms in (ChangeCameraToSelected); ChangeCameraToNormalMode goes back.
#include "frontend/ButtonAnims.h"
#include "frontend/LevelMapCamera.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class Camera;

class LevelSelectionCamera : public LevelMapCamera {
 public:
  // Orthographic size: half the view's height in world units.
  static constexpr float kNormalSize = 5.0f;
  static constexpr float kSelectedSize = 1.0f;
  static constexpr float kMinSize = 3.0f;
  static constexpr float kMaxSize = 7.0f;
  // Pointer pixels to scroll impulse, and impulse to handle units a frame.
  static constexpr float kDragFactor = 0.0053f;
  static constexpr float kHandleFactor = 9.0f;
  // Shoulder-button zoom, size units a second.
  static constexpr float kPadZoomRate = 3.0f;

  Vec3 newpos{0.0f};
  Vec3 transformPos{0.0f};
  float positionDamping = 2.0f;
  float newFieldOfView = kNormalSize;
  float fieldOfViewDamping = 2.0f;
  Ref<GameObject> dragObj;
  float RightLimit = 0.0f;
  float LeftLimit = 0.0f;
  float initx = 0.0f;
  float ydiff = 0.0f;
  float offset = 0.0f;
  bool onpress = false;
  bool isMoving = false;
  bool isMovementAvaliable = true;
  Ref<ButtonAnims> _FadeAnimation;
  Ref<Camera> camera;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void ChangeCameraToSelected(float x, float y) override;
  void ChangeCameraToNormalMode() override;
  void FadeFromLoading() override;
  void FadeToLoading() override;
  void ScrollTo(float x) override;

 private:
  void AllowMovement();
  void ReadPinch();
  float pinchDistance_ = 0.0f;  // pixels between the two fingers last frame; 0 when not pinching
};

}  // namespace rx
