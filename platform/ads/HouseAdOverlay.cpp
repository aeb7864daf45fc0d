/*
 * Adds up the seconds a card has been up, rewrites its labels from that sum, and decides whether a
 * press closes it.
 */
#include "platform/ads/HouseAdOverlay.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rx {

void HouseAdOverlay::Update() {
  if (closed_) return;
  elapsed_ += Time::unscaledDeltaTime();
  if (countdown > 0.0f && !earned_ && elapsed_ >= countdown) {
    // Set before the callback, so the reward cannot be raised again on a later frame.
    earned_ = true;
    if (onEarned) onEarned();
  }
  ShowState();
}

void HouseAdOverlay::ShowState() {
  const bool rewarded = countdown > 0.0f;
  if (Text* seconds = countdownLabel.get()) {
    // Rounded up: with a countdown of 5 and 4.2 seconds elapsed, the 0.8 left reads as 1.
    const int left = static_cast<int>(std::ceil(std::max(0.0f, countdown - elapsed_)));
    seconds->text = earned_ ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
  }
  Text* label = closeLabel.get();
  if (!label) return;
  if (rewarded) {
    label->text = earned_ ? "CLOSE" : "SKIP";
  } else if (elapsed_ < closableAfter) {
    label->text = std::to_string(static_cast<int>(std::ceil(closableAfter - elapsed_)));
  } else {
    label->text = "CLOSE";
  }
}

void HouseAdOverlay::PressClose() {
  if (closed_) return;
  const bool rewarded = countdown > 0.0f;
  if (!rewarded && elapsed_ < closableAfter) return;
  // Set before onClosed runs, so a press made from inside the callback returns at the top.
  closed_ = true;
  if (onClosed) onClosed();
  Destroy(gameObject());
}

}  // namespace rx
