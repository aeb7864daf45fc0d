/*
 * Decides each frame whether the lights button should call, then derives its colour and scale from
 * one beat value between 0 and 1.
 */
#include "level/LightsCue.h"

#include <cmath>

#include "level/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "state/GlobalVariables.h"

namespace rx {
namespace {

constexpr float kBeatsPerSecond = 1.2f;
constexpr float kBeatGrowth = 0.08f;

}  // namespace

void LightsCue::Update() {
  GamePlayManager* level = GamePlayManager::Instance();
  const bool was = calling_;
  const bool isDark = darkNow ? darkNow() : dark;
  calling_ = isDark && level && !level->isLightsOn && GlobalVariables::mGameState == eGAME_STATE::GamePlay;
  const float dt = Time::unscaledDeltaTime();
  clock_ = calling_ ? clock_ + dt : 0.0f;
  if (calling_ && !hinted_) {
    // The time adds up over separate dark spells: 2.5 s, lights on, then another 1.5 s reaches the
    // 4 s hint.
    dark_ += dt;
    if (dark_ >= kHintAfter) {
      hinted_ = true;
      level->SetWarningText(kHint, callColor, 0);
    }
  }
  // The first frame after a call still passes, to restore the idle colour and scale 1.
  if (!calling_ && !was) return;
  const float beat = calling_ ? 0.5f - 0.5f * std::cos(clock_ * kBeatsPerSecond * 2.0f * kPi) : 0.0f;
  if (Image* image = plate.get()) image->color = calling_ ? glm::mix(idleColor, callColor, beat) : idleColor;
  const float s = 1.0f + kBeatGrowth * beat;
  gameObject()->transform()->SetLocalScale(Vec3(s, s, 1.0f));
}

}  // namespace rx
