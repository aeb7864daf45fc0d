#pragma once
// The title page (build position 1): `loadTime` seconds after it starts it opens `sceneName` (the
// menu scene "GameUI"). A key, a click or a touch opens it at once. The load only happens while the
// title's own scene is still the one shown.
#include <string>

#include "platform/core/Component.h"

namespace rx {

class TitlePageHandler : public Behaviour {
 public:
  float loadTime = 2.5f;
  std::string sceneName = "GameUI";

  void Start() override;
  void Update() override;

  void LoadMenu();

 private:
  int sceneIndex_ = -1;
  bool loading_ = false;
};

}  // namespace rx
