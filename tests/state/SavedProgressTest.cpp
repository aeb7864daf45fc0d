/*
 * Drives the manager against a saved-progress store and pins the literal key names that progress
 * is stored under. A typical test seeds PlayerPrefs, starts a manager through StartManager, calls
 * it, and then compares the stored values with the manager's own copy. Tests that need another
 * start call RestartProcess first, which drops the objects and statics but keeps the store. Owned
 * trains travel as one '#'-separated string of 25 flags, and TrainsOwning builds the expected
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Screen.h"
#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "state/GameEnums.h"
#include "state/GameManager.h"
#include "state/GameStates.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "state/TrainListObserver.h"
#include "tests/platform/store/StoreFiles.h"
#include "tests/state/StateFixture.h"

namespace rx {
namespace {

using PK = ProgressKeys;

// 25 flags and 24 separators make 49 characters, with only train 0 owned. It is written out in
// full, so a mistake in TrainsOwning can't hide a wrong default.
const std::string kFirstRunTrains = "1#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0";

// The stored list with exactly the trains in `owned` marked "1".
std::string TrainsOwning(std::vector<int> owned) {
  // Each index is looked up in `owned`, so order and duplicates there don't matter, and an index
  // outside 0 to 24 has no effect. {0, 5} gives 1#0#0#0#0#1#0 and so on.
  std::string text;
  for (int i = 0; i < 25; ++i) {
    // The separator goes before every flag but the first, so the text never ends in '#'.
    if (i > 0) text += '#';
    text += std::find(owned.begin(), owned.end(), i) != owned.end() ? '1' : '0';
  }
  return text;
}

// The expected names are plain literals because progress already saved can only be found again
// under exactly the same key, odd spellings included.
TEST(ProgressKeysTest, EveryKeyReadsAsTheKeyTableWritesIt) {
  // This test runs without a fixture, and some keys below are read from static members, so they
  // are put back to their defaults first.
  GlobalVariables::ResetToDefaults();
  // `used` owns its text because some rows are built from temporary strings, such as the one
  // StarsGainedInEachLevel(3) returns.
  struct Row {
    std::string used;
    const char* expected;
  };
  const Row rows[] = {
      {std::string(PK::kPlayerPref), "PlayerPref"},
      {std::string(PK::kTotalCoinsAvaliable), "sTotalCoinsAvaliable"},
      {std::string(PK::kTRAINS), "TRAINS"},
      {std::string(PK::kVideosWatched), "videosWatched"},
      {std::string(PK::kVideosWatched2), "videosWatched2"},
      {std::string(PK::kVideosWatched3), "videosWatched3"},
      {std::string(PK::kUnloackedLevelsCount), "UnloackedLevelsCount"},
      {GlobalVariables::sTotalUnlockedLevels, "UnloackedLevelsCount"},
      {std::string(PK::kNextLevelToUnlock), "NextLevelToUnlock"},
      {std::string(PK::kCurrentLevelPlayerpref), "CurrentLevel_Playerpref"},
      {std::string(PK::kStarsGainedInEachLevel), "StarsGainedInEachLevel"},
      {GlobalVariables::sStarsGainedInEachLevel, "StarsGainedInEachLevel"},
      {std::string(PK::kTotalStarsGainedInAllLevels), "TotalStarsGainedInAllLevels"},
      {GlobalVariables::sTotalStarsGained, "TotalStarsGainedInAllLevels"},
      {std::string(PK::kKivraStarLevel), "Kivra_StarLevel"},
      {std::string(PK::kKivraTutorialDone), "Kivra_TutorialDone"},
      {std::string(PK::kCheckForSounds), "CheckForSounds"},
      {GlobalVariables::sSoundsString, "CheckForSounds"},
      {std::string(PK::kDoneWithRating), "DoneWithRating"},
      {GlobalVariables::_sRatingString, "DoneWithRating"},
      {std::string(PK::kCanclRatingForCurrentGame), "CanclRatingForCurrentGame"},
      {GlobalVariables::_sRatingCancel, "CanclRatingForCurrentGame"},
      {std::string(PK::kFBlike), "FBlike"},
      {GameEnums::FB_Like, "FBlike"},
      {std::string(PK::kSubscribe), "subscribe"},
      {GameEnums::Subscribe, "subscribe"},
      {std::string(PK::kFollow), "follow"},
      {GameEnums::Follow, "follow"},
      {PK::StarsGainedInEachLevel(3), "StarsGainedInEachLevel3"},
      {PK::StarsGainedInEachLevel(12), "StarsGainedInEachLevel12"},
      {PK::KivraStarLevel(12), "Kivra_StarLevel12"},
      {PK::KivraStarLevel(30), "Kivra_StarLevel30"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.used, row.expected);
  EXPECT_EQ(PK::kVideosWatchedDefault, 5);
  EXPECT_EQ(PK::kVideosWatched2Default, 7);
  EXPECT_EQ(PK::kVideosWatched3Default, 10);
}

// Records the refresh requests a train-selection page receives.
class FakeTrainPage : public TrainListObserver {
 public:
  // Set back to 0 before each purchase, so the count covers a single request.
  int resets = 0;
  void ResetData() override { ++resets; }
};

class GameManagerTest : public test::StateFixture {
 protected:
  // The tests read the manager straight after this call without running a frame, so loading and
  // the first-run defaults must be finished by the time it returns. The engine holds the object,
  // so the pointer must not be used after RestartProcess.
  GameManager* StartManager() {
    GameObject* go = Make("GameManager");
    return go->AddComponent<GameManager>();
  }
};

TEST_F(GameManagerTest, FirstStartOnAnEmptyStoreWritesTheFirstRunDefaults) {
  GameManager* manager = StartManager();
  EXPECT_EQ(GameManager::Instance(), manager);
  // The -1 under PlayerPref marks the store as set up; a later start that finds it leaves coins
  // and trains alone.
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerPref"), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 2500);
  EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), kFirstRunTrains);
  EXPECT_EQ(kFirstRunTrains.size(), 49u);
  EXPECT_EQ(manager->totalCoins, 2500);
  ASSERT_EQ(manager->TRAINS.size(), 25u);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(manager->IsTrainOwned(i), i == 0) << i;
  EXPECT_EQ(manager->allTrainIDs, kFirstRunTrains);

  EXPECT_EQ(Screen::sleepTimeout(), -1) << "the screen never sleeps while the game runs";
  EXPECT_EQ(GameStates::States.count(GAME_STATE::MAIN_MENU), 1u);
  EXPECT_TRUE(manager->gameObject()->dontDestroyOnLoad());
}

TEST_F(GameManagerTest, ALaterStartRewritesNothing) {
  StartManager();
  // A balance of 0 must not be taken for one that was never set: the marker, not the coins,
  // decides whether the 2500 are handed out.
  PlayerPrefs::SetInt("sTotalCoinsAvaliable", 0);
  PlayerPrefs::SetString("TRAINS", TrainsOwning({0, 5}));

  // Without this the first manager would still be the instance and the next one would destroy
  // itself instead of loading the store.
  RestartProcess();
  GameManager* manager = StartManager();
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerPref"), -1);
  EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), TrainsOwning({0, 5}));
  EXPECT_EQ(manager->totalCoins, 0);
  EXPECT_TRUE(manager->IsTrainOwned(5));
}

// With no marker the start counts as a first run, so the 7 coins become 2500, but a train list
// that is already there is kept rather than replaced by the default.
TEST_F(GameManagerTest, AStoreThatLostItsMarkerGetsFreshCoinsAndKeepsItsTrains) {
  PlayerPrefs::SetInt("sTotalCoinsAvaliable", 7);
  PlayerPrefs::SetString("TRAINS", TrainsOwning({0, 9}));
  GameManager* manager = StartManager();
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 2500);
  EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), TrainsOwning({0, 9}));
  EXPECT_TRUE(manager->IsTrainOwned(9));
}

TEST_F(GameManagerTest, TheFirstManagerOutlivesSceneLoadsAndALaterOneDestroysItself) {
  // Both scenes create a manager, so loading Level1 brings in a second one while the first is
  // still alive.
  SceneRegistry::Register("GameUI", [](Scene& s) { s.Create("GameManager")->AddComponent<GameManager>(); });
  SceneRegistry::Register("Level1", [](Scene& s) {
    s.Create("GameManager")->AddComponent<GameManager>();
    s.Create("Other");
  });
  ASSERT_TRUE(engine->LoadSceneNow("GameUI"));
  GameManager* first = GameManager::Instance();
  ASSERT_NE(first, nullptr);
  // The Ref tells whether the object still exists, which a raw pointer could not show after a
  // scene change.
  Ref<GameManager> firstRef(first);
  first->totalCoins = 1234;  // marks this manager; a second start would reload the stored 2500

  // The load is only requested here; the frames that follow carry it out and let the second
  // manager go.
  SceneManager::LoadScene("Level1");
  StepFrames(2);
  // Proves that Level1 really loaded; otherwise the checks on the surviving manager would pass
  // with no scene change at all.
  ASSERT_NE(GameObject::Find("Other"), nullptr);
  EXPECT_TRUE(firstRef);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(first->totalCoins, 1234);
}

TEST_F(GameManagerTest, BuyingATrain) {
  struct Case {
    const char* what;
    int balance;
    int price;
    int train;
    GAME_STATE page;
    int coinsAfter;
    bool bought;
  };
  // A purchase needs balance >= price, a train index from 0 to 24, a price that isn't negative,
  // and the train-selection page. So 9000 - 2500 leaves 6500, while 2499 against 2500 is refused
  // and nothing changes.
  const Case cases[] = {
      {"exactly enough", 2500, 2500, 3, GAME_STATE::TRAIN_SELECTION, 0, true},
      {"more than enough", 9000, 2500, 24, GAME_STATE::TRAIN_SELECTION, 6500, true},
      {"one coin short", 2499, 2500, 3, GAME_STATE::TRAIN_SELECTION, 2499, false},
      {"not from the train-selection page: nothing is charged", 9000, 2500, 3, GAME_STATE::STORE_PAGE, 9000, false},
      {"no such train", 9000, 2500, 25, GAME_STATE::TRAIN_SELECTION, 9000, false},
      {"a negative price adds no coins", 100, -500, 3, GAME_STATE::TRAIN_SELECTION, 100, false},
  };
  GameManager* manager = StartManager();
  auto* page = Make("TrainSelection")->AddComponent<FakeTrainPage>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerPrefs::SetString("TRAINS", kFirstRunTrains);
    // One manager serves all the cases, so its list in memory must be reloaded or the train bought
    // in the previous case would still be owned.
    manager->GetCurrentValueFromDB();
    // The balance is set after the reload, so the manager can only reach the expected result by
    // reading the store when the request comes. In the second case it last saw 0 coins, yet 9000
    // must become 6500.
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", c.balance);
    page->resets = 0;

    manager->RequestToBuyTrain(c.price, c.train, c.page);
    EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), c.coinsAfter);
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), c.bought ? TrainsOwning({0, c.train}) : kFirstRunTrains);
    // The "no such train" case asks about index 25 here, so a query past the end must answer
    // false.
    EXPECT_EQ(manager->IsTrainOwned(c.train), c.bought);
    EXPECT_EQ(page->resets, c.bought ? 1 : 0);
    // totalCoins is compared only after a purchase, because the balance was written straight to
    // the store and a refused request need not bring it into the manager.
    if (c.bought) {
      EXPECT_EQ(manager->totalCoins, c.coinsAfter);
    }
  }
}

TEST_F(GameManagerTest, MarkingATrainOwned) {
  GameManager* manager = StartManager();
  for (GAME_STATE page : {GAME_STATE::MAIN_MENU, GAME_STATE::STORE_PAGE, GAME_STATE::INGAME, GAME_STATE::LEVEL_COMPLETE}) {
    manager->SetCurrentValueToDB(4, page);
    manager->RequestToUnlockTrain(4, page);
  }
  EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), kFirstRunTrains) << "only the train-selection page marks trains";
  EXPECT_FALSE(manager->IsTrainOwned(4));

  // Train 24 is the last flag, so the stored text must now end in #1, still 49 characters long and
  // without a trailing separator.
  manager->RequestToUnlockTrain(24, GAME_STATE::TRAIN_SELECTION);
  std::string stored = PlayerPrefs::GetString("TRAINS");
  EXPECT_EQ(stored.size(), 49u);
  EXPECT_EQ(stored.substr(stored.size() - 2), "#1");

  manager->SetCurrentValueToDB(24, GAME_STATE::TRAIN_SELECTION);  // already owned: the same string again
  EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), stored);

  // -1 and 25 lie just outside the valid range; they must neither change the stored text nor make
  // the list grow.
  manager->SetCurrentValueToDB(-1, GAME_STATE::TRAIN_SELECTION);
  manager->SetCurrentValueToDB(25, GAME_STATE::TRAIN_SELECTION);
  EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), stored);
  EXPECT_EQ(manager->TRAINS.size(), 25u);
}

TEST_F(GameManagerTest, ADamagedTrainListCountsUnreadableFlagsAsLockedAndIsWrittenBackWhole) {
  struct Case {
    const char* stored;
    std::vector<int> ownedAfterStart;
  };
  // Only a flag that is exactly "1" counts as owned. 1#yes#1##0#2# splits into 1, yes, 1, an empty
  // flag, 0, 2 and an empty flag, so trains 0 and 2 are owned. The long list has 27 flags, of
  // which the last two are dropped.
  const Case cases[] = {
      {"1#0", {0}},                                       // too short
      {"", {}},                                           // empty
      {"1#yes#1##0#2#", {0, 2}},                          // foreign and empty flags
      {"0#1#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#0#1#1#1", {1, 24}},  // too long
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    RestartProcess();
    store->DeleteAll();
    // The marker makes this an ordinary later start, so no first-run defaults come into play.
    PlayerPrefs::SetInt("PlayerPref", -1);
    PlayerPrefs::SetString("TRAINS", c.stored);

    GameManager* manager = StartManager();
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), c.stored) << "reading never rewrites the store";
    ASSERT_EQ(manager->TRAINS.size(), 25u);
    for (int i = 0; i < 25; ++i) {
      bool owned = std::find(c.ownedAfterStart.begin(), c.ownedAfterStart.end(), i) != c.ownedAfterStart.end();
      EXPECT_EQ(manager->IsTrainOwned(i), owned) << i;
      EXPECT_EQ(manager->TRAINS[static_cast<size_t>(i)], owned ? "1" : "0") << i;
    }

    // Changing one train writes the whole cleaned list, which turns the damaged text into 25
    // proper flags.
    manager->RequestToUnlockTrain(7, GAME_STATE::TRAIN_SELECTION);
    std::vector<int> owned = c.ownedAfterStart;
    owned.push_back(7);
    EXPECT_EQ(PlayerPrefs::GetString("TRAINS"), TrainsOwning(owned));
  }
}

// The balance is a signed 32-bit key that is never negative: every sum of coins stops at its ends
// instead of wrapping round to a negative balance.
TEST_F(GameManagerTest, CoinSumsSaturateAtTheStoredTypesLimits) {
  struct Case {
    int stored;
    int reward;
    int after;
  };
  constexpr int kMax = std::numeric_limits<int>::max();
  // (kMax - 999) + 1000 is one past the largest int and must stop at kMax. At the other end 100 -
  // 500 and -40 + 10 are both below zero and give 0.
  const Case cases[] = {
      {2500, 1000, 3500},
      {kMax - 1000, 1000, kMax},
      {kMax - 999, 1000, kMax},
      {kMax, kMax, kMax},
      {0, kMax, kMax},
      {kMax, 0, kMax},
      {100, -500, 0},    // never below zero either
      {-40, 10, 0},      // a balance edited below zero by hand comes back to the range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " + " << c.reward);
    EXPECT_EQ(GameManager::SaturatedCoins(c.stored, c.reward), c.after);
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", c.stored);
    // AddCoins works from the stored balance, saves the sum and returns it; it is static and needs
    // no manager, so none is started here.
    EXPECT_EQ(GameManager::AddCoins(c.reward), c.after);
    EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), c.after);
  }
}

// A train bought is a checkpoint: a store damaged afterwards comes back with the train owned.
TEST_F(GameManagerTest, ABoughtTrainSurvivesALaterDamagedStore) {
  test::TempDir dir;
  Debug::SetConsoleEnabled(false);
  // PlayerPrefs is pointed at a store on disk for this test, since only a file can be damaged and
  // opened again.
  auto file = Store::Open(dir.path);
  PlayerPrefs::SetStore(file.get());
  GameManager* manager = StartManager();
  manager->RequestToBuyTrain(2000, 6, GAME_STATE::TRAIN_SELECTION);
  ASSERT_TRUE(manager->IsTrainOwned(6));
  // PlayerPrefs was given a plain pointer to the file store, so it must be pointed elsewhere
  // before file.reset() destroys that store.
  PlayerPrefs::SetStore(store.get());
  file.reset();
  test::WriteFile(dir.path / Store::kFileName, "damaged");

  file = Store::Open(dir.path);
  Debug::SetConsoleEnabled(true);
  EXPECT_TRUE(file->WasRecovered());
  // These reads go to the reopened store itself because PlayerPrefs is back on the in-memory one.
  // The balance is 2500 - 2000 = 500, so the coins spent and the train gained are recovered
  // together.
  EXPECT_EQ(file->GetString("TRAINS"), TrainsOwning({0, 6}));
  EXPECT_EQ(file->GetInt("sTotalCoinsAvaliable"), 500);
}

// Decoding keeps empty flags, so later ones stay at their index: in 1##0 the last flag is still
// number 2. Encoding loses an empty last flag, so the two are not exact inverses.
TEST(TrainListEncodingTest, EncodeAndDecodeAsStored) {
  using V = std::vector<std::string>;
  EXPECT_EQ(GameManager::DecodeTrainList("1#0#1"), (V{"1", "0", "1"}));
  EXPECT_EQ(GameManager::DecodeTrainList("1##0"), (V{"1", "", "0"}));
  EXPECT_EQ(GameManager::DecodeTrainList("1#"), (V{"1", ""}));
  EXPECT_EQ(GameManager::DecodeTrainList(""), (V{""}));
  EXPECT_EQ(GameManager::EncodeTrainList({"1", "0", "1"}), "1#0#1");
  EXPECT_EQ(GameManager::EncodeTrainList({"1", "0", ""}), "1#0");  // why the manager only encodes whole flags
  EXPECT_EQ(GameManager::EncodeTrainList({}), "");
}

}  // namespace
}  // namespace rx
