#pragma once
// Data of a static track camera: sits on a StaticCameraEntry trigger volume. When the train's engine
// enters the volume the track trigger hands cameraMode and _currentTransform to the level controller
// (GamePlayManager::OnStaticCameraEntry), which gives the mode to the driving camera. No code of its own.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "state/Enums.h"

namespace rx {

class TrainStaticCamera : public Behaviour {
 public:
  // DriverView, BridgeView_1 or OnPlaceView in practice; other modes are only stored by the camera.
  e_CAMERA_MODE cameraMode = e_CAMERA_MODE::DriverView;
  // The trackside anchor an OnPlaceView camera stands at (ignored by the other modes).
  Ref<Transform> _currentTransform;
};

}  // namespace rx
