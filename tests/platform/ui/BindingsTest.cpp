#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Slider.h"
#include "scenes/GameControls.h"
#include "tests/platform/ui/UiFixture.h"

namespace rx {
namespace {

using test::UiFixture;

// Puts its slider back to 0 when the finger lets go, as the steering slider does.
class SpringBack : public Behaviour {
 public:
  void OnPointerUp(const PointerEventData&) override { GetComponent<Slider>()->SetValue(0.0f); }
};

class BindingsTest : public UiFixture {
 protected:
  // The driving screen, with the names the game's binding table uses.
  BindingsTest() {
    RegisterGameControls();
    hud = MakeCanvas("GamePlayUICanvas");
    accel = MakeSlider(hud, "Accelerometer", UiPlace::At(UiAnchor::BottomRight, {-60, 60}, {80, 400}),
                       SliderDirection::BottomToTop, 0.0f, 1.0f, 0.0f);
    steer = MakeSlider(hud, "DirectionChangeSlider", UiPlace::At(UiAnchor::Bottom, {0, 40}, {400, 60}),
                       SliderDirection::LeftToRight, -1.0f, 1.0f, 0.0f);
    steer->gameObject()->AddComponent<SpringBack>();
    float x = 60;
    for (const char* name : {"Halt", "Horn", "CameraButton", "Light", "Reverse", "PauseButton"}) {
      Button* b = MakeButton(hud, name, UiPlace::At(UiAnchor::TopLeft, {x, -60}, {100, 100}));
      b->onClick = [this](const std::string& n) { clicked.push_back(n); };
      Log(b);
      x += 120;
    }
  }
  Button* ButtonNamed(const std::string& name) { return GameObject::Find(name)->GetComponent<Button>(); }

