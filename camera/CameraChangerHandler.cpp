/*
 * Logs a camera request using the caller's argument; the component's own _cameraIndex is not read.
 */
#include "camera/CameraChangerHandler.h"

#include <string>

#include "platform/core/Debug.h"

namespace rx {

void CameraChangerHandler::RequestToSwitchCamera(int cameraIndex) {
  Debug::Log("RequestToSwitchCamera :" + std::to_string(cameraIndex));
}

}  // namespace rx
