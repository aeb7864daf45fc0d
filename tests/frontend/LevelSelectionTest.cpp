// The level map: its dispatch table, the rules it reads the stored progress by, the gates and the
// unlock panel, taps, Back and the keyboard focus, on the scene as the game builds it.
#include <gtest/gtest.h>

#include "frontend/LevelDetailsInLevelSelection.h"
#include "frontend/LevelSelectionHandler.h"
#include "frontend/MenuModes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/LevelSelectionScene.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "tests/frontend/MenuFixture.h"

namespace rx::test {
namespace {

using P = e_POPUP_STATE;
using Page = LevelSelectionHandler;

// A row is found by state first and name second, so a name that works on the map finds nothing
// while a panel is up. "Level" matches anywhere in the name and doesn't look at the number, so
// "MyLevelX" and "Level0" reach the level row too; telling real levels apart is left to
// LevelNumberOf.
TEST(LevelSelectionRules, DispatchTableRowsByStateAndName) {
  const struct {
    P state;
    const char* name;
    const char* row;  // nullptr: no row
  } cases[] = {
      {P::Levels, "Back", "Back"},
      {P::Levels, "Level12", "Level"},
      {P::Levels, "Level0", "Level"},
      {P::Levels, "MyLevelX", "Level"},
      {P::Levels, "Shop", "Shop"},
      {P::Levels, "MoreGames", "MoreGames"},
      {P::Levels, "Cancel_star", nullptr},
      {P::Levels, "RateIt", nullptr},
      {P::UnlockUsingStarsPopUp, "Cancel_star", "Cancel_star"},
      {P::UnlockUsingStarsPopUp, "UnlockUsingCoins", "UnlockUsingCoins"},
      {P::UnlockUsingStarsPopUp, "UnlockUsingStars", "UnlockUsingStars"},
      {P::UnlockUsingStarsPopUp, "Back", nullptr},
      {P::UnlockUsingStarsPopUp, "Level3", nullptr},
      {P::ratepop, "Cancel", "Cancel"},
      {P::ratepop, "RateIt", "RateIt"},
      {P::ratepop, "Level1", nullptr},
      {P::None, "Back", nullptr},
      {P::None, "Level1", nullptr},
      {P::Shop, "Back", nullptr},
      {P::LevelDetails, "Level1", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.state)) + " " + c.name);
    const Page::Row* row = Page::FindRow(c.state, c.name);
    if (!c.row) {
      EXPECT_EQ(row, nullptr);
    } else {
      // Stops the test on a missing row, since the next line reads through the pointer.
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->name, c.row);
    }
  }
}

// LevelNumberOf answers 0 for "no level": everything after "Level" has to be digits, so "Level3a"
// and "Level-2" give 0, just as an empty tail does.
TEST(LevelSelectionRules, NamesTimesAndThemes) {
  const struct {
    const char* name;
    int level;
  } names[] = {{"Level12", 12}, {"Level1", 1}, {"Level0", 0}, {"LevelX", 0}, {"Level", 0}, {"Level3a", 0}, {"Level-2", 0}};
  for (const auto& n : names) EXPECT_EQ(Page::LevelNumberOf(n.name), n.level) << n.name;
  // 185 s = 3 × 60 + 5, with minutes and seconds both padded to two digits.
  EXPECT_EQ(Page::FormatTime(185), "03:05");
  EXPECT_EQ(Page::FormatTime(59), "00:59");
  EXPECT_EQ(Page::FormatTime(600), "10:00");
  const struct {
    int level;
    int picture;
  } themes[] = {{1, 0}, {2, 4}, {3, 1}, {6, 8}, {10, 9}, {30, 9}, {44, 0}, {48, 0}, {50, 7}};
  // Several levels share a picture: 1, 44 and 48 use 0, while 10 and 30 use 9. A picture's number
  // therefore can't be turned back into a level.
  for (const auto& t : themes) EXPECT_EQ(Page::SetThemeBasedOnLevels(t.level), t.picture) << t.level;
}

