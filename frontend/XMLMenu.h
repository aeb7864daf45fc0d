#pragma once
// The splash screen of the start-up scene: 3 s after it starts it opens build position 1. A key, a
// click or a touch opens it at once. The load only happens while the splash's own scene is still the
// one shown, so a scene opened meanwhile by other means (a flag, a script) is never replaced.
#include "platform/core/Component.h"

namespace rx {

class XMLMenu : public Behaviour {
 public:
  static constexpr float kSplashSeconds = 3.0f;
  static constexpr int kNextBuildIndex = 1;

  void Start() override;
  void Update() override;

  void LoadNext();

 private:
  int sceneIndex_ = -1;
  bool loading_ = false;
};

}  // namespace rx
