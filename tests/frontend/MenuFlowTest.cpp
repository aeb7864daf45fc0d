// The way into the game and through the menus: the first launch, the start-up steps, page 3's
// forwarding, the pages other scenes ask for, the sound setting across a restart, the one-time
// offers, the loading page, the back key and a double tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/FreeCoinsPage.h"
#include "frontend/LoadingPage.h"
#include "frontend/MenuPageHandler.h"
#include "frontend/SettingPageHandler.h"
#include "frontend/XMLMenu.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/LevelBuilder.h"
#include "state/GameManager.h"
#include "tests/frontend/MenuFixture.h"

namespace rx::test {
namespace {

class MenuFlowTest : public MenuFixture {
 protected:
  MenuFlowTest() { BindBackKey(); }
  // The back key as the program binds it outside a level.
  void BindBackKey() {
    EventSystem::Current().bindings().SetCallback("Back", [] { EventSystem::Current().focus().PressCancel(); });
  }
  bool Active(const std::string& name) const {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  std::string TextOf(const std::string& name) const {
    GameObject* go = GameObject::Find(name);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // Steps until `done` or `seconds` pass; false when it never held.
  bool Until(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      Settle(1.0f / 60.0f);
    }
    return done();
  }
  // The program started again on the same saved progress.
  void Restart() {
    engine.reset();
    GlobalVariables::ResetToDefaults();
    GameStates::ResetToDefaults();
    engine = std::make_unique<Engine>();
    BindBackKey();
    CreatePersistentManagers();
  }
};

TEST_F(MenuFlowTest, AFirstLaunchGoesFromTheSplashThroughTheTitleToTheMainMenuWithItsDefaults) {
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerPref"), -1);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 2500);
  Open("StartUp");
  Settle(XMLMenu::kSplashSeconds - 0.2f);
  EXPECT_EQ(scene(), "StartUp");
  Settle(0.3f);
  EXPECT_EQ(scene(), "TitlePage");
  Settle(kTitleSeconds + 0.1f);
  EXPECT_EQ(scene(), "GameUI");
  EXPECT_EQ(page(), UIHandler::kMainMenu);
  EXPECT_EQ(TextOf("Amount"), "2,500");
  // The manager came through every load, and no second one was made.
  EXPECT_EQ(engine->FindObjectsOfType<GameManager>().size(), 1u);
}

TEST_F(MenuFlowTest, AKeyOrATapSkipsTheSplashAndTheTitle) {
  Open("StartUp");
  PressKey(Key::Space);
  EXPECT_EQ(scene(), "TitlePage");
  Input::NewFrame();
  Input::FeedTouchDown(1, Vec2(400, 300));
  engine->Tick(kFrame);
  Input::NewFrame();
  Input::FeedTouchUp(1, Vec2(400, 300));
  engine->Tick(kFrame);
  EXPECT_EQ(scene(), "GameUI");
  // The lifted finger presses nothing in the menu.
  Settle(0.5f);
  EXPECT_EQ(page(), UIHandler::kMainMenu);
}

TEST_F(MenuFlowTest, AStartUpStepNeverReplacesASceneOpenedMeanwhile) {
  Open("StartUp");
  Settle(1.0f);
  ASSERT_TRUE(engine->LoadSceneNow("Level1"));
  Settle(XMLMenu::kSplashSeconds + kTitleSeconds);
  EXPECT_EQ(scene(), "Level1");
  Open("TitlePage");
  Settle(1.0f);
  SceneManager::LoadScene("Level1");
  Settle(kTitleSeconds);
  EXPECT_EQ(scene(), "Level1");
}

TEST_F(MenuFlowTest, PlayOpensPageThreeWhichForwardsToTrainSelectionInSinglePlayerMode) {
  OpenMenu();
  GlobalVariables::isEndlessMode = true;
  Tap("BTN_PLAY", 0.0f);
  ASSERT_TRUE(Until([&] { return page() == UIHandler::kModeSelection; }, 1.0f));
  EXPECT_TRUE(GlobalVariables::isSinglePlayerMode);
  EXPECT_FALSE(GlobalVariables::isEndlessMode);
  EXPECT_EQ(GlobalVariables::loadScene, "FreeMode-Unlimited");
  Settle(0.05f);
  EXPECT_EQ(scene(), "TrainSelectionPage");
}

TEST_F(MenuFlowTest, TrainSelectionsCoinsButtonOpensTheStoreOnceAndItsBackTheMainMenu) {
  Open("TrainSelectionPage");
  Tap("TEX_COINS_PLUS", 0.1f);
  ASSERT_EQ(scene(), "GameUI");
  EXPECT_EQ(page(), UIHandler::kStore);
  Tap("BTN_BACK");
  EXPECT_EQ(page(), UIHandler::kMainMenu);
  // Any later visit (Home in a level loads the menu without asking for a page) opens the main menu.
  Open("GameUI");
  EXPECT_EQ(page(), UIHandler::kMainMenu);
  Open("TrainSelectionPage");
  Tap("BTN_BACK", 0.1f);
  EXPECT_EQ(scene(), "GameUI");
  EXPECT_EQ(page(), UIHandler::kMainMenu);
}

TEST_F(MenuFlowTest, TheEndOfARaceReturnsToTheRaceEntry) {
  GlobalVariables::isMultiPlayerMode = true;
  OpenMenu(UIHandler::kModeSelection);
  EXPECT_EQ(page(), UIHandler::kRaceSelection);
  Settle(1.0f);
  EXPECT_EQ(scene(), "GameUI");
}

TEST_F(MenuFlowTest, MutingInTheSettingsSurvivesARestart) {
  OpenMenu(UIHandler::kSettings);
  SettingPageHandler* settings = SettingPageHandler::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->BTN_SOUND->sprite, settings->BTN_SOUND_ON);
  Tap("BTN_SOUND");
  EXPECT_EQ(PlayerPrefs::GetInt("CheckForSounds"), 1);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_EQ(settings->BTN_SOUND->sprite, settings->BTN_SOUND_OFF);

