// The in-level screens of a real level scene laid out on a 4:3, a 16:9 and a 20:9 screen: every
// label fits its rect (measured with the fonts the game draws with); on the driving and station
// screens every item of every canvas lies on the screen, clear of the others and of the band around
// the horizon, the floating message's whole rise stays on the screen and off the items; the
// tutorial's panel holds every message without covering what the step points at; and a pop-up
// hides the driving screen behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FontMetrics.h"
#include "frontend/ButtonAnims.h"
#include "level/GamePlayManager.h"
#include "level/GameStatics.h"
#include "level/InstructionHandler.h"
#include "level/LightsCue.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "scenes/EndlessScene.h"
#include "scenes/GameContent.h"
#include "scenes/RaceScene.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelUi.h"
#include "scenes/TutorialUi.h"
#include "state/EnumNames.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

struct Box {
  Vec2 min{1e9f}, max{-1e9f};
  bool empty() const { return min.x > max.x; }
  void Add(const Box& o) {
    min = glm::min(min, o.min);
    max = glm::max(max, o.max);
  }
  bool Inside(const Box& o) const {
    return min.x >= o.min.x - 0.5f && min.y >= o.min.y - 0.5f && max.x <= o.max.x + 0.5f && max.y <= o.max.y + 0.5f;
  }
  bool Overlaps(const Box& o) const {
    return min.x < o.max.x - 0.5f && o.min.x < max.x - 0.5f && min.y < o.max.y - 0.5f && o.min.y < max.y - 0.5f;
  }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
}

Box Of(const UiFrame& f, const UiRect& r) {
  const Vec2 a = f.toScreen.Apply(r.min), b = f.toScreen.Apply(r.max());
  return {glm::min(a, b), glm::max(a, b)};
}

Box BoxOf(const GameObject* go) {
  UiFrame f;
  if (!UiLayout::FrameOf(go, f)) return {};
  return Of(f, f.rect);
}

Box ScreenBox() { return {{0, 0}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}}; }

Box ClearBand() {
  const Vec2 s = ScreenBox().max;
  return {s * kClearBandMin, s * kClearBandMax};
}

// Something drawn: an enabled image with colour, or an enabled text with letters.
bool Draws(const GameObject* go) {
  if (const Text* t = go->GetComponent<Text>(); t && t->enabled() && !t->text.empty() && t->color.a > 0.0f) return true;
  if (const Image* i = go->GetComponent<Image>(); i && i->enabled() && i->color.a > 0.0f) return true;
  return false;
}

bool Shown(const GameObject* go) { return UiLayout::IsShown(go); }

// What `go` and everything shown under it draws, as one box.
Box DrawnBox(const GameObject* go) {
  Box b;
  if (!Shown(go)) return b;
  if (Draws(go)) b.Add(BoxOf(go));
  for (int i = 0; i < go->transform()->childCount(); ++i) b.Add(DrawnBox(go->transform()->GetChild(i)->gameObject()));
  return b;
}

struct Item {
  std::string name;
  Box box;
};

// The items of a canvas: each control (button, slider) and each panel or label with all it holds;
// groups that draw nothing themselves (nested canvases, layout elements) are looked into.
void CollectItems(const GameObject* go, std::vector<Item>& out) {
  if (!Shown(go)) return;
  const bool item = Draws(go) || go->GetComponent<Button>() || go->GetComponent<Slider>();
  if (item) {
    const Box b = DrawnBox(go);
    if (!b.empty()) out.push_back({go->name, b});
    return;
  }
  for (int i = 0; i < go->transform()->childCount(); ++i) CollectItems(go->transform()->GetChild(i)->gameObject(), out);
}

Button* ButtonAbove(GameObject* go) {
  for (Transform* t = go->transform(); t; t = t->parent()) {
    if (Button* b = t->gameObject()->GetComponent<Button>()) return b;
  }
  return nullptr;
}

// A pop-up or the tutorial: drawn over the driving screen, which they hold back meanwhile.
bool Modal(const GameObject* root) {
  return root->GetComponent<ButtonAnims>() != nullptr || root->name == "TutorialCanvas";
}

