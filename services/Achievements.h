#pragma once
// The game's ten achievements (eACHIEVEMENTSTAG), earned on this device and kept in the saved-progress
// store: key "Achievement_" followed by the tag's name, 1 once earned. Each is earned once, at the
// first check after its moment, and announced with a short toast (AchievementToast):
//   Unlock_Level_6 … Unlock_Level_26   the stored unlocked-level count reaches 6, 11, 16, 21, 26
//   Unlock_Level_31                    level 30, the last, is completed (no level 31 exists)
//   Unlock_AllTrains                   all 25 trains are owned
//   Complete_All_Levels_With_3_Stars   every level 1 … 30 holds 3 stars
//   Collect_50_Stars, Collect_100_Stars 50, 100 stars collected over every completed run (kept under
//                                      kStarsCollectedKey; a level's best is 3, so replays count)
// The level calls OnLevelCompleted when a level is completed; the ad manager checks at every scene change, which
// catches trains bought or unlocked on the selection pages.
#include <string>
#include <vector>

#include "state/Enums.h"

namespace rx {

struct AchievementInfo {
  eACHIEVEMENTSTAG tag;
  const char* title;
  const char* how;  // what earns it, as the achievements page says
};

class Achievements {
 public:
  Achievements() = delete;
  static constexpr int kCount = 10;
  static constexpr const char* kStarsCollectedKey = "AchievementStarsCollected";

  // Every achievement, in the tags' order.
  static const std::vector<AchievementInfo>& All();
  static std::string Key(eACHIEVEMENTSTAG tag);
  static bool Earned(eACHIEVEMENTSTAG tag);
  static int EarnedCount();

  // Earns every achievement whose moment has come and that is not yet earned, with a toast for each;
  // `completedLevel` is the level just completed (0 for none). Returns the tags earned now.
  static std::vector<eACHIEVEMENTSTAG> Check(int completedLevel = 0);
  // Adds the run's stars to the collected count, then Check(level).
  static std::vector<eACHIEVEMENTSTAG> OnLevelCompleted(int level, int stars);
};

}  // namespace rx