// GateOf takes the count of open levels and describes the gate before the next one, so 5 open
// levels give the gate of level 6. Level 0 means there is no gate, as after level 30, the last
// one.
TEST(LevelSelectionRules, GatesOnlyWithinTheGame) {
  EXPECT_EQ(Page::GateOf(5).level, 6);
  EXPECT_EQ(Page::GateOf(5).coins, GlobalVariables::iRequiredCoinsForLevel6);
  EXPECT_EQ(Page::GateOf(25).level, 26);
  EXPECT_EQ(Page::GateOf(25).stars, GlobalVariables::iRequiredStarsForLevel26);
  for (int count : {0, 1, 4, 6, 11, 29, 30, 35, 45}) EXPECT_EQ(Page::GateOf(count).level, 0) << count;
}

// Runs the real level map scene over stored progress. The page reads that progress as it opens, so
// a test stores its values first, then calls OpenMap, and uses map() and the helpers built on it
// after that.
class LevelMapTest : public MenuFixture {
 public:
  LevelMapTest() {
    SceneRegistry::Register(MenuModes::kLevelSelectionScene, BuildLevelSelectionScene);
    GlobalVariables::iCurrentLevel = 1;
  }
  // Stand-in scenes for levels 2 … last, so that the map counts them as built.
  static void RegisterLevels(int last) {
    for (int n = 2; n <= last; ++n) SceneRegistry::Register("Level" + std::to_string(n), [](Scene& s) { s.Create("LevelStandIn"); });
  }
  // Opens the map and waits until the page takes input.
  void OpenMap() {
    Open(MenuModes::kLevelSelectionScene);
    Settle(1.0f);
  }
  // Looked up on each call, so that a test which opens the map several times doesn't hold on to an
  // earlier page. There must be a page: the pointer isn't checked.
  Page& map() { return *Page::Instance(); }
  // Levels count from 1 and the buttons from 0. Level 0 would wrap round to a huge index.
  GameObject* Button(int level) { return map()._LevelsButton[static_cast<size_t>(level - 1)].get(); }
  bool Locked(int level) {
    // Judges by the picture on the button, where sprite 1 is the lock, and not by the stored
    // count. An open level whose scene isn't registered therefore counts as locked too.
    return Button(level)->GetComponent<SpriteRenderer>()->sprite == map()._sprites[1];
  }
  // Writes the active ones among the first three children as digits, so a wrong mix can't pass for
  // a right one. The second child alone gives 2, the first and second together give 12, and none
  // gives 0. An expected 2 thus means that exactly the two-star picture shows.
  int ShownStars(int level) {
    int shown = 0;
    Transform* t = Button(level)->transform();
    for (int c = 0; c < 3; ++c) {
      if (t->GetChild(c)->gameObject()->activeSelf()) shown = shown * 10 + c + 1;
    }
    return shown;
  }
  static void Store(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }
  static int Stored(const std::string& key) { return PlayerPrefs::GetInt(key); }
  static int Coins() { return Stored(std::string(ProgressKeys::kTotalCoinsAvaliable)); }
  static int Count() { return Stored(GlobalVariables::sTotalUnlockedLevels); }
  // Puts the keys that the gate cases store back to a fresh install, so that one case's coins,
  // count or stars don't reach the next. The KivraStarLevel records aren't touched.
  static void ClearProgress() {
    for (const std::string& key : {GlobalVariables::sTotalUnlockedLevels, std::string(ProgressKeys::kNextLevelToUnlock),
                                   std::string(ProgressKeys::kTotalCoinsAvaliable), GlobalVariables::sTotalStarsGained}) {
      PlayerPrefs::DeleteKey(key);
    }
    for (int level = 1; level <= 30; ++level) PlayerPrefs::DeleteKey(GlobalVariables::sStarsGainedInEachLevel + std::to_string(level));
  }
  // Gives the stars of level 1 … so many levels three stars each, then `extra` on the next.
  static void GiveStars(int total) {
    // A total of 11 gives levels 1 to 3 three stars each and level 4 the last two; a total of 0
    // stores nothing.
    for (int level = 1; total > 0; ++level) {
      const int s = std::min(3, total);
      Store(GlobalVariables::sStarsGainedInEachLevel + std::to_string(level), s);
      total -= s;
    }
  }
};