  Canvas* hud = nullptr;
  Slider* accel = nullptr;
  Slider* steer = nullptr;
  std::vector<std::string> clicked;
};

TEST_F(BindingsTest, KeysAndPadButtonsPressTheirControlWhileHeld) {
  struct Case {
    const char* control;
    std::function<void(bool)> feed;
  };
  const Case cases[] = {
      {"Halt", [](bool d) { Input::FeedKey(Key::Space, d); }},
      {"Horn", [](bool d) { Input::FeedKey(Key::H, d); }},
      {"CameraButton", [](bool d) { Input::FeedKey(Key::C, d); }},
      {"Light", [](bool d) { Input::FeedKey(Key::L, d); }},
      {"Reverse", [](bool d) { Input::FeedKey(Key::R, d); }},
      {"PauseButton", [](bool d) { Input::FeedKey(Key::P, d); }},
      {"Halt", [](bool d) { Input::FeedPadButton(PadButton::A, d); }},
      {"PauseButton", [](bool d) { Input::FeedPadButton(PadButton::Start, d); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    log.clear();
    clicked.clear();
    const std::string n = c.control;
    Frame([&] { c.feed(true); });
    Frames(3);
    EXPECT_TRUE(ButtonNamed(n)->isPressed());
    EXPECT_EQ(log, std::vector<std::string>{n + ":Down"});
    EXPECT_EQ(Input::touchCount(), 0);  // the game sees no touch, only the control's events
    Frame([&] { c.feed(false); });
    EXPECT_FALSE(ButtonNamed(n)->isPressed());
    EXPECT_EQ(log, (std::vector<std::string>{n + ":Down", n + ":Up", n + ":Click"}));
    EXPECT_EQ(clicked, std::vector<std::string>{n});
  }
}

TEST_F(BindingsTest, HeldKeysMoveSlidersAndReleasingLetsTheSteeringSpringBack) {
  std::vector<float> steerValues;
  steer->onValueChanged.AddListener([&](float v) { steerValues.push_back(v); });
  // The accelerator crosses its range in a second of holding.
  KeyEvent(Key::W, true);
  Frames(29);
  EXPECT_NEAR(accel->value(), 0.5f, 1e-3f);
  KeyEvent(Key::W, false);
  EXPECT_NEAR(accel->value(), 0.5f, 1e-3f);  // a released accelerator stays where it was left
  Frame([] { Input::FeedPadAxes({0, 0}, 0.0f, 0.9f); });  // the right trigger past half travel
  Frames(5);
  Frame([] { Input::FeedPadAxes({0, 0}, 0.0f, 0.0f); });
  EXPECT_NEAR(accel->value(), 0.6f, 1e-3f);

  // The steering slider moves while A is held and springs back when it is let go.
  KeyEvent(Key::A, true);
  Frames(5);
  EXPECT_NEAR(steer->value(), -0.4f, 1e-3f);
  KeyEvent(Key::A, false);
  EXPECT_FLOAT_EQ(steer->value(), 0.0f);
  ASSERT_GE(steerValues.size(), 2u);
  EXPECT_NEAR(steerValues[steerValues.size() - 2], -0.4f, 1e-3f);

  // A slider that is not interactable ignores its keys.
  accel->interactable = false;
  KeyEvent(Key::S, true);
  Frames(5);
  KeyEvent(Key::S, false);
  EXPECT_NEAR(accel->value(), 0.6f, 1e-3f);
}

TEST_F(BindingsTest, AHeldKeyStepsAWholeNumberSlider) {
  Slider* gears = MakeSlider(hud, "Gears", UiPlace::Centered({400, 60}), SliderDirection::LeftToRight, 0.0f, 4.0f, 0.0f, true);
  EventSystem::Current().bindings().SetTable({ControlBinding::OnKey(Key::D, "Gears", ControlAction::Increase)});
  KeyEvent(Key::D, true);
  Frames(29);  // half a second at a whole range a second: 2 steps
  EXPECT_FLOAT_EQ(gears->value(), 2.0f);
  Frames(60);
  EXPECT_FLOAT_EQ(gears->value(), 4.0f);
}

TEST_F(BindingsTest, ANewEventSystemStartsWithTheRegisteredTable) {
  EXPECT_EQ(EventSystem::Current().bindings().table().size(), GameControlTable().size());
  ControlBindings::SetDefaultTable({ControlBinding::OnKey(Key::G, "Horn", ControlAction::Press)});
  NewEngine();
  Canvas* canvas = MakeCanvas("Controls");
  Log(MakeButton(canvas, "Horn", UiPlace::Centered({100, 100})));
  KeyEvent(Key::H, true);
  KeyEvent(Key::H, false);
  KeyEvent(Key::G, true);
  KeyEvent(Key::G, false);
  ControlBindings::SetDefaultTable(GameControlTable());  // as the program registered it, for the next tests
  EXPECT_EQ(log, (std::vector<std::string>{"Horn:Down", "Horn:Up", "Horn:Click"}));
}

TEST_F(BindingsTest, HiddenOrMissingControlsAreIgnoredAndFocusLossLetsGo) {
  // Hidden: nothing happens, and a key held while its control appears acts only once pressed again.
  hud->SetEnabled(false);
  KeyEvent(Key::Space, true);
  hud->SetEnabled(true);
  Frames(2);
  KeyEvent(Key::Space, false);
  EXPECT_TRUE(log.empty());
  // Missing: the level has no horn.
  engine->DestroyImmediate(GameObject::Find("Horn"));
  KeyEvent(Key::H, true);
  KeyEvent(Key::H, false);
  EXPECT_TRUE(log.empty());

  // Focus lost while the brake is held: it lets go, without a click.
  KeyEvent(Key::Space, true);
  Input::Reset();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Halt:Down", "Halt:Up"}));
  EXPECT_TRUE(clicked.empty());

  // The back key calls what the game bound to it.
  int backs = 0;
  EventSystem::Current().bindings().SetCallback("Back", [&] { ++backs; });
  KeyEvent(Key::Escape, true);
  KeyEvent(Key::Escape, false);
  Frame([] { Input::FeedPadButton(PadButton::B, true); });
  EXPECT_EQ(backs, 2);
}

// A pop-up's backdrop over the driving screen: as a finger could not reach the controls under it,
// their keys do nothing (and so leave the arrows to the focus); once it goes, the keys work again.
TEST_F(BindingsTest, ControlsUnderSomethingElseIgnoreTheirKeys) {
  Canvas* popUp = MakeCanvas("PopUp", 5);
  MakePanel(popUp, "Backdrop", UiPlace::Fill(), Vec4(0, 0, 0, 0.5f));
  KeyEvent(Key::Space, true);
  KeyEvent(Key::Space, false);
  KeyEvent(Key::W, true);
  Frames(10);
  KeyEvent(Key::W, false);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(accel->value(), 0.0f);
  EXPECT_FALSE(EventSystem::Current().bindings().Used(Key::W));

  popUp->SetEnabled(false);
  KeyEvent(Key::Space, true);
  KeyEvent(Key::Space, false);
  EXPECT_EQ(clicked, std::vector<std::string>{"Halt"});
}

TEST_F(BindingsTest, ScriptedPressesReachNamedControlsInTheNextInputPhase) {
  EventSystem& events = EventSystem::Current();
  EXPECT_TRUE(events.Tap("CameraButton"));
  EXPECT_TRUE(clicked.empty());  // queued until the frame's input phase
  Frame();
  EXPECT_EQ(clicked, std::vector<std::string>{"CameraButton"});

  EXPECT_TRUE(events.Hold("Halt"));
  Frames(3);
  EXPECT_TRUE(ButtonNamed("Halt")->isPressed());
  EXPECT_TRUE(events.Release("Halt"));
  Frame();
  EXPECT_FALSE(ButtonNamed("Halt")->isPressed());
  EXPECT_EQ(clicked.back(), "Halt");

  // Sliders: set exactly, with their events; a held steering slider springs back only on release.
  std::vector<float> accelValues;
  accel->onValueChanged.AddListener([&](float v) { accelValues.push_back(v); });
  EXPECT_TRUE(events.DragSlider("Accelerometer", 0.8f));
  EXPECT_TRUE(events.HoldSlider("DirectionChangeSlider", -0.5f));
  Frames(2);
  EXPECT_FLOAT_EQ(accel->value(), 0.8f);
  EXPECT_EQ(accelValues, std::vector<float>{0.8f});
  EXPECT_FALSE(accel->isPressed());
  EXPECT_FLOAT_EQ(steer->value(), -0.5f);
  EXPECT_TRUE(events.IsHeldByScript("DirectionChangeSlider"));
  EXPECT_TRUE(events.Release("DirectionChangeSlider"));
  Frame();
  EXPECT_FLOAT_EQ(steer->value(), 0.0f);

  // Unknown, hidden, or not a slider: refused.
  EXPECT_FALSE(events.Tap("NoSuchButton"));
  EXPECT_FALSE(events.DragSlider("Horn", 1.0f));
  EXPECT_FALSE(events.Release("Horn"));
  hud->SetEnabled(false);
  EXPECT_FALSE(events.IsShown(GameObject::Find("Horn")));
  EXPECT_FALSE(events.Tap("Horn"));
}

TEST_F(BindingsTest, TheShownControlOfAName) {
  // A second "Halt" on a hidden tutorial canvas above the HUD does not take the key's press.
  Canvas* tutorial = MakeCanvas("Tutorial", 10);
  Button* tutorialHalt = MakeButton(tutorial, "Halt", UiPlace::Centered({100, 100}));
  tutorial->SetEnabled(false);
  EventSystem& events = EventSystem::Current();
  EXPECT_EQ(events.FindShown("Halt"), ButtonNamed("Halt")->gameObject());
  tutorial->SetEnabled(true);
  EXPECT_EQ(events.FindShown("Halt"), tutorialHalt->gameObject());
}

}  // namespace
}  // namespace rx
