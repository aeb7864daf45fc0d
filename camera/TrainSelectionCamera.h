#pragma once
// The camera of the train-selection page. It glides to the shown train's view anchor (`_Target`) and
// turns to look at the train (`target`); while the page allows it (TrainSelectionHandler::
// mb_IsCameraRotationEnable) the player's drag shifts the anchor: right moves the viewpoint right, up
// moves it down, by one unit per 50 pixels, held within ±3 units sideways of where the anchor stood
// and between height 0 and 3 above it. A drag that starts in the top or bottom tenth of the screen or
// in the outer eighth at either side moves nothing (the page's buttons sit there).
#include "frontend/TrainViewCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"

namespace rx {

class TrainSelectionCamera : public TrainViewCamera {
 public:
  Ref<GameObject> trainSelectionUI;
  Ref<Transform> _StaticPos;  // the pose used when no train view is given
  Ref<Transform> _Target;     // where the camera moves to
  Ref<Transform> target;      // what it looks at
  float fHeightDamping = 3.0f;   // position smoothing rate per second
  float fRotationDamping = 3.0f;
  float rotationDamping = 3.0f;  // look smoothing rate per second
  Vec3 _startTouchPoint{0.0f};
  Vec3 _currentTouchPoint{0.0f};
  Vec3 _targetStartPos{0.0f};  // local position of _Target
  float xLowerLimit = 0.0f, xHigherLimit = 0.0f, yLowerLimit = 0.0f, yHigherLimit = 0.0f;
  // Touch band (pixels), set at start from the screen size.
  float xTouchLowerPos = 0.0f, xTouchHigherPos = 0.0f, yTouchLowerPos = 0.0f, yTouchHigherPos = 0.0f;
  TouchPhase _touchPhaseInScreen = TouchPhase::Ended;
  bool _bIsTouch = false;
  Vec3 _touchPosInScreen{0.0f};

  static constexpr float kDragPixelsPerUnit = 50.0f;
  static constexpr float kSideRange = 3.0f;
  static constexpr float kHeightRange = 3.0f;

  void Start() override;
  void LateUpdate() override;

  void ChangeTrainCamera(Transform* _target, Transform* _trainEngineTarget) override;
  void CalculatePosChange();

 private:
  void CheckForTouch();
};

}  // namespace rx
