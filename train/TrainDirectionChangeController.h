#pragma once
// On the direction slider of the driving screen: when the finger lifts, the slider springs back to 0,
// so the next junction needs a fresh push.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Slider;

class TrainDirectionChangeController : public Behaviour {
 public:
  void Start() override;
  void OnDestroy() override;

  // The finger has lifted from the slider.
  void OnSliderPointerUp();

 private:
  Ref<Slider> slider_;
  int listener_ = 0;
};

}  // namespace rx
