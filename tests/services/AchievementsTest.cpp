// Each achievement earned at its moment, once, announced, and kept across a restart.
#include <gtest/gtest.h>

#include <functional>

#include "platform/store/PlayerPrefs.h"
#include "services/AchievementToast.h"
#include "services/Achievements.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "tests/support/GameFixture.h"

namespace rx::test {
namespace {

class AchievementsTest : public GameFixture {};

// Gives levels 1 to `levels` the same star count, so in a fresh store Stars(29, 3) leaves level 30
// without an entry and Stars(30, 3) fills it.
void Stars(int levels, int each) {
  for (int level = 1; level <= levels; ++level) PlayerPrefs::SetInt(ProgressKeys::StarsGainedInEachLevel(level), each);
}

// Completed runs of level 1 with `stars` each.
void Runs(int runs, int stars) {
  for (int i = 0; i < runs; ++i) Achievements::OnLevelCompleted(1, stars);
}

// Adds to the total already stored, so it has to run after Runs. Runs of 3 stars step over 50 (48,
// then 51); 48 + 2 lands on it exactly.
void MoreStars(int n) {
  PlayerPrefs::SetInt(Achievements::kStarsCollectedKey, PlayerPrefs::GetInt(Achievements::kStarsCollectedKey) + n);
}

TEST_F(AchievementsTest, EachIsEarnedAtItsMomentOnceAndKeptAcrossARestart) {
  using A = eACHIEVEMENTSTAG;
  // Most cases reach their moment through the store alone and keep completedLevel at 0. The level
  // 31 case has two empty steps: there the argument of Check makes the difference, 29 before the
  // moment and 30 at it.
  struct Case {
    A tag;
    std::function<void()> before;  // just short of the moment
    std::function<void()> at;
    int completedLevel = 0;
  };
  auto unlocked = [](int n) { return [n] { PlayerPrefs::SetInt(ProgressKeys::kUnloackedLevelsCount, n); }; };
  auto trains = [](int owned) {
    return [owned] {
      std::vector<std::string> flags(25, "0");
      for (int i = 0; i < owned; ++i) flags[static_cast<size_t>(i)] = "1";
      PlayerPrefs::SetString(ProgressKeys::kTRAINS, GameManager::EncodeTrainList(flags));
    };
  };
  const std::vector<Case> cases{
      {A::Unlock_Level_6, unlocked(5), unlocked(6)},
      {A::Unlock_Level_11, unlocked(10), unlocked(11)},
      {A::Unlock_Level_16, unlocked(15), unlocked(16)},
      {A::Unlock_Level_21, unlocked(20), unlocked(21)},
      {A::Unlock_Level_26, unlocked(25), unlocked(26)},
      {A::Unlock_Level_31, [] {}, [] {}, 30},
      {A::Unlock_AllTrains, trains(24), trains(25)},
      {A::Complete_All_Levels_With_3_Stars, [] { Stars(29, 3); }, [] { Stars(30, 3); }},
      // Completed runs add up (16 × 3 = 48, 33 × 3 = 99); the last stars come in by the count.
      {A::Collect_50_Stars, [] { Runs(16, 3); }, [] { MoreStars(2); }},
      {A::Collect_100_Stars, [] { Runs(33, 3); }, [] { MoreStars(1); }},
  };
  // A new process and an empty store for each case, so stars and achievements of the case before
  // cannot count towards this one.
  for (const Case& c : cases) {
    SCOPED_TRACE(Achievements::Key(c.tag));
    RestartProcess();
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    c.before();
    Achievements::Check(c.completedLevel > 0 ? c.completedLevel - 1 : 0);
    EXPECT_FALSE(Achievements::Earned(c.tag));
    c.at();
    const auto now = Achievements::Check(c.completedLevel);
    EXPECT_NE(std::find(now.begin(), now.end(), c.tag), now.end());
    ASSERT_TRUE(AchievementToast::Current());
    EXPECT_TRUE(Achievements::Check(c.completedLevel).empty()) << "earned once";
    // The store is not replaced this time, so the answer after the restart has to come from what
    // the check wrote.
    RestartProcess();
    EXPECT_TRUE(Achievements::Earned(c.tag)) << "kept in the store";
  }
}

}  // namespace
}  // namespace rx::test
