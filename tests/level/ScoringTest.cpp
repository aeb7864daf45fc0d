#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/level/StationFixture.h"

namespace rx::test {
namespace {

// Level 3 with _LevelMinRewards 1000 (stars at 500, 850, 1000 XP) and _LevelMaxRewards 1001 (coins
// 501, 851, 1001).
class ScoringTest : public StationFixture {
 protected:
  void SetUp() override { s = LoadWithRoute(); }

  int Coins() const { return PlayerPrefs::GetInt("sTotalCoinsAvaliable"); }
  bool StarShown(const char* name) const { return GameObject::Find(name)->GetComponent<Image>()->enabled(); }
  std::string TextOf(const char* name) const { return GameObject::Find(name)->GetComponent<Text>()->text; }
  void Earn(int xp) {
    s.manager->mi_XPPoint = xp;
    s.manager->calculateStarsCountInUpdate();
  }
  void Complete() {
    GlobalVariables::mGameState = eGAME_STATE::LastStation;
    s.manager->OnLevelCompleted();
  }
  LevelScene s;
};

// ---- XP while driving ----

TEST_F(ScoringTest, XpClockPaysFiveAWholeSecondAboveTenAndWithinTheLimit) {
  struct Case {
    float speed;
    int xpAfterTwoSeconds;
  };
  s.train->m_iSpeedLimiterValue = 60;
  for (const Case& c : {Case{10, 0}, Case{11, 10}, Case{60, 10}, Case{61, 0}}) {
    SCOPED_TRACE(c.speed);
    s.manager->mi_XPPoint = 0;
    s.manager->mf_TimerToCalculateXP = 0.0f;
    s.train->m_fTrainSpeed = c.speed;
    Step(2.05f);
    EXPECT_EQ(s.manager->mi_XPPoint, c.xpAfterTwoSeconds);
  }
}

// Standing still does not reset the clock: the first frame of driving pays at once, then every second.
TEST_F(ScoringTest, XpClockKeepsRunningWhileTheTrainStands) {
  s.train->m_iSpeedLimiterValue = 60;
  s.train->m_fTrainSpeed = 0.0f;
  Step(5.0f);
  EXPECT_EQ(s.manager->mi_XPPoint, 0);
  s.train->m_fTrainSpeed = 20.0f;
  StepFrames(1);
  EXPECT_EQ(s.manager->mi_XPPoint, 5);
  EXPECT_EQ(s.xp->text, "5");
  Step(0.95f);
  EXPECT_EQ(s.manager->mi_XPPoint, 5);
  Step(0.1f);
  EXPECT_EQ(s.manager->mi_XPPoint, 10);
}

// A red-signal penalty: three stars, once reached, stay; two can drop to one.
TEST_F(ScoringTest, ThreeStarsStayButFewerCanBeLost) {
  struct Case {
    int xp;
    int starsBefore;
    int starsAfter;
  };
  for (const Case& c : {Case{1000, 3, 3}, Case{850, 2, 1}, Case{950, 2, 2}, Case{50, 0, 0}}) {
    SCOPED_TRACE(c.xp);
    engine.reset();
    engine = std::make_unique<Engine>();
    s = LoadWithRoute();
    Earn(c.xp);
    ASSERT_EQ(s.manager->unlockedStars, c.starsBefore);
    s.manager->OnSignalBroke();
    EXPECT_EQ(s.manager->mi_XPPoint, std::max(0, c.xp - 100));
    EXPECT_EQ(s.xp->text, std::to_string(std::max(0, c.xp - 100)));
    EXPECT_EQ(s.manager->unlockedStars, c.starsAfter);
  }
}

// ---- Completion ----

// Stars decide the stored best values and the coins; the result shows 0.9 s after completion, with
// the stars coming in one after the other. A completion without stars pays 1000 coins and shows two
// stars while the level's own star key keeps 0. A replay keeps the better stored values but pays the
// new result.
TEST_F(ScoringTest, CompletionStoresTheBestStarsAndPaysTheNewResult) {
  struct Case {
    int xp;
    int storedBefore;  // per-level best and button stars already stored
    int storedAfter;
    int buttonAfter;
    int coins;
    int starsShown;
  };
  for (const Case& c : {Case{1000, 0, 3, 3, 1001, 3}, Case{850, 0, 2, 2, 851, 2}, Case{500, 0, 1, 1, 501, 1},
                        Case{0, 0, 0, 2, 1000, 2}, Case{500, 3, 3, 3, 501, 1}}) {
    SCOPED_TRACE(testing::Message() << "xp " << c.xp << " stored " << c.storedBefore);
    engine.reset();
    engine = std::make_unique<Engine>();
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    s = LoadWithRoute();
    PlayerPrefs::SetInt("CurrentLevel_Playerpref", 3);
    PlayerPrefs::SetInt("StarsGainedInEachLevel1", 2);
    PlayerPrefs::SetInt("StarsGainedInEachLevel3", c.storedBefore);
    PlayerPrefs::SetInt("Kivra_StarLevel3", c.storedBefore);
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", 100);
    Earn(c.xp);
    Complete();

    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
    EXPECT_FALSE(s.gamePlayUI->enabled());
    EXPECT_TRUE(GameObject::Find("LevelComplete")->GetComponent<Canvas>()->enabled());
    EXPECT_EQ(PlayerPrefs::GetInt("StarsGainedInEachLevel3"), c.storedAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalStarsGainedInAllLevels"), 2 + c.storedAfter);
    Step(0.85f);
    EXPECT_EQ(Coins(), 100) << "paid with the result, 0.9 s later";
    EXPECT_EQ(TextOf("LC_RewardEarned"), "");
    StepFrames(4);
    EXPECT_EQ(Coins(), 100 + c.coins);
    EXPECT_EQ(GamePlayManager::coinsColledted, c.coins);
    EXPECT_EQ(TextOf("LC_RewardEarned"), std::to_string(c.coins));
    EXPECT_EQ(TextOf("LC_XPEarned"), std::to_string(c.xp) + " Km");
    EXPECT_EQ(PlayerPrefs::GetInt("Kivra_StarLevel3"), c.buttonAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("StarsGainedInEachLevel3"), c.storedAfter);
    // One star at a time, each 0.1 s.
    EXPECT_TRUE(StarShown("LC_Star1"));
    EXPECT_FALSE(StarShown("LC_Star2"));
    Step(0.35f);
    EXPECT_TRUE(StarShown("LC_Star1"));
    EXPECT_EQ(StarShown("LC_Star2"), c.starsShown >= 2);
    EXPECT_EQ(StarShown("LC_Star3"), c.starsShown >= 3);
    EXPECT_EQ(GameObject::Find("LC_Star2")->transform()->localScale(), Vec3(1.0f));
  }
}

TEST_F(ScoringTest, StarAnimationShrinksEachStarInTurn) {
  Earn(1000);
  Complete();
  Step(0.9f);
  Transform* star1 = GameObject::Find("LC_Star1")->transform();
  Transform* star2 = GameObject::Find("LC_Star2")->transform();
  StepFrames(3);
  EXPECT_GT(star1->localScale().x, 1.0f);
  EXPECT_LT(star1->localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(star1->localScale().z, 1.0f);
  EXPECT_FALSE(StarShown("LC_Star2"));
  Step(0.1f);
  EXPECT_EQ(star1->localScale(), Vec3(1.0f));
  EXPECT_TRUE(StarShown("LC_Star2"));
  EXPECT_GT(star2->localScale().x, 1.0f);
}

TEST_F(ScoringTest, UnlockedCountRisesToTheNextLevelBelowThirty) {
  struct Case {
    int level;
    int unlocked;
    int unlockedAfter;
    int next;
  };
  for (const Case& c : {Case{3, 2, 4, 4}, Case{3, 5, 5, 4}, Case{3, 30, 30, 4}, Case{29, 29, 30, 30},
                        Case{30, 29, 30, 30}, Case{30, 30, 30, 30}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " unlocked " << c.unlocked);
    engine.reset();
    engine = std::make_unique<Engine>();
    Debug::ClearCapture();
    s = LoadWithRoute();
    PlayerPrefs::SetInt("CurrentLevel_Playerpref", c.level);
    PlayerPrefs::SetInt("UnloackedLevelsCount", c.unlocked);
    Complete();
    EXPECT_EQ(GlobalVariables::iCurrentLevel, c.level);
    EXPECT_EQ(GlobalVariables::iNextLevelToUnlock, c.next);
    EXPECT_EQ(PlayerPrefs::GetInt("UnloackedLevelsCount"), c.unlockedAfter);
    EXPECT_EQ(Debug::CountContaining("Unlocked" + std::to_string(c.unlockedAfter)), c.unlockedAfter != c.unlocked ? 1 : 0);
  }
}

// A level opened without the level-selection page (no stored current level) files its result under
// its own number, never under level 0.
TEST_F(ScoringTest, ResultOfALevelOpenedDirectlyIsFiledUnderItsOwnNumber) {
  Earn(850);
  Complete();
  Step(1.0f);
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 3);
  EXPECT_EQ(PlayerPrefs::GetInt("StarsGainedInEachLevel3"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("Kivra_StarLevel3"), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("Kivra_StarLevel0"));
  EXPECT_EQ(PlayerPrefs::GetInt("UnloackedLevelsCount"), 4);
}

// Leaving within the 0.9 s still pays the result; completing twice pays once.
TEST_F(ScoringTest, ResultIsPaidExactlyOnce) {
  Earn(850);
  Complete();
  s.manager->OnButtonClick("Home");
  EXPECT_EQ(Coins(), 851) << "paid before the scene goes";
  EXPECT_EQ(PlayerPrefs::GetInt("Kivra_StarLevel3"), 2);
  Step(1.0f);
  EXPECT_EQ(Coins(), 851);

  engine.reset();
  engine = std::make_unique<Engine>();
  s = LoadWithRoute();
  Earn(850);
  Complete();
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  s.manager->LevelCompleteMultiplayer();
  Step(1.0f);
  EXPECT_EQ(Coins(), 851 + 851);
  EXPECT_EQ(Debug::CountContaining("already completed"), 1);
}

// A race runs its clock to the finish; once completed it can no longer run out.
TEST_F(ScoringTest, CompletedRaceCannotRunOutOfTime) {
  s.timer->UpdateTime(1);
  s.timer->isTimmerUpdate = true;
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  s.manager->LevelCompleteMultiplayer();
  Step(2.0f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_FALSE(s.failed->enabled());
}

}  // namespace
}  // namespace rx::test