std::vector<GameObject*> RootCanvases() {
  std::vector<GameObject*> out;
  for (Canvas* c : FindObjectsOfType<Canvas>(true)) {
    GameObject* go = c->gameObject();
    if (UiLayout::RootCanvasOf(go) == c) out.push_back(go);
  }
  return out;
}

// The items of every shown canvas of the driving screen (every canvas but the pop-ups and the
// tutorial's), the floating message left out (it has its own check).
std::vector<Item> DrivingItems() {
  std::vector<Item> items;
  for (GameObject* root : RootCanvases()) {
    if (Modal(root) || !Shown(root)) continue;
    for (int i = 0; i < root->transform()->childCount(); ++i) CollectItems(root->transform()->GetChild(i)->gameObject(), items);
  }
  items.erase(std::remove_if(items.begin(), items.end(), [](const Item& i) { return i.name == "WarningText"; }), items.end());
  return items;
}

struct WindowSize {
  int w, h;
};
#ifdef RX_SHAPE_SAMPLE
constexpr WindowSize kSizes[] = {{2400, 1080}};
#else
constexpr WindowSize kSizes[] = {{1024, 768}, {1280, 720}, {2400, 1080}};
#endif

class LevelLayoutTest : public EngineFixture {
 public:
  // The pop-ups' setups step the level through the fixture.
  using EngineFixture::Step;

 protected:
  static void SetUpTestSuite() {
    std::string error;
    metrics = app::FontMetrics::Open(error);
    ASSERT_NE(metrics, nullptr) << error;
  }
  static void TearDownTestSuite() { metrics.reset(); }

  LevelLayoutTest() {
    ResetGameStatics();
    GlobalVariables::isSinglePlayerMode = true;
    RegisterGameContent();
    RegisterLevelScenes();
    RegisterEndlessScene();
    RegisterRaceScene();
  }
  ~LevelLayoutTest() override {
    Screen::SetSize(1280, 720);
    Time::SetTimeScale(1.0f);
  }

  enum class Stage { AtTheDoors, Boarded, Driving };

  // Level 1 in a fresh engine at `size`: at its start station with the open-doors button, boarded
  // with the close-doors button, or driving for a second. `tutorial`: a new player, whose first run
  // teaches the controls.
  GamePlayManager* Open(WindowSize size, bool tutorial, Stage stage = Stage::Driving, const std::string& scene = "Level1") {
    engine.reset();
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    engine = std::make_unique<Engine>();
    Screen::SetSize(size.w, size.h);
    PlayerPrefs::SetInt(std::string(ProgressKeys::kKivraTutorialDone), tutorial ? 0 : 1);
    EXPECT_TRUE(engine->LoadSceneNow(scene));
    StepFrames(2);
    GamePlayManager* level = GamePlayManager::Instance();
    if (!level) return nullptr;
    level->DoorAfterInitialCameraPos();
    StepFrames(1);
    if (stage == Stage::AtTheDoors) return level;
    level->OnButtonClick("DoorOpen");
    Step(3.5f);
    if (stage == Stage::Boarded) return level;
    level->OnButtonClick("DoorClose");
    Step(1.1f);
    return level;
  }

  // Every label shown fits its rect and the screen.
  static void CheckLabels(const std::string& where) {
    std::vector<UiNode> nodes;
    EventSystem::Current().CollectShown(nodes);
    for (const UiNode& n : nodes) {
      const Text* text = n.object->GetComponent<Text>();
      if (!text || !text->enabled() || text->text.empty() || text->color.a <= 0.0f) continue;
      CheckFits(where, *text, text->text);
    }
  }

