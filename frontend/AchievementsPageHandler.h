#pragma once
// The achievements page (UIHandler::kAchievements), opened by the main menu's "BTN_ACHIEVEMENT": one
// row per achievement with what earns it, marked "EARNED" or "LOCKED" from the saved progress each
// time the page is enabled, and the count earned. "BTN_BACK" returns to the main menu.
#include <span>
#include <string>
#include <vector>

#include "frontend/MenuPageBase.h"
#include "frontend/MenuRows.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rx {

class AchievementsPageHandler : public MenuPageBase {
 public:
  // In the order of Achievements::All().
  std::vector<Ref<Text>> states;
  std::vector<Ref<Image>> badges;
  Ref<Text> summary;

  static AchievementsPageHandler* Instance();
  static void ResetStatics() { instance_ = {}; }

  void OnEnable() override;
  void OnClickComplete(const std::string& _click) override;
  static std::span<const MenuRow<AchievementsPageHandler>> Rows();

  void ShowAchievements();

 protected:
  bool LeavesPage(const std::string& _click) const override;

 private:
  static inline InstanceCache<AchievementsPageHandler> instance_;
};

}  // namespace rx
