#pragma once
// The head lights' call on a night run. While the level is dark (`dark`, set for a night level), the
// train is being driven (GamePlay) and its lights are off, the lights button beats in `callColor`;
// a few seconds into the first drive with the lights still off, the floating message says so once
// (kHint). Lights on, or any other state, and the button is as it was. Runs on unscaled time.
// Where the dark comes and goes along the way (the endless mode's sections), `darkNow`, when set,
// says each frame whether it is dark, in place of `dark`.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class Image;

class LightsCue : public Behaviour {
 public:
  static constexpr const char* kHint = "Dark out: switch the lights on";
  // How long the first drive in the dark goes before the hint, s: past the start's own messages.
  static constexpr float kHintAfter = 4.0f;

  bool dark = false;
  std::function<bool()> darkNow;
  Ref<Image> plate;
  Vec4 idleColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 callColor{1.0f, 0.82f, 0.2f, 1.0f};

  void Update() override;

  bool calling() const { return calling_; }
  bool hinted() const { return hinted_; }

 private:
  bool calling_ = false;
  bool hinted_ = false;
  float clock_ = 0.0f;
  float dark_ = 0.0f;  // seconds driven in the dark with the lights off
};

}  // namespace rx
