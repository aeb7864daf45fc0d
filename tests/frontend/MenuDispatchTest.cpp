// The menu pages' dispatchers, one table per page: a button pressed as a finger presses it (through the
// scene's own wiring), and what it does once the navigation delay is over. Names a page has no row for
// are fed to its OnClick directly and must change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/FreeCoinsPage.h"
#include "frontend/MenuPageHandler.h"
#include "frontend/MenuPopUp.h"
#include "frontend/ModeSelectionHandler.h"
#include "frontend/MultiplayerSelectionHandler.h"
#include "frontend/RateAndShareVelmora.h"
#include "frontend/SettingPageHandler.h"
#include "frontend/StorePageHandler.h"
#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "scenes/MenuContent.h"
#include "tests/frontend/MenuFixture.h"

namespace rx::test {
namespace {

class MenuDispatchTest : public MenuFixture {
 public:
  bool Active(const std::string& name) const {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  std::string NoticeText() const {
    GameObject* go = GameObject::Find("Message");
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t && Active("Notice") ? t->text : "";
  }
  bool Opened(const std::string& url) const {
    for (const std::string& u : Application::OpenedURLs()) {
      if (u == url) return true;
    }
    return false;
  }
  // A row: on `page`, press `button`; then `check` (after the navigation delay and a frame for a
  // requested scene change).
  struct Row {
    int page;
    std::string button;
    std::function<void(MenuDispatchTest&)> check;
  };
  void Run(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      SCOPED_TRACE("page " + std::to_string(r.page) + " " + r.button);
      OpenMenu(r.page);
      Application::ClearOpenedURLs();
      Debug::ClearCapture();
      Tap(r.button);
      r.check(*this);
    }
  }
};

const MenuLinks& Links() { return GameMenuContent().menu.links; }

TEST_F(MenuDispatchTest, MainMenu) {
  auto onPage = [](int id) { return [id](MenuDispatchTest& t) { EXPECT_EQ(t.page(), id); }; };
  auto logged = [](const char* name) {
    return [name](MenuDispatchTest& t) {
      EXPECT_TRUE((Debug::CountContaining(name) > 0));
      EXPECT_EQ(t.page(), UIHandler::kMainMenu);
    };
  };
  Run({
      {0, "BTN_PLAY",
       [](MenuDispatchTest& t) {
         // Page 3, which sets single-player mode and forwards to train selection.
         EXPECT_TRUE(GlobalVariables::isSinglePlayerMode);
         EXPECT_FALSE(GlobalVariables::isEndlessMode);
         EXPECT_FALSE(GlobalVariables::isMultiPlayerMode);
         EXPECT_EQ(t.scene(), "TrainSelectionPage");
       }},
      {0, "BTN_SETTING", onPage(UIHandler::kSettings)},
      {0, "BTN_STORE", onPage(UIHandler::kStore)},
      {0, "BTN_MORE_GAMES", [](MenuDispatchTest& t) { EXPECT_TRUE(t.Opened(Links().developerPage)); }},
      {0, "BTN_GIFT", [](MenuDispatchTest& t) { EXPECT_TRUE(t.Active("GiftPanel")); }},
      // The game's own achievements have a page.
      {0, "BTN_ACHIEVEMENT", onPage(UIHandler::kAchievements)},
      {0, "BTN_LEADERBOARD", logged("BTN_LEADERBOARD")},
      {0, "BTN_SIGN_IN", logged("BTN_SIGN_IN")},
      {0, "BTN_RATEUS",
       [&](MenuDispatchTest& t) {
         logged("BTN_RATEUS")(t);
         EXPECT_TRUE(t.Active("RatePanel"));
       }},
      {0, "BTN_FACEBOOK",
       [&](MenuDispatchTest& t) {
         logged("BTN_FACEBOOK")(t);
         EXPECT_TRUE(t.Opened(Links().socialPage));
       }},
      // The endless and race scenes are not in the game yet: each says so and stays on the menu.
      {0, "BTN_ENDLESS",
       [](MenuDispatchTest& t) {
         EXPECT_EQ(t.NoticeText(), MenuPageHandler::kEndlessComingSoon);
         EXPECT_EQ(t.scene(), "GameUI");
         EXPECT_EQ(t.page(), UIHandler::kMainMenu);
       }},
      {0, "BTN_RACE",
       [](MenuDispatchTest& t) {
         EXPECT_EQ(t.NoticeText(), MenuPageHandler::kRaceComingSoon);
         EXPECT_EQ(t.page(), UIHandler::kMainMenu);
       }},
      {0, "BTN_EXIT", [](MenuDispatchTest& t) { EXPECT_TRUE(t.Active("ExitPrompt")); }},
  });

  // Inside the pop-ups.
  OpenMenu();
  Tap("BTN_GIFT");
  Tap("BTN_GIFTCLOSE");
  EXPECT_FALSE(Active("GiftPanel"));
  Tap("BTN_GIFT");
  Tap("BTN_FREECOINS");
  EXPECT_EQ(page(), UIHandler::kFreeCoins);
  OpenMenu();
  Tap("BTN_EXIT");
  Tap("BTN_EXIT_NO");
  EXPECT_FALSE(Active("ExitPrompt"));
  EXPECT_FALSE(Application::quitRequested());
  Tap("BTN_EXIT");
  Tap("BTN_EXIT_YES");
  EXPECT_TRUE(Application::quitRequested());

  // Names without a row.
  OpenMenu();
  for (const char* name : {"BTN_BACK", "TEX_COINS_PLUS", "BTN_1", "", "btn_play"}) {
    MenuPageHandler::Instance()->OnClick(name);
    Step(0.4f);
    EXPECT_EQ(page(), UIHandler::kMainMenu) << name;
    EXPECT_EQ(scene(), "GameUI") << name;
  }
}

TEST_F(MenuDispatchTest, ModesWhoseScenesExistLeaveTheMenu) {
  SceneRegistry::Register("FreeMode-Unlimited", [](Scene& s) { s.Create("EndlessStandIn"); });
  SceneRegistry::Register("Multiplayer_Scenes", [](Scene& s) { s.Create("RaceStandIn"); });
  Run({
      {0, "BTN_ENDLESS",
       [](MenuDispatchTest& t) {
         EXPECT_TRUE(GlobalVariables::isEndlessMode);
         EXPECT_FALSE(GlobalVariables::isSinglePlayerMode);
         EXPECT_FALSE(GlobalVariables::isMultiPlayerMode);
         EXPECT_EQ(t.scene(), "TrainSelectionPage");
       }},
      {0, "BTN_RACE",
       [](MenuDispatchTest& t) {
         EXPECT_TRUE(GlobalVariables::isMultiPlayerMode);
         EXPECT_FALSE(GlobalVariables::isSinglePlayerMode);
         EXPECT_EQ(t.page(), UIHandler::kRaceSelection);
       }},
      {4, "BTN_2", [](MenuDispatchTest& t) { EXPECT_EQ(t.scene(), "Multiplayer_Scenes"); }},
  });
}

TEST_F(MenuDispatchTest, Settings) {
  Run({
      {1, "BTN_SOUND", [](MenuDispatchTest&) { EXPECT_EQ(PlayerPrefs::GetInt("CheckForSounds"), 1); }},
      {1, "TEX_COINS_PLUS", [](MenuDispatchTest& t) { EXPECT_EQ(t.page(), UIHandler::kStore); }},
      {1, "BTN_BACK", [](MenuDispatchTest& t) { EXPECT_EQ(t.page(), UIHandler::kMainMenu); }},
      {1, "BTN_SHARE",
       [](MenuDispatchTest& t) {
         EXPECT_TRUE((Debug::CountContaining("BTN_SHARE") > 0));
         EXPECT_TRUE(t.Active("SharePanel"));
       }},
      {1, "BTN_MORE_GAMES",
       [](MenuDispatchTest& t) {
         EXPECT_TRUE((Debug::CountContaining("BTN_MORE_GAMES") > 0));
         EXPECT_TRUE(t.Opened(Links().developerPage));
       }},
  });
  OpenMenu(UIHandler::kSettings);
  SettingPageHandler::Instance()->OnClick("BTN_HOME");
  Step(0.4f);
  EXPECT_EQ(page(), UIHandler::kSettings);
}

TEST_F(MenuDispatchTest, Store) {
  Run({
      {2, "BTN_HOME", [](MenuDispatchTest& t) { EXPECT_EQ(t.page(), UIHandler::kMainMenu); }},
      {2, "BTN_BACK", [](MenuDispatchTest& t) { EXPECT_EQ(t.page(), UIHandler::kMainMenu); }},
      {2, "BTN_MORE_GAMES",
       [](MenuDispatchTest& t) {
         EXPECT_TRUE((Debug::CountContaining("BTN_MORE_GAMES") > 0));
         EXPECT_TRUE(t.Opened(Links().developerPage));
         EXPECT_EQ(t.page(), UIHandler::kStore);
       }},
  });
  // Back returns to the page shown before the store.
  OpenMenu(UIHandler::kSettings);
  Tap("TEX_COINS_PLUS");
  Tap("BTN_BACK");
  EXPECT_EQ(page(), UIHandler::kSettings);
  // Nothing here sells coins.
  OpenMenu(UIHandler::kStore);
  StorePageHandler::Instance()->OnClick("CoinPack1");
  Step(0.4f);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 2500);
}

TEST_F(MenuDispatchTest, ModeSelection) {
  // The page forwards to train selection 0.01 s after it opens, before a finger can reach its
  // buttons; the buttons are fed straight to its OnClick within that time.
  struct Case {
    std::string button;
    std::function<void(MenuDispatchTest&)> check;
  };
  const std::vector<Case> cases = {
      {"BTN_ENDLESS",
       [](MenuDispatchTest& t) {
         EXPECT_EQ(GlobalVariables::loadScene, "FreeMode-Unlimited");
         EXPECT_TRUE(GlobalVariables::isSinglePlayerMode);
         EXPECT_EQ(t.scene(), "TrainSelectionPage");
       }},
      {"BTN_MULTIPLAYER",
       [](MenuDispatchTest& t) {
         EXPECT_FALSE(GlobalVariables::isSinglePlayerMode);
         EXPECT_FALSE(GlobalVariables::isEndlessMode);
         EXPECT_EQ(t.scene(), "TrainSelectionPage");
       }},
      {"BTN_BACK", [](MenuDispatchTest& t) { EXPECT_EQ(t.page(), UIHandler::kMainMenu); }},
      {"TEX_COINS_PLUS", [](MenuDispatchTest& t) { EXPECT_EQ(t.page(), UIHandler::kStore); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    GlobalVariables::iMenuEnableIndex = UIHandler::kModeSelection;
    ASSERT_TRUE(engine->LoadSceneNow("GameUI"));
    StepFrames(1);  // the page opens; its forwarding is due in the next frame
    ModeSelectionHandler* mode = ModeSelectionHandler::Instance();
    ASSERT_NE(mode, nullptr);
    // Its own forwarding is what the buttons race against; cancel it to see each button's effect.
    mode->CancelInvoke(&ModeSelectionHandler::LoadTrainSelection);
    GlobalVariables::isSinglePlayerMode = false;
    mode->OnClick(c.button);
    Step(0.7f);
    c.check(*this);
  }
}

TEST_F(MenuDispatchTest, RaceSelection) {
  Run({
      // No race scene yet: each track says so and stays.
      {4, "BTN_1", [](MenuDispatchTest& t) { EXPECT_EQ(t.NoticeText(), MenuPageHandler::kRaceComingSoon); }},
      {4, "BTN_3", [](MenuDispatchTest& t) { EXPECT_EQ(t.page(), UIHandler::kRaceSelection); }},
      // Back goes to the main menu, where races are entered (page 3 would forward to the levels).
      {4, "BTN_BACK",
       [](MenuDispatchTest& t) {
         EXPECT_EQ(t.page(), UIHandler::kMainMenu);
         EXPECT_EQ(t.scene(), "GameUI");
       }},
      {4, "TEX_COINS_PLUS", [](MenuDispatchTest& t) { EXPECT_EQ(t.page(), UIHandler::kStore); }},
  });
}

TEST_F(MenuDispatchTest, FreeCoinsAndRateAndShare) {
  OpenMenu(UIHandler::kFreeCoins);
  Tap("BTN_SUBSCRIBE");
  EXPECT_TRUE(Opened(Links().videoChannel));
  EXPECT_EQ(PlayerPrefs::GetString("subscribe"), "Done");
  Tap("BTN_FB_LIKE");
  EXPECT_TRUE(Opened(Links().socialPage));
  Tap("BTN_FOLLOW");
  EXPECT_TRUE(Opened(Links().photoPage));
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 2500 + 3 * 500);
  FreeCoinsPage::Instance()->DownLoadFreeGame();
  Tap("BTN_FREECOINS_CLOSE");
  EXPECT_EQ(page(), UIHandler::kMainMenu);

  // The rate panel: yes opens the game's store page and closes; no only closes. The share panel's
  // buttons both close it.
  struct Case {
    int panel;
    const char* opener;
    const char* button;
    bool opensStore;
  };
  for (const Case& c : {Case{0, "BTN_RATEUS", "RateButtonYes", true}, Case{0, "BTN_RATEUS", "RateButtonNo", false},
                        Case{1, "BTN_SHARE", "ShareButtonYes", false}, Case{1, "BTN_SHARE", "ShareButtonNo", false}}) {
    SCOPED_TRACE(c.button);
    OpenMenu(c.panel == 0 ? UIHandler::kMainMenu : UIHandler::kSettings);
    Application::ClearOpenedURLs();
    Tap(c.opener);
    const char* panel = c.panel == 0 ? "RatePanel" : "SharePanel";
    ASSERT_TRUE(Active(panel));
    Tap(c.button);
    EXPECT_FALSE(Active(panel));
    EXPECT_EQ(Opened(Links().gamePage), c.opensStore);
  }
  // A name the panels do not know leaves them as they are.
  OpenMenu();
  Tap("BTN_RATEUS");
  RateAndShareVelmora::Instance()->OnClick("RateButtonMaybe");
  Step(0.4f);
  EXPECT_TRUE(Active("RatePanel"));
}

}  // namespace
}  // namespace rx::test
