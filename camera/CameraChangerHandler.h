#pragma once
// Data of a MenuCameraChanger trigger volume: the camera index it asks for. The request is only
// logged; no camera of a level switches on it.
#include "platform/core/Component.h"

namespace rx {

class CameraChangerHandler : public Behaviour {
 public:
  int _cameraIndex = 0;

  // Writes "RequestToSwitchCamera :" and the index to the diagnostic log; changes nothing else.
  void RequestToSwitchCamera(int cameraIndex);
};

}  // namespace rx
