#include "frontend/StartUpSkip.h"

#include "platform/input/Input.h"

namespace rx {

bool StartUpSkip::Requested() {
  if (Input::anyKeyDown() || Input::GetMouseButtonDown(0)) return true;
  for (const Touch& t : Input::touches()) {
    if (t.phase == TouchPhase::Began) return true;
  }
  return false;
}

}  // namespace rx
