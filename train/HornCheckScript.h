#pragma once
// The horn button: sounds the horn while it is held and, every frame meanwhile, tells the level
// controller, which rewards the horn once inside a horn zone.
#include "platform/core/Component.h"

namespace rx {

class HornCheckScript : public Behaviour {
 public:
  // True while the button is held.
  bool isHornClick = false;

  void Update() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
};

}  // namespace rx
