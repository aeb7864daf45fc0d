#pragma once
// A pop-up panel of the menus (the gift panel, the rate and share panels, the exit prompt, a short
// notice): Show activates the panel, whose page-animation group (ButtonAnims with showOnEnable) plays
// its show; Hide plays the group's hide and deactivates the panel `hideSeconds` later, unless it was
// shown again meanwhile. ShowNotice puts a message in `message` and hides the panel after a while.
//
// The static forms work on any panel object: with no MenuPopUp on it they just activate and
// deactivate it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace rx {

class MenuPopUp : public Behaviour {
 public:
  // How long the hide animation runs before the panel is deactivated.
  float hideSeconds = 0.3f;
  // The text of a notice.
  Ref<Text> message;

  static void Show(GameObject* panel);
  static void Hide(GameObject* panel);
  // Active and not on its way out.
  static bool IsShown(const GameObject* panel);

  void Show();
  void Hide();
  bool hiding() const { return hiding_; }
  // Shows `text` for `seconds`, then hides (a later notice restarts the clock).
  void ShowNotice(const std::string& text, float seconds = 2.2f);

 private:
  void FinishHide();

  bool hiding_ = false;
  int noticeToken_ = 0;
};

}  // namespace rx
