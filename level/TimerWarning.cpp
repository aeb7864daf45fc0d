#include "level/TimerWarning.h"

#include <cmath>

#include "level/GameTimerHandler.h"
#include "platform/ui/Image.h"

namespace rx {

namespace {
constexpr float kBeatGrowth = 0.06f;   // the panel grows by up to this share on each beat
constexpr float kBeatSeconds = 0.35f;  // how long a beat lasts from the change of the read-out
}  // namespace

void TimerWarning::Update() {
  GameTimerHandler* timer = GameTimerHandler::Instance();
  const float left = timer ? timer->mf_LevelCompleteTimer : kWarningSeconds + 1.0f;
  warning_ = timer && left <= kWarningSeconds && left >= 0.0f;
  float s = 1.0f;
  if (warning_ && timer->isTimmerUpdate) {
    // A beat each time a whole second is passed, when the read-out changes.
    const float since = std::ceil(left) - left;
    if (since < kBeatSeconds) s = 1.0f + kBeatGrowth * std::sin(since / kBeatSeconds * kPi);
  }
  if (Image* p = panel.get()) {
    p->color = warning_ ? alarmColor : calmColor;
    p->transform()->SetLocalScale(Vec3(s, s, 1.0f));
  }
}

}  // namespace rx
