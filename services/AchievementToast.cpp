/*
 * Shows achievement titles one at a time on a single canvas built on demand. The first
 * announcement builds the canvas and shows its title at once; later ones join the live toast's
 * queue, which Update works through before it destroys the canvas object.
 */
#include "services/AchievementToast.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Icons.h"
#include "platform/ui/UiBuild.h"

namespace rx {

AchievementToast* AchievementToast::Current() {
  // A toast already marked for destruction counts as none, so an announcement made then builds a
  // new one and does not join a queue that is about to vanish.
  AchievementToast* t = current_.get();
  return t && !t->gameObject()->pendingDestroy() ? t : nullptr;
}

void AchievementToast::Announce(const std::string& achievement) {
  if (AchievementToast* t = Current()) {
    t->waiting_.push_back(achievement);
    return;
  }
  Canvas* canvas = MakeCanvas("AchievementToast", 990);
  DontDestroyOnLoad(canvas->gameObject());
  Image* pill = MakePanel(canvas, "Pill", UiPlace::At(UiAnchor::Top, {0, -24}, {620, 96}), Vec4(0.04f, 0.05f, 0.08f, 0.92f), 30.0f);
  pill->raycastTarget = false;
  if (auto trophy = Icons::Get("trophy")) {
    MakeImage(pill, "Icon", UiPlace::At(UiAnchor::Left, {20, 0}, {64, 64}), trophy, Vec4(1.0f, 0.8f, 0.25f, 1.0f))->raycastTarget = false;
  }
  MakeText(pill, "Heading", UiPlace::Stretch(104, 50, 20, 10), "ACHIEVEMENT", 22, Vec4(1.0f, 0.8f, 0.25f, 1.0f),
           TextAlign::MiddleLeft)
      ->raycastTarget = false;
  auto* toast = canvas->gameObject()->AddComponent<AchievementToast>();
  toast->title = MakeText(pill, "Title", UiPlace::Stretch(104, 8, 20, 42), "", 32, Vec4(1.0f), TextAlign::MiddleLeft);
  toast->title->raycastTarget = false;
  // Must come before ShowNext, which takes the front of the queue without testing for empty.
  toast->waiting_.push_back(achievement);
  toast->ShowNext();
  current_ = toast;
}

void AchievementToast::ShowNext() {
  shown_ = waiting_.front();
  waiting_.pop_front();
  left_ = kSeconds;
  if (Text* t = title.get()) t->text = shown_;
}

void AchievementToast::Update() {
  left_ -= Time::unscaledDeltaTime();
  if (left_ > 0.0f) return;
  if (!waiting_.empty()) {
    ShowNext();
    return;
  }
  // Clears the reference only if it still points here, as a newer toast may have replaced this
  // one.
  if (current_.get() == this) current_ = nullptr;
  Destroy(gameObject());
}

}  // namespace rx