  static void CheckFits(const std::string& where, const Text& text, const std::string& letters) {
    UiFrame f;
    ASSERT_TRUE(UiLayout::FrameOf(text.gameObject(), f));
    const Box b = Of(f, f.rect);
    const Vec2 size = b.max - b.min;
    const float pixels = static_cast<float>(text.fontSize) * glm::length(f.toScreen.y);
    const app::FontMetrics::Block block = metrics->Layout(letters, pixels, text.bold, text.wrap, size.x);
    const std::string what = where + ": \"" + letters + "\" (" + text.gameObject()->name + ")";
    EXPECT_LE(block.width, size.x + 0.5f) << what << " is too wide";
    EXPECT_LE(block.height, size.y + 0.5f) << what << " is too tall";
    EXPECT_FALSE(block.brokenWord) << what << " breaks a word";
    // A caption on a control keeps to the lines it was written in.
    if (ButtonAbove(text.gameObject())) {
      EXPECT_EQ(block.lines, 1 + std::count(letters.begin(), letters.end(), '\n')) << what << " wraps on its control";
    }
    EXPECT_TRUE(b.Inside(ScreenBox())) << what << " leaves the screen";
  }

  // The driving screen as shown now: items on the screen, apart and out of the band, the slot for
  // the driving aids free, and the floating message's rise clear of everything.
  static void CheckDrivingScreen(const std::string& where) {
    const std::vector<Item> items = DrivingItems();
    ASSERT_FALSE(items.empty()) << where;
    const Box band = ClearBand();
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_TRUE(items[i].box.Inside(ScreenBox())) << where << ": " << items[i].name << " " << items[i].box << " leaves the screen";
      EXPECT_FALSE(items[i].box.Overlaps(band)) << where << ": " << items[i].name << " " << items[i].box << " is in the band " << band;
      for (size_t j = i + 1; j < items.size(); ++j) {
        EXPECT_FALSE(items[i].box.Overlaps(items[j].box))
            << where << ": " << items[i].name << " " << items[i].box << " overlaps " << items[j].name << " " << items[j].box;
      }
    }

    // The read-out slot under the speed panel: on the screen, and nothing but what lies in it there.
    GameObject* hud = GameObject::Find("HUD-Display");
    ASSERT_NE(hud, nullptr);
    UiFrame screen = UiLayout::CanvasFrame(*hud->GetComponent<Canvas>());
    const Vec2 corner = screen.rect.max() + kReadOutSlotAt;
    const Box slot = Of(screen, UiRect{corner - kReadOutSlotSize, kReadOutSlotSize});
    EXPECT_TRUE(slot.Inside(ScreenBox())) << where << ": the read-out slot leaves the screen";
    EXPECT_FALSE(slot.Overlaps(band)) << where << ": the read-out slot is in the band";
    for (const Item& item : items) {
      if (item.box.Inside(slot)) continue;
      EXPECT_FALSE(item.box.Overlaps(slot)) << where << ": " << item.name << " " << item.box << " takes the read-out slot";
    }

    // The floating message, from its anchor to the top of its rise, with each of its texts.
    GameObject* message = GameObject::Find("WarningText");
    ASSERT_NE(message, nullptr);
    UiFrame f;
    ASSERT_TRUE(UiLayout::FrameOf(message, f));
    Box path = Of(f, f.rect);
    path.Add(Of(f, UiRect{f.rect.min + Vec2(0.0f, 400.0f), f.rect.size}));
    EXPECT_TRUE(path.Inside(ScreenBox())) << where << ": the floating message's rise " << path << " leaves the screen";
    for (const Item& item : items) {
      if (item.name == "CrashResetAlert") continue;
      EXPECT_FALSE(path.Overlaps(item.box)) << where << ": the floating message's rise " << path << " crosses " << item.name
                                            << " " << item.box;
    }
    const Text* text = message->GetComponent<Text>();
    for (const char* words : {"Station Reached", "+500 Coins", "Go Ahead for Next Station", "250XP", "- 100XP",
                              "Signal broke.", "Signal broke -100xp", LightsCue::kHint}) {
      CheckFits(where, *text, words);
    }
    // The speed read-outs at their widest: three digits (the fastest train runs at 250).
    for (const char* name : {"SpeedText", "MaxSpeedText"}) {
      GameObject* readOut = GameObject::Find(name);
      ASSERT_NE(readOut, nullptr) << name;
      CheckFits(where, *readOut->GetComponent<Text>(), "250");
    }
  }

  static inline std::unique_ptr<app::FontMetrics> metrics;
};