TEST_F(LevelMapTest, FreshInstallOpensLevelOneOnly) {
  OpenMap();
  // Nothing was stored beforehand: the page itself writes the first count of 1.
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(map().mPopUpState, P::Levels);
  EXPECT_FALSE(Locked(1));
  for (int level = 2; level <= 30; ++level) EXPECT_TRUE(Locked(level)) << level;
  EXPECT_EQ(ShownStars(1), 0);
  EXPECT_TRUE(Button(1)->GetComponent<Animator>()->enabled());
  EXPECT_FALSE(Button(2)->GetComponent<Animator>()->enabled());
  EXPECT_EQ(scene(), MenuModes::kLevelSelectionScene);  // nothing starts by itself
}

// The map is dressed for where the player goes on: the ground of that level's theme, the stretch of
// line on to the next level in gold (none after the last).
TEST_F(LevelMapTest, GroundAndGoldStretchFollowTheLevelThePlayerGoesOnIn) {
  // Returns the names of all active children, so that comparing the list catches an extra ground
  // or stretch as well as a missing one.
  auto shown = [](const char* parent) {
    std::vector<std::string> names;
    for (Transform* t : GameObject::Find(parent)->transform()->children()) {
      if (t->gameObject()->activeSelf()) names.push_back(t->gameObject()->name);
    }
    return names;
  };
  // A level in the middle and the last one: 3 shows MapGround_1 and NextStretch_3, while 30 shows
  // MapGround_9 and no stretch.
  for (int open : {3, 30}) {
    SCOPED_TRACE(open);
    Store(GlobalVariables::sTotalUnlockedLevels, open);
    OpenMap();
    EXPECT_EQ(shown("MapGrounds"), std::vector<std::string>{"MapGround_" + std::to_string(Page::SetThemeBasedOnLevels(open))});
    EXPECT_EQ(shown("NextStretches"), open < 30 ? std::vector<std::string>{"NextStretch_" + std::to_string(open)}
                                                : std::vector<std::string>{});
  }
}

TEST_F(LevelMapTest, StarsFromTheStoredBestAndTheTotalRecomputed) {
  // Level 5 gets a scene as well, so its lock comes from the stored count of 4 and not from a
  // missing scene.
  RegisterLevels(5);
  Store(GlobalVariables::sTotalUnlockedLevels, 4);
  const int best[] = {2, 0, 3, 1};
  for (int i = 0; i < 4; ++i) {
    // Both star records of a level get the same value, as the map's pictures and the total have to
    // agree.
    Store(ProgressKeys::KivraStarLevel(i + 1), best[i]);
    Store(GlobalVariables::sStarsGainedInEachLevel + std::to_string(i + 1), best[i]);
  }
  Store(ProgressKeys::KivraStarLevel(5), 3);      // a locked level shows no stars
  Store(GlobalVariables::sTotalStarsGained, 99);  // stale: recomputed on draw
  OpenMap();
  EXPECT_EQ(ShownStars(1), 2);
  EXPECT_EQ(ShownStars(2), 0);
  EXPECT_EQ(ShownStars(3), 3);
  EXPECT_EQ(ShownStars(4), 1);
  EXPECT_EQ(ShownStars(5), 0);
  // 2 + 0 + 3 + 1 = 6 replaces the stale 99.
  EXPECT_EQ(Stored(GlobalVariables::sTotalStarsGained), 6);
}

TEST_F(LevelMapTest, TapsOnLevelsAndBack) {
  OpenMap();
  map().OnButtonClick("Level2");  // locked
  // This name does find the level row, but its number is 0, so nothing opens.
  map().OnButtonClick("LevelX");
  Settle(1.0f);
  EXPECT_EQ(scene(), MenuModes::kLevelSelectionScene);
  EXPECT_EQ(map().mPopUpState, P::Levels);
  map().OnButtonClick("Level1");
  // The state leaves Levels at once, before the scene changes. None has no rows for these names,
  // so a second tap during the change does nothing.
  EXPECT_EQ(map().mPopUpState, P::None);
  Settle(1.0f);
  EXPECT_EQ(scene(), MenuModes::kLoadingScene);
  // The loading scene comes first; the level it leads to is passed on in this global.
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Level1");
  EXPECT_EQ(Stored(std::string(ProgressKeys::kCurrentLevelPlayerpref)), 1);
}

TEST_F(LevelMapTest, BackLeavesForTrainSelectionThroughTheLoadingPage) {
  OpenMap();
  Tap("Back", 1.0f);
  EXPECT_EQ(scene(), MenuModes::kLoadingScene);
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, MenuModes::kTrainSelectionScene);
}

