// The screens of a real level scene (the in-level UI as the level builder makes it) at several window
// shapes: what a hidden panel shows, and how its controls are reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "level/GamePlayManager.h"
#include "level/GameStatics.h"
#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList2D.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiLayout.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelUi.h"
#include "scenes/GameClips.h"
#include "scenes/SoundControllerTemplate.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "tests/level/LevelScreensScene.h"
#include "tests/support/EngineFixture.h"
#include "train/CatchTrainHandler.h"
#include "train/TrainCollisionHandler.h"

namespace rx::test {
namespace {

// Level 1's screens without its world, which the tests build once per button.
constexpr const char* kScreensScene = "Level1Screens";

void BuildLevelScreens(Scene&) { BuildLevelOneScreens(); }

struct WindowSize {
  int w, h;
};
constexpr WindowSize kSizes[] = {{1280, 720}, {720, 1280}, {2560, 1080}, {1024, 768}};

class LevelScreensTest : public EngineFixture {
 public:
  // The screens' setups step the level through the fixture.
  using EngineFixture::Step;

 protected:
  LevelScreensTest() {
    ResetGameStatics();
    GlobalVariables::isSinglePlayerMode = true;
    RegisterGameContent();
    RegisterLevelScenes();
    if (SceneRegistry::IndexOf(kScreensScene) < 0) SceneRegistry::Register(kScreensScene, BuildLevelScreens);
  }
  ~LevelScreensTest() override {
    Screen::SetSize(1280, 720);
    Time::SetTimeScale(1.0f);
  }

  // `scene` in a fresh engine with a new player's saved progress, after its first frames.
  void LoadLevel(WindowSize size, const std::string& scene = "Level1") {
    engine.reset();
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    engine = std::make_unique<Engine>();
    Screen::SetSize(size.w, size.h);
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    StepFrames(2);
  }

  // One frame; `feed` puts in this frame's keys.
  void Frame(const std::function<void()>& feed = {}) {
    Input::NewFrame();
    if (feed) feed();
    engine->Tick(kFrame);
  }
  void Tap(Key key) {
    Frame([key] { Input::FeedKey(key, true); });
    Frame([key] { Input::FeedKey(key, false); });
  }

  // The buttons a finger could press now: shown, and nothing else at their centre.
  static std::vector<GameObject*> PressableButtons() {
    EventSystem& events = EventSystem::Current();
    std::vector<UiNode> nodes;
    events.CollectShown(nodes);
    std::vector<GameObject*> out;
    for (const UiNode& n : nodes) {
      if (!n.object->GetComponent<Button>()) continue;
      const Vec2 centre = n.frame.toScreen.Apply(n.frame.rect.center());
      if (EventSystem::PressTargetOf(events.Raycast(centre)) == n.object) out.push_back(n.object);
    }
    return out;
  }

  // A key bound straight to the control `name`, if any.
  static std::optional<Key> KeyFor(const std::string& name) {
    for (const ControlBinding& b : EventSystem::Current().bindings().table()) {
      if (b.source == ControlBinding::Source::Key && b.control == name && b.action == ControlAction::Press) return b.key;
    }
    return std::nullopt;
  }

  // Puts the keyboard focus on `button` with the arrow keys alone (each button reached so far is a
  // place to try every arrow from); false when the arrows never reach it.
  bool FocusByArrows(GameObject* button) {
    UiFocus& focus = EventSystem::Current().focus();
    const Key arrows[] = {Key::Up, Key::Down, Key::Left, Key::Right};
    Tap(Key::Down);  // the first arrow shows the focus
    std::vector<GameObject*> seen;
    std::deque<GameObject*> open;
    if (GameObject* first = focus.focused()) {
      seen.push_back(first);
      open.push_back(first);
    }
    while (!open.empty()) {
      GameObject* from = open.front();
      open.pop_front();
      if (from == button) return focus.SetFocus(button);
      for (Key k : arrows) {
        if (!focus.SetFocus(from)) return false;
        Tap(k);
        GameObject* to = focus.focused();
        if (to && std::find(seen.begin(), seen.end(), to) == seen.end()) {
          seen.push_back(to);
          open.push_back(to);
        }
      }
    }
    return false;
  }

