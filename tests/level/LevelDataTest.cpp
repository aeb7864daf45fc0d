/*
 * Turns known reward records into LevelData's XP thresholds and coin rewards and compares the
 * derived fields, then covers a component that wakes with no record.
 */
#include <gtest/gtest.h>

#include "level/LevelData.h"
#include "tests/support/GameFixture.h"

namespace rx::test {
namespace {

class LevelDataTest : public GameFixture {};

TEST_F(LevelDataTest, RewardsAndThresholdsAreRoundedUpShares) {
  struct Case {
    int minRewards, maxRewards;
    int xp1, xp2, xp3;
    int coins1, coins2, coins3;
  };
  // The shares are 50%, 85% and 100%, with XP taken from minRewards and coins from maxRewards. For
  // example, 1001 coins give 500.5 and 850.85, rounded up to 501 and 851.
  for (const Case& c : {Case{1000, 1001, 500, 850, 1000, 501, 851, 1001}, Case{1, 3, 1, 1, 1, 2, 3, 3},
                        Case{0, 0, 0, 0, 0, 0, 0, 0}, Case{2500, 7, 1250, 2125, 2500, 4, 6, 7},
                        Case{11, 11, 6, 10, 11, 6, 10, 11}}) {
    SCOPED_TRACE(testing::Message() << c.minRewards << " " << c.maxRewards);
    GameObject* go = Make("LevelData");
    LevelData* data;
    {
      // The record must be in place before this scope closes, because the component derives its
      // values on waking.
      BuildScope scope;
      data = go->AddComponent<LevelData>();
      data->_levelInfo = {LevelInfo{1, 100, 1, c.minRewards, c.maxRewards}};
    }
    // Derived as soon as the component is created.
    EXPECT_EQ(data->mi_XPRequired1, c.xp1);
    EXPECT_EQ(data->mi_XPRequired2, c.xp2);
    EXPECT_EQ(data->mi_XPRequired3, c.xp3);
    EXPECT_EQ(data->mi_CoinReward1, c.coins1);
    EXPECT_EQ(data->mi_CoinReward2, c.coins2);
    EXPECT_EQ(data->mi_CoinReward3, c.coins3);
    EXPECT_EQ(data->CoinRewardForStars(0), 0);
    EXPECT_EQ(data->CoinRewardForStars(2), c.coins2);
    engine->DestroyImmediate(go);
  }
}

TEST_F(LevelDataTest, MissingRecordLeavesZeroRewardsAndSaysSo) {
  // With no build scope the component wakes inside AddComponent, before a record could be
  // assigned.
  LevelData* data = Make("LevelData")->AddComponent<LevelData>();
  EXPECT_EQ(data->mi_CoinReward3, 0);
  EXPECT_EQ(Debug::CountContaining("LevelData has no LevelInfo"), 1);
  EXPECT_EQ(LevelData::Instance(), data);
}

}  // namespace
}  // namespace rx::test
