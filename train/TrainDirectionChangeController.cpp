/*
 * Registers a pointer-up listener on the slider of its own object and removes it in OnDestroy,
 * because the callback captures this and must not outlive it.
 */
#include "train/TrainDirectionChangeController.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace rx {

void TrainDirectionChangeController::Start() {
  slider_ = GetComponent<Slider>();
  if (Slider* s = slider_) listener_ = s->onPointerUp.AddListener([this] { OnSliderPointerUp(); });
}

void TrainDirectionChangeController::OnDestroy() {
  if (Slider* s = slider_) s->onPointerUp.RemoveListener(listener_);
}

void TrainDirectionChangeController::OnSliderPointerUp() {
  if (Slider* s = slider_) s->SetValue(0.0f);
}

}  // namespace rx
