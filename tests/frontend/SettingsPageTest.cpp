// The settings page's switches: each press stores the next choice and the caption names it; what is
// stored is what a page built again (a new visit, a new start) shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/SettingPageHandler.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "tests/frontend/MenuFixture.h"

namespace rx::test {
namespace {

class SettingsPageTest : public MenuFixture {
 protected:
  std::string Caption(const std::string& button) {
    GameObject* b = EventSystem::Current().FindShown(button);
    if (!b) return "<" + button + " not shown>";
    Transform* t = b->transform()->Find("Caption");
    Text* text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
    return text ? text->text : "<no caption>";
  }
  // The stored value, or -1 when the key is absent.
  static int Stored(const char* key) { return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key) : -1; }
};

TEST_F(SettingsPageTest, EachSwitchStepsThroughItsChoicesAndThePageBuiltAgainShowsWhatIsStored) {
  struct Step {
    const char* caption;
    int stored;  // -1: the key absent (the reader's automatic choice)
  };
  struct Case {
    const char* button;
    const char* key;
    std::vector<Step> steps;  // from a fresh store, then after each press, round to the start
  };
  const Case cases[] = {
      {"BTN_ANTIALIASING", "Antialiasing", {{"AUTO", -1}, {"OFF", 0}, {"2x", 2}, {"4x", 4}, {"AUTO", -1}}},
      {"BTN_SHOW_FPS", "ShowFps", {{"OFF", -1}, {"ON", 1}, {"OFF", 0}}},
      {"BTN_STOP_MARKER", "StopMarker", {{"AUTO", -1}, {"ON", 1}, {"OFF", 0}, {"AUTO", -1}}},
      {"BTN_GHOST_TRAIN", "GhostTrain", {{"ON", -1}, {"OFF", 0}, {"ON", 1}}},
      {"BTN_AUDIO_COACHING", "AudioCoaching", {{"OFF", -1}, {"ON", 1}, {"OFF", 0}}},
      {"BTN_COLOUR_BLIND", "ColourBlindSignals", {{"OFF", -1}, {"ON", 1}, {"OFF", 0}}},
  };
  OpenMenu(UIHandler::kSettings);
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(std::string(c.button) + " step " + std::to_string(i));
      if (i > 0) Tap(c.button);
      EXPECT_EQ(Caption(c.button), c.steps[i].caption);
      EXPECT_EQ(Stored(c.key), c.steps[i].stored);
    }
  }

  // Leave every switch one press past its start, then build the page afresh.
  for (const Case& c : cases) Tap(c.button);
  OpenMenu(UIHandler::kMainMenu);
  OpenMenu(UIHandler::kSettings);
  for (const Case& c : cases) {
    EXPECT_EQ(Caption(c.button), c.steps[1].caption) << c.button;
    EXPECT_EQ(Stored(c.key), c.steps[1].stored) << c.button;
  }
}

TEST_F(SettingsPageTest, AStoredValueNoChoiceNamesReadsAsTheFirstChoiceAndStepsOn) {
  PlayerPrefs::SetInt("Antialiasing", 8);
  PlayerPrefs::SetInt("StopMarker", 7);
  OpenMenu(UIHandler::kSettings);
  EXPECT_EQ(Caption("BTN_ANTIALIASING"), "AUTO");
  EXPECT_EQ(Caption("BTN_STOP_MARKER"), "AUTO");
  Tap("BTN_ANTIALIASING");
  EXPECT_EQ(Stored("Antialiasing"), 0);
}

TEST_F(SettingsPageTest, TheAdvertsCaptionFollowsItsSetting) {
  OpenMenu(UIHandler::kSettings);
  const bool before = AdManager::AdvertsSetting();
  EXPECT_EQ(Caption("BTN_ADVERTS"), before ? "ON" : "OFF");
  Tap("BTN_ADVERTS");
  EXPECT_EQ(AdManager::AdvertsSetting(), !before);
  EXPECT_EQ(Caption("BTN_ADVERTS"), before ? "OFF" : "ON");
}

}  // namespace
}  // namespace rx::test
