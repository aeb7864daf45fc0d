// The layout of every page and pop-up outside a level on a 4:3, a 16:9 and a 20:9 screen: every label
// fits its rect (measured with the fonts the game draws with) and sits inside its button, every button
// lies on the screen, clear of the others and uncovered, and the arrow keys reach every button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/FontMetrics.h"
#include "frontend/ModeSelectionHandler.h"
#include "frontend/MenuPageHandler.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "tests/frontend/MenuFixture.h"

namespace rx::test {
namespace {

struct ScreenRect {
  Vec2 min, max;
  bool Inside(const ScreenRect& o, float slack = 0.5f) const {
    return min.x >= o.min.x - slack && min.y >= o.min.y - slack && max.x <= o.max.x + slack && max.y <= o.max.y + slack;
  }
  bool Overlaps(const ScreenRect& o) const {
    return min.x < o.max.x - 0.5f && o.min.x < max.x - 0.5f && min.y < o.max.y - 0.5f && o.min.y < max.y - 0.5f;
  }
};

ScreenRect RectOnScreen(const GameObject* go, float* pixelsPerUnit = nullptr) {
  UiFrame f;
  UiLayout::FrameOf(go, f);
  const Vec2 a = f.toScreen.Apply(f.rect.min), b = f.toScreen.Apply(f.rect.max());
  if (pixelsPerUnit) *pixelsPerUnit = glm::length(f.toScreen.y);
  return {glm::min(a, b), glm::max(a, b)};
}

Button* ButtonAbove(GameObject* go) {
  for (Transform* t = go->transform(); t; t = t->parent()) {
    if (Button* b = t->gameObject()->GetComponent<Button>()) return b;
  }
  return nullptr;
}

class MenuLayoutTest : public MenuFixture {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    metrics = app::FontMetrics::Open(error);
    ASSERT_NE(metrics, nullptr) << error;
  }
  static void TearDownTestSuite() { metrics.reset(); }
  ~MenuLayoutTest() override { Screen::SetSize(1280, 720); }

  // Everything shown now, checked; `where` names the screen for messages.
  void CheckShown(const std::string& where) {
    std::vector<UiNode> nodes;
    EventSystem::Current().CollectShown(nodes);
    const ScreenRect screen{{0, 0}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
    std::vector<std::pair<GameObject*, ScreenRect>> buttons;
    for (const UiNode& n : nodes) {
      GameObject* go = n.object;
      if (Text* text = go->GetComponent<Text>(); text && text->enabled() && !text->text.empty() && text->color.a > 0.0f) {
        float ppu = 1.0f;
        const ScreenRect r = RectOnScreen(go, &ppu);
        const Vec2 size = r.max - r.min;
        const app::FontMetrics::Block block =
            metrics->Layout(text->text, static_cast<float>(text->fontSize) * ppu, text->bold, text->wrap, size.x);
        EXPECT_LE(block.width, size.x + 0.5f) << where << ": \"" << text->text << "\" (" << go->name << ") is too wide";
        EXPECT_LE(block.height, size.y + 0.5f) << where << ": \"" << text->text << "\" (" << go->name << ") is too tall";
        EXPECT_FALSE(block.brokenWord) << where << ": a word of \"" << text->text << "\" does not fit";
        if (Button* b = ButtonAbove(go)) {
          EXPECT_TRUE(r.Inside(RectOnScreen(b->gameObject()))) << where << ": \"" << text->text << "\" leaves " << b->name();
        }
        EXPECT_TRUE(r.Inside(screen)) << where << ": \"" << text->text << "\" leaves the screen";
      }
      if (Button* b = go->GetComponent<Button>(); b && b->isActiveAndEnabled()) buttons.emplace_back(go, RectOnScreen(go));
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_TRUE(buttons[i].second.Inside(screen)) << where << ": " << buttons[i].first->name << " leaves the screen";
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        // A pop-up's buttons lie over the page's; only buttons that can be reached must keep apart.
        if (!UiFocus::IsReachable(EventSystem::Current(), buttons[i].first) ||
            !UiFocus::IsReachable(EventSystem::Current(), buttons[j].first)) {
          continue;
        }
        EXPECT_FALSE(buttons[i].second.Overlaps(buttons[j].second))
            << where << ": " << buttons[i].first->name << " overlaps " << buttons[j].first->name;
      }
    }
    CheckKeysReachEveryButton(where);
  }