TEST_F(LevelMapTest, LevelWithoutASceneShowsTheLockAndSaysSo) {
  Store(GlobalVariables::sTotalUnlockedLevels, 3);  // only Level1 is registered here
  OpenMap();
  EXPECT_TRUE(Locked(2));
  // The stored count opens level 2, but without a registered scene it isn't built. The button then
  // shows the lock, and a tap brings up the note where it would otherwise load a scene.
  EXPECT_FALSE(Button(2)->GetComponent<LevelDetailsInLevelSelection>()->built);
  map().OnButtonClick("Level2");
  Settle(1.0f);
  EXPECT_EQ(scene(), MenuModes::kLevelSelectionScene);
  ASSERT_TRUE(map().noteText.get());
  EXPECT_TRUE(map().noteText->gameObject()->activeSelf());
  EXPECT_EQ(map().noteText->text, "Level 2 is not built yet");
}

TEST_F(LevelMapTest, KeyboardFocusMovesAndOpensALevel) {
  OpenMap();
  PressKey(Key::Right);
  // The focus may rest on a locked level: on a fresh install level 2 is still shut.
  EXPECT_EQ(map().focusedLevel(), 2);
  PressKey(Key::Left);
  PressKey(Key::Left);
  // The first Left goes back to level 1 and the second stays there, as the focus doesn't wrap
  // round to the end.
  EXPECT_EQ(map().focusedLevel(), 1);
  PressKey(Key::Return);
  Settle(1.0f);
  EXPECT_EQ(scene(), MenuModes::kLoadingScene);
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Level1");
}

// The gate decision when the page opens and the two ways through the panel.
TEST_F(LevelMapTest, GateDecisionAndUnlocks) {
  enum class Way { Coins, Stars };
  // Take the row with count 3 and next 6. Levels 4 and 5 open free as the page starts, the gate of
  // level 6 stops the count at 5 and the panel opens. Paying 10000 coins then makes the count 6
  // and leaves 0 coins.
  const struct {
    int count;
    // The level the count should rise to, stored before the page opens. If it isn't above the
    // count, as with 4 against 5, or lies past level 30, nothing is offered and nothing changes.
    int next;
    int coins;
    int stars;
    // Read only in rows where the panel opens.
    Way way;
    bool panel;       // the panel opens at page start
    int countAfter;   // after the page start and the unlock
    int coinsAfter;
  } cases[] = {
      {5, 6, 10000, 0, Way::Coins, true, 6, 0},       // exactly the price
      {5, 6, 9999, 0, Way::Coins, true, 5, 9999},     // one coin short
      {5, 6, 0, 12, Way::Stars, true, 6, 0},          // exactly the stars
      {5, 6, 0, 11, Way::Stars, true, 5, 0},          // one star short
      {10, 11, 25000, 0, Way::Coins, true, 11, 0},
      {10, 11, 0, 22, Way::Stars, true, 10, 0},
      {5, 4, 50000, 50, Way::Coins, false, 5, 50000}, // nothing to offer
      {6, 7, 0, 0, Way::Stars, false, 7, 0},          // no gate: the count just rises
      {11, 12, 0, 0, Way::Stars, false, 12, 0},
      {3, 6, 10000, 0, Way::Coins, true, 6, 0},       // a gate further on: levels before it open first
      {30, 31, 900000, 99, Way::Coins, false, 30, 900000},
  };
  // With every level built, a lock can come only from the stored count, which the Locked check
  // below relies on.
  RegisterLevels(30);
  for (const auto& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count) + " next " + std::to_string(c.next) + " coins " +
                 std::to_string(c.coins) + " stars " + std::to_string(c.stars));
    // Old progress goes first, and everything is stored before OpenMap, because the page decides
    // about the gate while it opens.
    ClearProgress();
    Store(GlobalVariables::sTotalUnlockedLevels, c.count);
    Store(std::string(ProgressKeys::kNextLevelToUnlock), c.next);
    Store(std::string(ProgressKeys::kTotalCoinsAvaliable), c.coins);
    GiveStars(c.stars);
    OpenMap();
    ASSERT_EQ(map().mPopUpState, c.panel ? P::UnlockUsingStarsPopUp : P::Levels);
    if (c.panel) {
      // Uses the count as it stands after the page start and not c.count: in the row that begins
      // at 3 it has already risen to 5.
      const Page::Gate gate = Page::GateOf(Count());
      // GiveStars writes the stars of single levels and no total, so the number shown here is the
      // sum the page made itself.
      EXPECT_EQ(map()._StarReqText->text, "Req : " + std::to_string(gate.stars) + "\nAva : " + std::to_string(c.stars));
      EXPECT_EQ(map()._CoinReqText->text, "Req : " + std::to_string(gate.coins) + "\nAva : " + std::to_string(c.coins));
      const int before = Count();
      map().OnButtonClick(c.way == Way::Coins ? "UnlockUsingCoins" : "UnlockUsingStars");
      // Checked before any frame passes, so the lock has to go in the click itself and not when
      // the panel has closed.
      if (Count() > before) {
        EXPECT_FALSE(Locked(Count())) << "an unlocked level loses its lock at once";
      }
      // Too few coins also leave the count alone, but they close the panel, so only the star way
      // counts as staying open.
      const bool starsShort = c.way == Way::Stars && Count() == before;
      Settle(1.2f);
      // A star unlock that falls short keeps the panel; every other way ends back on the map.
      EXPECT_EQ(map().mPopUpState, starsShort ? P::UnlockUsingStarsPopUp : P::Levels);
    }
    EXPECT_EQ(Count(), c.countAfter);
    EXPECT_EQ(Coins(), c.coinsAfter);
    // Even with coins and stars to spare, a next level of 31 can't push the count past the last
    // level.
    EXPECT_LE(Count(), 30);
  }
}

