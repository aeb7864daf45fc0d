#pragma once
// Switches on the first of its paths (`Paths`) when created; the others stay as the scene left them.
#include <vector>

#include "platform/core/Component.h"

namespace rx {

class GameObject;

class ThemesPathEnable : public Behaviour {
 public:
  std::vector<GameObject*> Paths;

  void Start() override;
};

}  // namespace rx
