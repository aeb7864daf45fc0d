#pragma once
// A short notice at the top of the screen when an achievement is earned: "ACHIEVEMENT" and its title,
// for `seconds` of unscaled time, above every game canvas and across scene loads. It catches no
// touches. Announcements while one shows wait their turn.
#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace rx {

class AchievementToast : public Behaviour {
 public:
  static constexpr float kSeconds = 3.0f;

  Ref<Text> title;

  static void Announce(const std::string& achievement);
  // The toast on the screen (null when none).
  static AchievementToast* Current();
  static void ResetStatics() { current_ = nullptr; }

  void Update() override;
  const std::string& shown() const { return shown_; }

 private:
  void ShowNext();

  std::deque<std::string> waiting_;
  std::string shown_;
  float left_ = 0.0f;
  static inline Ref<AchievementToast> current_;
};

}  // namespace rx