  // The UI drawn now that covers part of the window.
  static std::vector<std::string> DrawnOnScreen() {
    DrawList2D list;
    BuildUiDrawList(list);
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    std::vector<std::string> drawn;
    for (const DrawCmd2D& c : list.cmds) {
      const bool inside = c.pos.x < screen.x && c.pos.y < screen.y && c.pos.x + c.size.x > 0 && c.pos.y + c.size.y > 0;
      if (inside) drawn.push_back(c.kind == DrawCmd2D::Kind::Text ? "text \"" + c.text + "\"" : "a rect");
    }
    return drawn;
  }
};

// While the opening camera sweep runs nothing of the in-level UI shows: the driving screen, the door
// buttons, the pop-ups and the tutorial-complete panel wait hidden whatever the window's shape.
TEST_F(LevelScreensTest, HiddenPanelsStayHiddenAtEveryWindowShape) {
  for (WindowSize size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
    ASSERT_NO_FATAL_FAILURE(LoadLevel(size));
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
    EXPECT_EQ(DrawnOnScreen(), std::vector<std::string>{});
  }
}

// Every button that shows on a level screen can be pressed with keys alone: the driving controls,
// the door buttons and the tutorial's buttons through keys of their own, every other one by moving
// the focus onto it with the arrows and pressing Return.
TEST_F(LevelScreensTest, EveryShownButtonOfEveryLevelScreenCanBePressedByKeysAlone) {
  using Setup = std::function<void(LevelScreensTest&, GamePlayManager&)>;
  // Boarded at the start station and driving (the doors closed 1 s ago).
  auto driving = [](LevelScreensTest& t, GamePlayManager& level) {
    level.DoorAfterInitialCameraPos();
    level.OnButtonClick("DoorClose");
    t.Step(1.1f);
  };
  auto result = [driving](LevelScreensTest& t, GamePlayManager& level) {
    driving(t, level);
    level.OnLevelCompleted();
    t.Step(1.5f);
  };
  auto crashed = [driving](LevelScreensTest& t, GamePlayManager& level) {
    driving(t, level);
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    level.OnLevelFailed();
    t.Step(1.0f);
  };
  struct Screen {
    const char* name;
    bool tutorial;  // a first run, with the tutorial
    Setup setup;
    std::vector<const char*> buttons;  // what must be among the buttons found
  };
  const std::vector<Screen> screens{
      {"start station", false, [](LevelScreensTest&, GamePlayManager& level) { level.DoorAfterInitialCameraPos(); },
       {"DoorOpen"}},
      {"doors open", false,
       [](LevelScreensTest& t, GamePlayManager& level) {
         level.DoorAfterInitialCameraPos();
         level.OnButtonClick("DoorOpen");
         t.Step(3.2f);
       },
       {"DoorClose"}},
      {"driving", false, driving, {"Halt", "Reverse", "Horn", "Light", "PauseButton", "CameraButton"}},
      {"tutorial step", true,
       [driving](LevelScreensTest& t, GamePlayManager& level) {
         driving(t, level);
         level.ChangeInstructionState(e_INSTRUCTION_STATE::TimeForLevels);
       },
       {"InsOkButton"}},
      {"volume message", false,
       [driving](LevelScreensTest& t, GamePlayManager& level) {
         driving(t, level);
         level.SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE::Signals);
         t.Step(0.3f);
       },
       {"InsOkButton"}},
      {"tutorial complete", true,
       [driving](LevelScreensTest& t, GamePlayManager& level) {
         driving(t, level);
         level.ChangeInstructionState(e_INSTRUCTION_STATE::Horn);
         level.OnButtonClick("InsOkButton");
         t.Step(1.0f);
       },
       {"tutorialContinue"}},
      {"pause", false,
       [driving](LevelScreensTest& t, GamePlayManager& level) {
         driving(t, level);
         level.OnButtonClick("PauseButton");
         t.Step(1.2f);
       },
       {"Resume", "Home", "Retry", "Sound"}},
      {"exit", false,
       [driving](LevelScreensTest& t, GamePlayManager& level) {
         driving(t, level);
         level.EnableExitPopUp();
         t.Step(1.2f);
       },
       {"ExitStay", "ExitLeave"}},
      {"crash", false, crashed, {"CrashContinue", "ReverseBtn", "CloseCrash"}},
      {"failure", false,
       [crashed](LevelScreensTest& t, GamePlayManager& level) {
         crashed(t, level);
         level.OnButtonClick("CloseCrash");
         t.Step(1.5f);
       },
       {"Home", "Retry"}},
      {"result", false, result, {"Home", "Retry", "NextLevel", "RateUs", "ShareResult"}},
      {"rate", false,
       [result](LevelScreensTest& t, GamePlayManager& level) {
         result(t, level);
         level.OnShowRatePopUp();
         t.Step(1.0f);
       },
       {"Rate", "Later", "Cancel"}},
      {"share", false,
       [result](LevelScreensTest& t, GamePlayManager& level) {
         result(t, level);
         level.OnSharePopUp();
         t.Step(1.0f);
       },
       {"Share", "Cancel", "TrivoBackButton"}},
  };
  auto open = [this](const Screen& screen) {
    LoadLevel({1280, 720}, kScreensScene);
    PlayerPrefs::SetInt(std::string(ProgressKeys::kKivraTutorialDone), screen.tutorial ? 0 : 1);
    GamePlayManager* level = GamePlayManager::Instance();
    ASSERT_NE(level, nullptr);
    screen.setup(*this, *level);
    StepFrames(1);
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    ASSERT_NO_FATAL_FAILURE(open(screen));
    std::vector<std::string> names;
    for (GameObject* b : PressableButtons()) names.push_back(b->name);
    for (const char* wanted : screen.buttons) {
      EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted << " is not on the screen";
    }
    // Each button in a fresh copy of the screen: its press changes the screen.
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      ASSERT_NO_FATAL_FAILURE(open(screen));
      GameObject* button = nullptr;
      for (GameObject* b : PressableButtons()) {
        if (b->name == name) button = b;
      }
      ASSERT_NE(button, nullptr);
      int clicks = 0;
      button->GetComponent<Button>()->onClick.AddListener([&clicks](const std::string&) { ++clicks; });
      if (std::optional<Key> key = KeyFor(name)) {
        Tap(*key);
      } else {
        ASSERT_TRUE(FocusByArrows(button)) << "the arrows never reach it";
        Tap(Key::Return);
      }
      EXPECT_EQ(clicks, 1);
    }
  }
}

}  // namespace
}  // namespace rx::test