  AudioListener::SetVolume(1.0f);
  Restart();
  EXPECT_EQ(AudioListener::volume(), 0.0f);  // silent from before the first scene
  OpenMenu(UIHandler::kSettings);
  settings = SettingPageHandler::Instance();
  EXPECT_EQ(settings->BTN_SOUND->sprite, settings->BTN_SOUND_OFF);
  Tap("BTN_SOUND");
  EXPECT_EQ(PlayerPrefs::GetInt("CheckForSounds"), 0);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(MenuFlowTest, AFreeCoinsOfferPaysOnceAndLooksTakenInALaterRun) {
  OpenMenu(UIHandler::kFreeCoins);
  Tap("BTN_SUBSCRIBE");
  Tap("BTN_SUBSCRIBE");
  FreeCoinsPage::Instance()->Subscribe();
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 3000);
  EXPECT_EQ(Application::OpenedURLs().size(), 1u);
  // The read-outs show the new balance (the manager's copy is kept in step).
  EXPECT_EQ(GameManager::Instance()->totalCoins, 3000);
  EXPECT_EQ(TextOf("Amount"), "3,000");

  Restart();
  OpenMenu(UIHandler::kFreeCoins);
  FreeCoinsPage* page5 = FreeCoinsPage::Instance();
  EXPECT_FLOAT_EQ(page5->Subscibe_Btn->color.a, FreeCoinsPage::kTakenAlpha);
  EXPECT_FLOAT_EQ(page5->FB_Btn->color.a, 1.0f);
  Tap("BTN_SUBSCRIBE");
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 3000);
  OpenMenu();
  EXPECT_EQ(TextOf("Amount"), "3,000");
}

TEST_F(MenuFlowTest, TheLoadingPageWaitsTwoSecondsThenFillsItsBarAsTheSceneLoads) {
  GlobalVariables::sSceneToBeLoaded = "LevelSelectionPage";
  Open("LoadingPage");
  Ref<LoadingPage> loading(LoadingPage::Instance());
  Ref<Image> bar(loading->_ProgressBarSlider.get());
  Settle(LoadingPage::kStartDelay - 0.1f);
  EXPECT_FALSE(loading->loading());
  EXPECT_EQ(bar->fillAmount, 0.0f);
  ASSERT_TRUE(Until([&] { return loading->loading(); }, 0.2f));
  EXPECT_GE(engine->time().time, LoadingPage::kStartDelay - 1e-3);
  // Progress climbs over a few frames; each frame the bar shows it plus 0.1, never past full.
  const std::shared_ptr<AsyncOperation> op = loading->operation();
  int frames = 0;
  while (loading.get() && frames < 30) {
    const float progress = op->progress;
    Settle(1.0f / 60.0f);
    ++frames;
    if (!loading.get()) break;  // the new scene is in
    EXPECT_NEAR(bar->fillAmount, std::min(1.0f, progress + LoadingPage::kProgressLead), 1e-5f);
  }
  EXPECT_GT(frames, 2);
  EXPECT_EQ(scene(), "LevelSelectionPage");
}

TEST_F(MenuFlowTest, TheLoadingPageWithNothingOrAnUnknownSceneToLoad) {
  // Nothing to load: the bar stays empty and the page offers the way back.
  GlobalVariables::sSceneToBeLoaded = "";
  Open("LoadingPage");
  Settle(3.0f);
  EXPECT_EQ(scene(), "LoadingPage");
  EXPECT_EQ(LoadingPage::Instance()->_ProgressBarSlider->fillAmount, 0.0f);
  ASSERT_TRUE(Shown("BTN_BACK"));
  PressKey(Key::Escape);
  EXPECT_EQ(scene(), "GameUI");

  // A name no scene has: one line in the log, and the menu instead.
  Debug::ClearCapture();
  GlobalVariables::sSceneToBeLoaded = "MenuScene";
  Open("LoadingPage");
  Settle(2.2f);
  EXPECT_EQ(scene(), "GameUI");
  EXPECT_EQ(Debug::CountContaining("'MenuScene'"), 1);
}

// The page names what it loads: a level by number and name beside its theme's picture, or the mode.
TEST_F(MenuFlowTest, TheLoadingPageNamesWhatItLoads) {
  const LevelLoad twelve = LoadGameLevel(12);
  ASSERT_TRUE(twelve.level);
  struct Case {
    const char* scene;
    const char* title;
    std::string line;  // empty: no line under the title
    bool picture;
  };
  const Case cases[] = {
      {"Level12", "LEVEL 12", twelve.level->name, true},
      {"FreeMode-Unlimited", "ENDLESS", "Drive without end", false},
      {"Multiplayer_Scenes", "RACE", "Beat the rival train", false},
      {"LevelSelectionPage", "RAIL EXPRESS", "", false},
      {"Level99", "RAIL EXPRESS", "", false},  // no such level
      {"Level", "RAIL EXPRESS", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    GlobalVariables::sSceneToBeLoaded = c.scene;
    Open("LoadingPage");
    EXPECT_EQ(TextOf("Title"), c.title);
    EXPECT_EQ(GameObject::Find("Subtitle") ? TextOf("Subtitle") : "", c.line);
    EXPECT_EQ(GameObject::Find("LevelPicture") != nullptr, c.picture);
  }
  GlobalVariables::sSceneToBeLoaded = "";
}

TEST_F(MenuFlowTest, TheBackKeyOnEachPage) {
  struct Case {
    int page;
    const char* opener;  // a button that opens a pop-up first, or null
    Key key;
    int pageAfter;
    const char* hidden;  // a pop-up the key closed, or null
  };
  const Case cases[] = {
      {UIHandler::kSettings, nullptr, Key::Escape, UIHandler::kMainMenu, nullptr},
      {UIHandler::kStore, nullptr, Key::Escape, UIHandler::kMainMenu, nullptr},
      {UIHandler::kRaceSelection, nullptr, Key::Escape, UIHandler::kMainMenu, nullptr},
      {UIHandler::kFreeCoins, nullptr, Key::Escape, UIHandler::kMainMenu, nullptr},
      {UIHandler::kMainMenu, "BTN_GIFT", Key::Escape, UIHandler::kMainMenu, "GiftPanel"},
      {UIHandler::kMainMenu, "BTN_RATEUS", Key::Escape, UIHandler::kMainMenu, "RatePanel"},
      {UIHandler::kSettings, "BTN_SHARE", Key::Escape, UIHandler::kSettings, "SharePanel"},
      {UIHandler::kMainMenu, "BTN_EXIT", Key::Escape, UIHandler::kMainMenu, "ExitPrompt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + (c.opener ? std::string(" with ") + c.opener : ""));
    OpenMenu(c.page);
    if (c.opener) Tap(c.opener);
    if (c.hidden) {
      ASSERT_TRUE(Active(c.hidden));
    }
    PressKey(c.key);
    Settle(0.8f);
    EXPECT_EQ(page(), c.pageAfter);
    if (c.hidden) {
      EXPECT_FALSE(Active(c.hidden));
    }
  }
  // On the main menu the back key asks whether to quit; asked again, it stays.
  OpenMenu();
  PressPad(PadButton::B);
  Settle(0.8f);
  EXPECT_TRUE(Active("ExitPrompt"));
  PressPad(PadButton::B);
  Settle(0.8f);
  EXPECT_FALSE(Active("ExitPrompt"));
  EXPECT_FALSE(Application::quitRequested());
  // The selection stand-ins go back the way their own Back buttons do.
  Open("TrainSelectionPage");
  PressKey(Key::Escape);
  Settle(0.1f);
  EXPECT_EQ(scene(), "GameUI");
  Open("LevelSelectionPage");
  PressKey(Key::Escape);
  Settle(0.1f);
  EXPECT_EQ(scene(), "LoadingPage");
  EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "TrainSelectionPage");
}

TEST_F(MenuFlowTest, KeysAndAControllerWorkTheMenu) {
  OpenMenu();
  Settle(1.0f);
  UiFocus& focus = EventSystem::Current().focus();
  EXPECT_EQ(focus.focused(), nullptr);
  // The first arrow shows the focus on the middle tile; Right moves to the race tile.
  PressKey(Key::Down);
  ASSERT_NE(focus.focused(), nullptr);
  EXPECT_EQ(focus.focused()->name, "BTN_PLAY");
  PressKey(Key::Right);
  EXPECT_EQ(focus.focused()->name, "BTN_RACE");
  PressPad(PadButton::DPadUp);
  EXPECT_EQ(focus.focused()->name, "BTN_SETTING");
  PressPad(PadButton::A);
  Settle(0.5f);
  EXPECT_EQ(page(), UIHandler::kSettings);
  // A finger going down hides the focus again.
  PressKey(Key::Left);
  ASSERT_NE(focus.focused(), nullptr);
  Input::NewFrame();
  Input::FeedTouchDown(1, Vec2(5, 5));
  engine->Tick(kFrame);
  EXPECT_EQ(focus.focused(), nullptr);
  Input::NewFrame();
  Input::FeedTouchUp(1, Vec2(5, 5));
  engine->Tick(kFrame);
  // Enter on the levels tile goes on to train selection.
  OpenMenu();
  Settle(1.0f);
  PressKey(Key::Down);
  PressKey(Key::Return);
  Settle(0.6f);
  EXPECT_EQ(scene(), "TrainSelectionPage");
}

TEST_F(MenuFlowTest, ADoubleTapActsOnce) {
  OpenMenu(UIHandler::kSettings);
  ASSERT_TRUE(EventSystem::Current().Tap("BTN_SOUND"));
  Settle(0.05f);
  ASSERT_TRUE(EventSystem::Current().Tap("BTN_SOUND"));
  Settle(0.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("CheckForSounds"), 1);
  // A tap on another button while the first click waits is dropped too.
  OpenMenu();
  ASSERT_TRUE(EventSystem::Current().Tap("BTN_SETTING"));
  Settle(0.05f);
  ASSERT_TRUE(EventSystem::Current().Tap("BTN_STORE"));
  Settle(0.5f);
  EXPECT_EQ(page(), UIHandler::kSettings);
  Tap("BTN_BACK");
  EXPECT_EQ(page(), UIHandler::kMainMenu);
}

}  // namespace
}  // namespace rx::test
