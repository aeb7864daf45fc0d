/*
 * Decides from the saved progress which achievements are due, marks them as earned and announces
 * them. OnLevelCompleted first adds the run's stars to the stored total and then runs Check, which
 * walks the list from All, skips what is already earned and asks Reached about the rest.
 * PlayerPrefs holds all the state, so the checks can run at any time and in any scene.
 */
#include "services/Achievements.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "services/AchievementToast.h"
#include "state/EnumNames.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"

namespace rx {
namespace {

constexpr int kLevels = 30;
constexpr int kTrains = 25;

int StoredStars(int level) { return PlayerPrefs::GetInt(ProgressKeys::StarsGainedInEachLevel(level)); }

bool Reached(eACHIEVEMENTSTAG tag, int completedLevel) {
  const int unlocked = PlayerPrefs::GetInt(ProgressKeys::kUnloackedLevelsCount);
  switch (tag) {
    case eACHIEVEMENTSTAG::Unlock_Level_6: return unlocked >= 6;
    case eACHIEVEMENTSTAG::Unlock_Level_11: return unlocked >= 11;
    case eACHIEVEMENTSTAG::Unlock_Level_16: return unlocked >= 16;
    case eACHIEVEMENTSTAG::Unlock_Level_21: return unlocked >= 21;
    case eACHIEVEMENTSTAG::Unlock_Level_26: return unlocked >= 26;
    // Tests the level just completed, not the stored count, so a Check with the default 0 cannot
    // earn this one.
    case eACHIEVEMENTSTAG::Unlock_Level_31: return completedLevel >= kLevels;
    case eACHIEVEMENTSTAG::Unlock_AllTrains: {
      const std::vector<std::string> flags = GameManager::DecodeTrainList(PlayerPrefs::GetString(ProgressKeys::kTRAINS));
      int owned = 0;
      // Only a flag that is exactly "1" counts as owned.
      for (const std::string& f : flags) owned += f == "1" ? 1 : 0;
      return owned >= kTrains;
    }
    case eACHIEVEMENTSTAG::Complete_All_Levels_With_3_Stars:
      for (int level = 1; level <= kLevels; ++level) {
        if (StoredStars(level) < 3) return false;
      }
      return true;
    case eACHIEVEMENTSTAG::Collect_50_Stars:
    case eACHIEVEMENTSTAG::Collect_100_Stars:
      // Both tags read one running total: at 60 the first is reached and the second is not.
      return PlayerPrefs::GetInt(Achievements::kStarsCollectedKey) >= (tag == eACHIEVEMENTSTAG::Collect_50_Stars ? 50 : 100);
  }
  return false;
}

}  // namespace

const std::vector<AchievementInfo>& Achievements::All() {
  // The order here is also the order in which Check earns and announces achievements that fall due
  // together.
  static const std::vector<AchievementInfo> all{
      {eACHIEVEMENTSTAG::Unlock_Level_6, "Regular Commuter", "Open level 6"},
      {eACHIEVEMENTSTAG::Unlock_Level_11, "Timetable Keeper", "Open level 11"},
      {eACHIEVEMENTSTAG::Unlock_Level_16, "Route Master", "Open level 16"},
      {eACHIEVEMENTSTAG::Unlock_Level_21, "Mainline Driver", "Open level 21"},
      {eACHIEVEMENTSTAG::Unlock_Level_26, "Express Veteran", "Open level 26"},
      {eACHIEVEMENTSTAG::Unlock_Level_31, "End of the Line", "Complete level 30"},
      {eACHIEVEMENTSTAG::Unlock_AllTrains, "Full Depot", "Own all 25 trains"},
      {eACHIEVEMENTSTAG::Complete_All_Levels_With_3_Stars, "Perfect Service", "Earn 3 stars in every level"},
      {eACHIEVEMENTSTAG::Collect_50_Stars, "Star Collector", "Collect 50 stars over all runs"},
      {eACHIEVEMENTSTAG::Collect_100_Stars, "Star Hoarder", "Collect 100 stars over all runs"},
  };
  return all;
}

// The key holds the enumerator's identifier, so renaming a member would lose its earned mark on
// existing devices.
std::string Achievements::Key(eACHIEVEMENTSTAG tag) { return "Achievement_" + std::string(NameOf(tag)); }

bool Achievements::Earned(eACHIEVEMENTSTAG tag) { return PlayerPrefs::GetInt(Key(tag)) == 1; }

int Achievements::EarnedCount() {
  int n = 0;
  for (const AchievementInfo& a : All()) n += Earned(a.tag) ? 1 : 0;
  return n;
}

std::vector<eACHIEVEMENTSTAG> Achievements::OnLevelCompleted(int level, int stars) {
  const int collected = PlayerPrefs::GetInt(kStarsCollectedKey);
  // Stored before Check so that this run's stars count at once: 48 collected plus 3 makes 51 and
  // earns Collect_50_Stars in the same call. A run adds 3 at most, and zero or less adds nothing.
  if (stars > 0) PlayerPrefs::SetInt(kStarsCollectedKey, collected + std::min(stars, 3));
  return Check(level);
}

std::vector<eACHIEVEMENTSTAG> Achievements::Check(int completedLevel) {
  std::vector<eACHIEVEMENTSTAG> now;
  for (const AchievementInfo& a : All()) {
    if (Earned(a.tag) || !Reached(a.tag, completedLevel)) continue;
    PlayerPrefs::SetInt(Key(a.tag), 1);
    Debug::Log("Achievement earned: " + std::string(NameOf(a.tag)));
    now.push_back(a.tag);
    // Without an engine the achievement is still stored and returned; only the toast is left out.
    if (Engine::CurrentOrNull()) AchievementToast::Announce(a.title);
  }
  return now;
}

}  // namespace rx