TEST_F(LevelMapTest, TooFewCoinsHandsOverToTheStorePage) {
  Store(GlobalVariables::sTotalUnlockedLevels, 5);
  Store(std::string(ProgressKeys::kNextLevelToUnlock), 6);
  Store(std::string(ProgressKeys::kTotalCoinsAvaliable), 100);
  OpenMap();
  ASSERT_EQ(map().mPopUpState, P::UnlockUsingStarsPopUp);
  // 100 coins against a price of 10000. The panel closes first and the map gets its state back;
  // the move to the menu's store page follows later, and no coins are taken.
  Tap("UnlockUsingCoins", 1.2f);
  EXPECT_EQ(map().mPopUpState, P::Levels);  // not stuck behind a hidden panel
  Settle(2.0f);
  EXPECT_EQ(scene(), MenuModes::kMenuScene);
  EXPECT_EQ(page(), UIHandler::kStore);
  EXPECT_EQ(Coins(), 100);
}

TEST_F(LevelMapTest, CancelClosesThePanelAndTheMapAnswersAgain) {
  Store(GlobalVariables::sTotalUnlockedLevels, 5);
  Store(std::string(ProgressKeys::kNextLevelToUnlock), 6);
  OpenMap();
  ASSERT_EQ(map().mPopUpState, P::UnlockUsingStarsPopUp);
  // "Level1" has no row while the panel is up, so the tap is dropped and the state stays.
  map().OnButtonClick("Level1");  // the panel holds the input
  EXPECT_EQ(map().mPopUpState, P::UnlockUsingStarsPopUp);
  Tap("Cancel_star", 1.2f);
  EXPECT_EQ(map().mPopUpState, P::Levels);
  // Cancelling opens nothing: the count stays at the gate.
  EXPECT_EQ(Count(), 5);
}

TEST_F(LevelMapTest, RatePromptHoldsTheInputUntilClosed) {
  OpenMap();
  map().OnShowRatePopUp();
  Settle(0.6f);
  EXPECT_EQ(map().mPopUpState, P::ratepop);
  // Level 1 is open and would start from the map; under the prompt its name finds no row.
  map().OnButtonClick("Level1");
  Settle(1.0f);
  EXPECT_EQ(scene(), MenuModes::kLevelSelectionScene);
  Tap("Cancel", 0.5f);
  EXPECT_EQ(map().mPopUpState, P::Levels);
  // The refusal is stored as 1, so it outlasts the page.
  EXPECT_EQ(Stored(GlobalVariables::_sRatingCancel), 1);
  // The flag is static and would otherwise carry over to the next page.
  EXPECT_FALSE(Page::inRatePop);
}

}  // namespace
}  // namespace rx::test
