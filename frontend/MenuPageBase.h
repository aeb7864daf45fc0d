#pragma once
// What the menu pages of "GameUI" share: the coin read-out and the way a click travels. Every button
// of a page calls OnClick with its own object name; the click sound plays, the page plays its hide
// animation when the button leaves it, and after UIHandler::navigationTime OnClickComplete runs with
// the same name (the page's dispatch table). While an earlier click of any menu page still waits, a
// click is ignored, and a click whose page was left meanwhile does nothing, so a double tap acts once.
//
// onClickComplete lets the scene hang its own wiring on a button after the page's effect (what opens
// the rate panel, for instance).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace rx {

class MenuPageBase : public Behaviour {
 public:
  // The coin read-out of the page (may be empty).
  Ref<Text> _totalCoins;
  UiEvent<const std::string&> onClickComplete;

  void OnClick(const std::string& _click);
  // The page's effect of a button (its dispatch table); names without a row are ignored.
  virtual void OnClickComplete(const std::string& _click) = 0;

  // "2,500": the balance as the read-outs show it.
  static std::string FormatCoins(int coins);

 protected:
  virtual bool LeavesPage(const std::string& _click) const = 0;
  // Shows the stored balance ("sTotalCoinsAvaliable") and keeps GameManager's copy in step with it.
  // With `needsManager` nothing is shown while no GameManager exists.
  void ShowCoins(bool needsManager = false);

 private:
  void CompleteClick();

  std::string pendingClick_;
  bool pending_ = false;
};

}  // namespace rx
