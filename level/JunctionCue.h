#pragma once
// The junction's call on the direction slider. While the level controller offers a switch
// (mDirectionToChange Left or Right), the arrow on that side of the slider turns `callColor` and
// beats, and `callText` asks for the swipe ("SWIPE LEFT" / "SWIPE RIGHT"). When the offer is taken
// (the controller counts the junction served while it was pending) the text confirms it ("SWITCHED
// LEFT" / "SWITCHED RIGHT") for kConfirmSeconds; an offer that passes untaken just ends the call.
// Runs on unscaled time, so the call still shows while a tutorial message holds the game.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "state/Enums.h"

namespace rx {

class Image;
class Text;

class JunctionCue : public Behaviour {
 public:
  static constexpr float kConfirmSeconds = 1.6f;

  Ref<Image> leftArrow;
  Ref<Image> rightArrow;
  Ref<Text> callText;
  Vec4 idleColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 callColor{1.0f, 0.82f, 0.2f, 1.0f};

  void Update() override;

  // The side being called for now (None when no offer is pending).
  eDIRECTION_TO_CHANGE calling() const { return pending_; }
  // True while a taken switch is being confirmed.
  bool confirming() const { return confirmLeft_ > 0.0f; }

 private:
  void Show(Image* arrow, bool called, float beat);

  eDIRECTION_TO_CHANGE pending_ = eDIRECTION_TO_CHANGE::None;
  int served_ = 0;
  float confirmLeft_ = 0.0f;
  float clock_ = 0.0f;
  std::string confirmedLine_;
};

}  // namespace rx
