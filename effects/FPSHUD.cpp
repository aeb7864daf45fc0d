#include "effects/FPSHUD.h"

#include <cmath>
#include <string>

#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"

namespace rx {

void FPSHUD::Start() {
  timeleft_ = updateInterval;
  FollowSetting();
}

void FPSHUD::FollowSetting() {
  if (followSetting && label) label->SetEnabled(PlayerPrefs::GetInt(kShowFpsKey, 0) == 1);
}

void FPSHUD::Update() {
  float dt = Time::unscaledDeltaTime();
  if (dt <= 0.0f) return;  // no time passed: nothing to measure (and no division by zero)
  timeleft_ -= dt;
  accum_ += 1.0f / dt;
  ++frames_;
  if (timeleft_ > 0.0f) return;
  fps_ = accum_ / static_cast<float>(frames_);
  FollowSetting();
  // A hidden label keeps its text, so the screen under it need not be drawn again for it.
  if (label && label->enabled()) label->text = "FPS " + std::to_string(static_cast<int>(std::lround(fps_)));
  timeleft_ = updateInterval;
  accum_ = 0.0f;
  frames_ = 0;
}

}  // namespace rx