TEST_F(LevelLayoutTest, DrivingAndStationScreensKeepTheirItemsApartAndTheBandClear) {
  for (WindowSize size : kSizes) {
    const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h);
    ASSERT_NE(Open(size, false, Stage::AtTheDoors), nullptr);
    ASSERT_TRUE(Shown(GameObject::Find("DoorOpen")));
    CheckLabels(where + " at the doors");
    ASSERT_NE(Open(size, false, Stage::Boarded), nullptr);
    ASSERT_TRUE(Shown(GameObject::Find("DoorClose")));
    CheckLabels(where + " boarded");
    CheckDrivingScreen(where + " boarded");

    ASSERT_NE(Open(size, false), nullptr);
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    ASSERT_TRUE(Shown(GameObject::Find("GamePlayUICanvas")));
    CheckLabels(where + " driving");
    CheckDrivingScreen(where + " driving");

    // The endless mode's screen, built by the same hands without a route bar.
    ASSERT_NE(Open(size, false, Stage::Driving, kEndlessSceneName), nullptr);
    ASSERT_TRUE(Shown(GameObject::Find("GamePlayUICanvas")));
    CheckLabels(where + " endless");
    CheckDrivingScreen(where + " endless");
  }
}

// Each message of the tutorial fits its panel, which lies on the screen, clear of the control the
// step points at and of every item of the driving screen.
TEST_F(LevelLayoutTest, TutorialMessagesFitTheirPanelAndLeaveTheTaughtControlInSight) {
  using Ins = e_INSTRUCTION_STATE;
  struct Step {
    Ins step, sub;
    const char* control;  // null: a message without the hand
  };
  const std::vector<Step> steps{
      {Ins::CameraButton, Ins::CameraFreeHandMode, "CameraButton"},
      {Ins::CameraButton, Ins::CameraDriverMode, "CameraButton"},
      {Ins::TimeForLevels, Ins::CameraFreeHandMode, "TimerText"},
      {Ins::SpeedLimit, Ins::CameraFreeHandMode, "LimitSign"},
      {Ins::Speed, Ins::CameraFreeHandMode, "SpeedText"},
      {Ins::XpPoints, Ins::CameraFreeHandMode, "XPGained"},
      {Ins::Accelration, Ins::CameraFreeHandMode, "Accelerometer"},
      {Ins::Break, Ins::CameraFreeHandMode, "Halt"},
      {Ins::Horn, Ins::CameraFreeHandMode, "Horn"},
      {Ins::Reverse, Ins::CameraFreeHandMode, "Reverse"},
      {Ins::ChangeDirection, Ins::ChangeDirection_Left, "DirectionChangeSlider"},
      {Ins::ChangeDirection, Ins::ChangeDirection_Right, "DirectionChangeSlider"},
      {Ins::Signals, Ins::CameraFreeHandMode, nullptr},
  };
  for (WindowSize size : kSizes) {
    GamePlayManager* level = Open(size, true);
    ASSERT_NE(level, nullptr);
    const std::vector<Item> items = DrivingItems();
    for (bool passedVolume : {false, true}) {
      GlobalVariables::mInsTrigger = passedVolume ? e_INSTRUCTION_TRIGGER::SpeedTrigger : e_INSTRUCTION_TRIGGER::NoTrigger;
      for (const Step& s : steps) {
        const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h) + " " + ToString(s.step) + "/" +
                                  ToString(s.sub);
        GlobalVariables::mInsSubState = s.sub;
        level->ChangeInstructionState(s.step);
        StepFrames(1);
        CheckLabels(where);
        const Box panel = BoxOf(GameObject::Find("InsBG"));
        EXPECT_TRUE(panel.Inside(ScreenBox())) << where << ": the panel leaves the screen";
        for (const Item& item : items) {
          EXPECT_FALSE(panel.Overlaps(item.box)) << where << ": the panel " << panel << " covers " << item.name << " " << item.box;
        }
        if (s.control) {
          const Box control = BoxOf(GameObject::Find(s.control));
          EXPECT_FALSE(panel.Overlaps(control)) << where << ": the panel covers " << s.control;
        }
      }
    }
  }
}

