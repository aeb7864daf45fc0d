#pragma once
// One house advert on the screen: a full-screen card (interstitial, rewarded, app-open) over a backdrop
// that catches every touch, or the banner strip. It lives on its own object that survives scene loads
// and counts on unscaled time, so a pause (time scale 0) or a scene change under it changes nothing.
//
// The card's one control "HouseAdClose" is the back key's cancel button and the focus's default:
// - closable after `closableAfter` seconds (the button counts down until then and does nothing);
// - a rewarded card instead shows a `countdown` that runs visibly from the start; the button reads
//   "SKIP" meanwhile and closes without reward, and once the countdown has run out `onEarned` runs
//   once and the button reads "CLOSE".
// Closing runs `onClosed` once and destroys the object at the end of the frame; a second tap in the
// same frame finds the card already closed and does nothing.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rx {

class HouseAdOverlay : public Behaviour {
 public:
  static constexpr const char* kCloseName = "HouseAdClose";

  float closableAfter = 0.0f;  // seconds before the close button acts (not for rewarded cards)
  float countdown = 0.0f;      // seconds a rewarded card must be watched; 0 for other cards
  Ref<Button> closeButton;
  Ref<Text> closeLabel;
  Ref<Text> countdownLabel;  // rewarded cards: the seconds left
  std::function<void()> onEarned;
  std::function<void()> onClosed;

  void Update() override;

  // What a press of the close button does now.
  void PressClose();
  bool earned() const { return earned_; }
  bool closed() const { return closed_; }
  float elapsed() const { return elapsed_; }

 private:
  void ShowState();

  float elapsed_ = 0.0f;
  bool earned_ = false;
  bool closed_ = false;
};

}  // namespace rx
