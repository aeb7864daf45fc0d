#pragma once
// Removes its object `aliveTime` seconds (scaled time) after it was created: deactivates it with
// `OnlyDeactivate`, destroys it otherwise. A splash of sparks, a floating reward label.
#include "platform/core/Component.h"

namespace rx {

class AutoDestruct : public Behaviour {
 public:
  float aliveTime = 1.0f;  // seconds
  bool OnlyDeactivate = false;

  void Start() override;

 private:
  void Remove();
};

}  // namespace rx
