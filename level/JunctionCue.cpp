/*
 * Works out each frame whether a junction offer is pending, taken or gone by comparing the
 * controller's offer and served count with the values kept from the frame before. Update then
 * drives both arrows through Show and picks the text, a pending call going ahead of a
 * confirmation.
 */
#include "level/JunctionCue.h"

#include <cmath>

#include "level/GamePlayManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rx {

namespace {
constexpr float kBeatsPerSecond = 2.0f;
constexpr float kBeatGrowth = 0.3f;  // the called arrow grows by up to this share on each beat
}  // namespace

void JunctionCue::Show(Image* arrow, bool called, float beat) {
  if (!arrow) return;
  arrow->color = called ? callColor : idleColor;
  const float s = called ? 1.0f + kBeatGrowth * beat : 1.0f;
  arrow->transform()->SetLocalScale(Vec3(s, s, 1.0f));
}

void JunctionCue::Update() {
  GamePlayManager* level = GamePlayManager::Instance();
  const eDIRECTION_TO_CHANGE now = level ? level->mDirectionToChange : eDIRECTION_TO_CHANGE::None;
  const int served = level ? level->mi_DirectionChangeArrayVal : 0;
  const float dt = Time::unscaledDeltaTime();
  clock_ += dt;
  confirmLeft_ = std::max(0.0f, confirmLeft_ - dt);

  std::string line;
  // A rise in the count is what tells a taken offer from one that lapsed. Without a level the
  // count reads 0, so losing the controller confirms nothing.
  if (pending_ != eDIRECTION_TO_CHANGE::None && now == eDIRECTION_TO_CHANGE::None && served > served_) {
    confirmLeft_ = kConfirmSeconds;
    confirmedLine_ = pending_ == eDIRECTION_TO_CHANGE::Left ? "SWITCHED LEFT" : "SWITCHED RIGHT";
  }
  pending_ = now;
  served_ = served;

  // Swings from 0 to 1 and back twice a second: 0 at clock 0, 1 at 0.25 s, 0 again at 0.5 s.
  const float beat = 0.5f - 0.5f * std::cos(clock_ * kBeatsPerSecond * 2.0f * kPi);
  Show(leftArrow, pending_ == eDIRECTION_TO_CHANGE::Left, beat);
  Show(rightArrow, pending_ == eDIRECTION_TO_CHANGE::Right, beat);
  if (pending_ == eDIRECTION_TO_CHANGE::Left) line = "SWIPE LEFT";
  else if (pending_ == eDIRECTION_TO_CHANGE::Right) line = "SWIPE RIGHT";
  else if (confirmLeft_ > 0.0f) line = confirmedLine_;
  if (Text* t = callText.get()) {
    t->text = line;
    t->color = pending_ != eDIRECTION_TO_CHANGE::None ? callColor : Vec4(0.45f, 0.95f, 0.55f, 1.0f);
  }
}

}  // namespace rx
