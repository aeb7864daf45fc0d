#pragma once
// Switches on the first of its scenery themes (`Themes`) when created; the others stay as the scene
// left them (switched off).
#include <vector>

#include "platform/core/Component.h"

namespace rx {

class GameObject;

class ThemesHandler : public Behaviour {
 public:
  std::vector<GameObject*> Themes;

  void Start() override;
};

}  // namespace rx
