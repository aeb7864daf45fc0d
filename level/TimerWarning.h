#pragma once
// The countdown's warning on its panel: in the last kWarningSeconds of a running level timer the
// panel takes `alarmColor` and beats once a second (a quick swell and settle), so the player sees
// time running out before the text starts flashing; otherwise it keeps `calmColor` at its own size.
// Reads GameTimerHandler::Instance() and changes nothing of the timer.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class Image;

class TimerWarning : public Behaviour {
 public:
  static constexpr float kWarningSeconds = 10.0f;

  Ref<Image> panel;
  Vec4 calmColor{0.0f, 0.0f, 0.0f, 0.7f};
  Vec4 alarmColor{0.8f, 0.1f, 0.1f, 0.9f};

  void Update() override;

  bool warning() const { return warning_; }

 private:
  bool warning_ = false;
};

}  // namespace rx