// Over a pop-up nothing of the driving screen shows, and every label of the pop-up fits.
TEST_F(LevelLayoutTest, PopUpsHideTheDrivingScreenAndTheirLabelsFit) {
  using Setup = std::function<void(LevelLayoutTest&, GamePlayManager&)>;
  auto crash = [](LevelLayoutTest& t, GamePlayManager& level) {
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    level.OnLevelFailed();
    t.Step(1.0f);
  };
  auto result = [](LevelLayoutTest& t, GamePlayManager& level) {
    level.OnLevelCompleted();
    t.Step(1.5f);
  };
  struct PopUp {
    const char* name;
    Setup setup;
  };
  const std::vector<PopUp> popUps{
      {"PausePopUp", [](LevelLayoutTest& t, GamePlayManager& level) {
         level.OnButtonClick("PauseButton");
         t.Step(1.2f);
       }},
      {"ExitCanvas", [](LevelLayoutTest& t, GamePlayManager& level) {
         level.EnableExitPopUp();
         t.Step(1.2f);
       }},
      {"LevelCrashed", crash},
      {"LevelFailed", [crash](LevelLayoutTest& t, GamePlayManager& level) {
         crash(t, level);
         level.OnButtonClick("CloseCrash");
         t.Step(2.5f);
       }},
      {"LevelComplete", result},
      {"RateCanvas", [result](LevelLayoutTest& t, GamePlayManager& level) {
         result(t, level);
         level.OnShowRatePopUp();
         t.Step(1.0f);
       }},
      {"ShareCanvas", [result](LevelLayoutTest& t, GamePlayManager& level) {
         result(t, level);
         level.OnSharePopUp();
         t.Step(1.0f);
       }},
  };
  // A race's result pop-ups, which the race dresses as its own.
  auto raceResult = [this](WindowSize size, bool won) {
    engine.reset();
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    engine = std::make_unique<Engine>();
    Screen::SetSize(size.w, size.h);
    ASSERT_TRUE(engine->LoadSceneNow(kRaceSceneName));
    StepFrames(2);
    GamePlayManager* level = GamePlayManager::Instance();
    ASSERT_NE(level, nullptr);
    if (won) {
      level->OnLevelCompleted();
    } else {
      GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
      level->OnLevelFailed();
    }
    Step(2.5f);
    GameObject* popUp = GameObject::Find(won ? "LevelComplete" : "LevelFailed");
    ASSERT_TRUE(popUp && Shown(popUp));
    const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h) + " race " + (won ? "won" : "lost");
    EXPECT_TRUE(BoxOf(popUp->transform()->Find("Panel")->gameObject()).Inside(ScreenBox())) << where;
    // Every button of the pop-up inside its panel.
    const Box panel = BoxOf(popUp->transform()->Find("Panel")->gameObject());
    std::vector<UiNode> nodes;
    EventSystem::Current().CollectShown(nodes);
    for (const UiNode& n : nodes) {
      if (n.object->GetComponent<Button>() && UiLayout::RootCanvasOf(n.object)->gameObject() == popUp) {
        EXPECT_TRUE(BoxOf(n.object).Inside(panel)) << where << ": " << n.object->name << " leaves the panel";
      }
    }
    CheckLabels(where);
  };
  for (WindowSize size : kSizes) {
    raceResult(size, true);
    raceResult(size, false);
    for (const PopUp& p : popUps) {
      const std::string where = std::to_string(size.w) + "x" + std::to_string(size.h) + " " + p.name;
      GamePlayManager* level = Open(size, false);
      ASSERT_NE(level, nullptr);
      p.setup(*this, *level);
      StepFrames(1);
      GameObject* popUp = GameObject::Find(p.name);
      ASSERT_NE(popUp, nullptr);
      ASSERT_TRUE(Shown(popUp)) << where;
      EXPECT_EQ(DrivingItems().size(), 0u) << where << ": the driving screen shows behind the pop-up, e.g. "
                                            << (DrivingItems().empty() ? "" : DrivingItems().front().name);
      EXPECT_TRUE(BoxOf(popUp->transform()->Find("Panel")->gameObject()).Inside(ScreenBox())) << where;
      CheckLabels(where);
    }
  }
}

}  // namespace
}  // namespace rx::test
