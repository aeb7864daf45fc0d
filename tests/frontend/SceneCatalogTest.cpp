// The scene catalogue and the menu scene's content: build positions 0 and 1 are the start-up steps,
// every scene the menus name is either in the game or listed as coming soon, and the menu scene holds
// every page and every button the game's pages bind by name. The menu content file is read with its
// problems named.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneCatalog.h"
#include "frontend/UIHandler.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "scenes/GameContent.h"
#include "scenes/MenuContent.h"
#include "scenes/StartupScenes.h"
#include "state/GlobalVariables.h"
#include "tests/support/EngineFixture.h"

namespace rx::app {
namespace {

class SceneCatalogTest : public test::EngineFixture {
 protected:
  SceneCatalogTest() {
    RegisterGameContent();
    GlobalVariables::ResetToDefaults();
    Application::SetRecordOnly(true);
    RegisterScenes();
  }
  // Any object of that name, shown or not.
  bool Holds(const std::string& name) const {
    return std::any_of(engine->objects().begin(), engine->objects().end(),
                       [&](const auto& go) { return go->name == name && !go->pendingDestroy(); });
  }
};

TEST_F(SceneCatalogTest, KnowsEverySceneTheMenusName) {
  EXPECT_EQ(SceneRegistry::NameAt(0), "StartUp");
  EXPECT_EQ(SceneRegistry::NameAt(1), "TitlePage");
  EXPECT_EQ(DefaultScene(), "StartUp");
  std::vector<std::string> names = {"GameUI", "LoadingPage", "TrainSelectionPage", "LevelSelectionPage",
                                    "Multiplayer_Scenes", "FreeMode-Unlimited", "Level1"};
  const std::vector<std::string> soon = ComingSoonScenes();
  for (const std::string& n : names) {
    const bool built = SceneRegistry::IndexOf(n) >= 0;
    const bool coming = std::find(soon.begin(), soon.end(), n) != soon.end();
    EXPECT_NE(built, coming) << n << " is " << (built ? "both built and coming soon" : "neither built nor coming soon");
  }
  // Only the race and the endless mode wait for their scenes.
  for (const std::string& n : soon) EXPECT_TRUE(n == "Multiplayer_Scenes" || n == "FreeMode-Unlimited") << n;
}

TEST_F(SceneCatalogTest, TheMenuSceneHoldsEveryPageAndButton) {
  CreatePersistentManagers();
  ASSERT_TRUE(engine->LoadSceneNow("GameUI"));
  StepFrames(1);
  UIHandler* pages = UIHandler::Instance();
  ASSERT_NE(pages, nullptr);
  EXPECT_GE(pages->_environmentInfo.size(), 2u);
  for (const EnvironmentInfo& e : pages->_environmentInfo) EXPECT_NE(e.skyBox, nullptr);
  for (int id = UIHandler::kMainMenu; id <= UIHandler::kFreeCoins; ++id) {
    EXPECT_TRUE(std::any_of(pages->_UIObject.begin(), pages->_UIObject.end(), [&](const UIObject& o) { return o.ID == id && o._object; }))
        << "no page object for id " << id;
  }
  for (const char* name :
       {// main menu and its gift panel
        "BTN_PLAY", "BTN_SETTING", "BTN_STORE", "BTN_MORE_GAMES", "BTN_GIFT", "BTN_GIFTCLOSE", "BTN_ACHIEVEMENT",
        "BTN_LEADERBOARD", "BTN_SIGN_IN", "BTN_RATEUS", "BTN_FACEBOOK", "GiftPanel",
        // mode selection, race selection, settings, store
        "BTN_ENDLESS", "BTN_MULTIPLAYER", "BTN_BACK", "TEX_COINS_PLUS", "BTN_1", "BTN_2", "BTN_3", "BTN_SOUND", "BTN_SHARE",
        "BTN_HOME",
        // rate and share panels
        "RateButtonYes", "RateButtonNo", "ShareButtonYes", "ShareButtonNo"}) {
    EXPECT_TRUE(Holds(name)) << name;
  }
}

TEST(MenuContentTest, AFileWithProblemsNamesEachOne) {
  const MenuContentLoad bad = ParseMenuContent(R"({
    "links": { "developerPage": "ftp://x", "gamePage": "https://a", "socialPage": "https://b",
               "videoChannel": "https://c" },
    "coinPacks": [ { "name": "Tiny", "coins": 0 } ],
    "raceTracks": ["One", "Two"],
    "extra": 1 })",
                                               "menu.json");
  const std::vector<std::string> expected = {
      "menu.json: links.developerPage: is not an http or https address", "menu.json: links.photoPage",
      "menu.json: coinPacks[0].coins: must be above 0", "menu.json: raceTracks: needs exactly 3 names", "extra"};
  for (const std::string& e : expected) {
    EXPECT_TRUE(std::any_of(bad.errors.begin(), bad.errors.end(), [&](const std::string& got) { return got.find(e) != std::string::npos; }))
        << "missing: " << e;
  }
  EXPECT_TRUE(bad.menu.coinPacks.empty());  // nothing of a bad file is used
  const MenuContentLoad& game = GameMenuContent();
  EXPECT_TRUE(game.ok());
  EXPECT_EQ(game.menu.raceTracks.size(), 3u);
}

}  // namespace
}  // namespace rx::app
