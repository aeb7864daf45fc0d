/*
 * Fills the page from the achievements service on each enable and answers clicks through a table
 * of rows. LeavesPage and OnClickComplete look up the same table, so a button's action and whether
 * it leaves the page are set in one place. An unknown button name finds no row: it leaves nothing
 * and does nothing.
 */
#include "frontend/AchievementsPageHandler.h"

#include <array>

#include "frontend/UIHandler.h"
#include "services/Achievements.h"

namespace rx {
namespace {

using Row = MenuRow<AchievementsPageHandler>;

constexpr Vec4 kEarned{1.0f, 0.8f, 0.25f, 1.0f};
constexpr Vec4 kLocked{0.45f, 0.48f, 0.55f, 1.0f};

// Each row holds the button name, its action and whether it leaves the page; a new button needs a
// row here.
const std::array<Row, 1> kRows{{
    {"BTN_BACK",
     [](AchievementsPageHandler&) {
       if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(UIHandler::kMainMenu);
     },
     true},
}};

}  // namespace

AchievementsPageHandler* AchievementsPageHandler::Instance() { return instance_.Get(); }

std::span<const MenuRow<AchievementsPageHandler>> AchievementsPageHandler::Rows() { return kRows; }

void AchievementsPageHandler::OnEnable() { ShowAchievements(); }

void AchievementsPageHandler::ShowAchievements() {
  const std::vector<AchievementInfo>& all = Achievements::All();
  for (size_t i = 0; i < all.size(); ++i) {
    const bool earned = Achievements::Earned(all[i].tag);
    // Labels and badges are matched to achievements by index, each list checked separately, so a
    // shorter list or an empty reference just leaves that element out.
    if (i < states.size()) {
      if (Text* t = states[i].get()) {
        t->text = earned ? "EARNED" : "LOCKED";
        t->color = earned ? kEarned : kLocked;
      }
    }
    if (i < badges.size()) {
      if (Image* b = badges[i].get()) b->color = earned ? kEarned : kLocked;
    }
  }
  if (Text* s = summary.get()) {
    // The total comes from the achievement list, not from the number of labels on the page.
    s->text = std::to_string(Achievements::EarnedCount()) + " of " + std::to_string(all.size()) + " earned";
  }
}

bool AchievementsPageHandler::LeavesPage(const std::string& _click) const {
  const Row* row = FindMenuRow<AchievementsPageHandler>(kRows, _click);
  return row && row->leavesPage;
}

void AchievementsPageHandler::OnClickComplete(const std::string& _click) {
  if (const Row* row = FindMenuRow<AchievementsPageHandler>(kRows, _click)) row->effect(*this);
}

}  // namespace rx
