#pragma once
// A message for the player shown once over the first screen: a dark band near the top of the screen
// that stays for kSeconds of game time and then goes (with the scene, if that changes first). It takes
// no touches, so the screen below it works as usual. The program shows the saved-progress recovery
// notice with it.
#include <string>

#include "platform/core/Component.h"

namespace rx::app {

class NoticeToast final : public Behaviour {
 public:
  static constexpr float kSeconds = 8.0f;
  static constexpr const char* kObjectName = "RecoveryNotice";

  // Builds the toast, showing `text`, in the loaded scene, above every other canvas.
  static NoticeToast* Show(const std::string& text);

  void Start() override;

 private:
  void Hide();
};

}  // namespace rx::app
