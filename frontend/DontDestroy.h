#pragma once
// Keeps its object (and everything under it) alive across every later scene load.
#include "platform/core/Component.h"

namespace rx {

class DontDestroy : public Behaviour {
 public:
  void Awake() override;
};

}  // namespace rx