  // From the focus's first place, the arrow keys lead to every button that a finger can press.
  void CheckKeysReachEveryButton(const std::string& where) {
    UiFocus& focus = EventSystem::Current().focus();
    const std::vector<GameObject*> all = focus.Reachable();
    if (all.empty()) return;
    focus.Hide();
    ASSERT_TRUE(focus.Move(Vec2(0.0f)));
    std::set<GameObject*> seen{focus.focused()};
    std::vector<GameObject*> todo{focus.focused()};
    while (!todo.empty()) {
      GameObject* from = todo.back();
      todo.pop_back();
      for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
        focus.SetFocus(from);
        if (focus.Move(d) && seen.insert(focus.focused()).second) todo.push_back(focus.focused());
      }
    }
    focus.Hide();
    for (GameObject* b : all) EXPECT_TRUE(seen.count(b)) << where << ": the keys never reach " << b->name;
  }

  // Every screen outside a level, each shown long enough for its slides to end.
  void CheckEveryScreen(const std::string& size) {
    const struct {
      int page;
      const char* opener;
    } menus[] = {{UIHandler::kMainMenu, nullptr},       {UIHandler::kMainMenu, "BTN_GIFT"},
                 {UIHandler::kMainMenu, "BTN_EXIT"},    {UIHandler::kMainMenu, "BTN_RATEUS"},
                 {UIHandler::kMainMenu, "BTN_ACHIEVEMENT"}, {UIHandler::kSettings, nullptr},
                 {UIHandler::kSettings, "BTN_SHARE"},   {UIHandler::kStore, nullptr},
                 {UIHandler::kRaceSelection, nullptr},  {UIHandler::kFreeCoins, nullptr}};
    for (const auto& m : menus) {
      OpenMenu(m.page);
      if (m.opener) Tap(m.opener);
      Step(1.2f);
      CheckShown(size + " page " + std::to_string(m.page) + (m.opener ? std::string(" + ") + m.opener : ""));
    }
    // Page 3 forwards at once; held back here to be looked at.
    GlobalVariables::iMenuEnableIndex = UIHandler::kModeSelection;
    ASSERT_TRUE(engine->LoadSceneNow("GameUI"));
    StepFrames(1);
    ModeSelectionHandler::Instance()->CancelInvoke(&ModeSelectionHandler::LoadTrainSelection);
    Step(1.2f);
    CheckShown(size + " page 3");
    for (const char* name : {"StartUp", "TitlePage", "TrainSelectionPage", "LevelSelectionPage"}) {
      Open(name);
      Step(1.0f);
      CheckShown(size + " " + name);
    }
    GlobalVariables::sSceneToBeLoaded = "";
    Open("LoadingPage");
    Step(2.5f);
    CheckShown(size + " LoadingPage");
    // Loading a level: its picture, number, name and the tip beside them (looked at before it loads).
    GlobalVariables::sSceneToBeLoaded = "Level12";
    Open("LoadingPage");
    Step(1.0f);
    CheckShown(size + " LoadingPage for a level");
    GlobalVariables::sSceneToBeLoaded = "";
  }

  static inline std::unique_ptr<app::FontMetrics> metrics;
};

TEST_F(MenuLayoutTest, EveryScreenFitsAFourByThreeScreen) {
  Screen::SetSize(1024, 768);
  CheckEveryScreen("1024x768");
}

TEST_F(MenuLayoutTest, EveryScreenFitsTheReferenceScreen) {
  Screen::SetSize(1280, 720);
  CheckEveryScreen("1280x720");
}

TEST_F(MenuLayoutTest, EveryScreenFitsATwentyByNineScreen) {
  Screen::SetSize(2400, 1080);
  CheckEveryScreen("2400x1080");
}

}  // namespace
}  // namespace rx::test
