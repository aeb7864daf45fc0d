#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/ui/UiFixture.h"

namespace rx {
namespace {

using test::UiFixture;

constexpr Vec4 kWhite{1, 1, 1, 1};

class EventSystemTest : public UiFixture {};

// A component that only animates its object, as a label's fade or slide effect does.
class LabelEffect : public Behaviour {};

TEST_F(EventSystemTest, HitGoesToTheTopmostShownRaycastTarget) {
  // Two canvases and overlapping panels, all over the screen centre; each case changes one thing.
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* expected;
  };
  Canvas* low = nullptr;
  Canvas* high = nullptr;
  Image* front = nullptr;
  Image* overlay = nullptr;
  const Case cases[] = {
      {"higher sort order wins over later creation", [] {}, "Overlay"},
      {"disabled canvas is skipped", [&] { high->SetEnabled(false); }, "Front"},
      {"inactive object is skipped",
       [&] {
         high->SetEnabled(false);
         front->gameObject()->SetActive(false);
       },
       "Back"},
      {"inactive parent hides its children", [&] { overlay->transform()->parent()->gameObject()->SetActive(false); }, "Front"},
      {"raycast target off lets pointers through",
       [&] {
         overlay->raycastTarget = false;
         front->raycastTarget = false;
       },
       "Back"},
      {"disabled image is no target", [&] { overlay->SetEnabled(false); }, "Front"},
      {"a later sibling is above an earlier one",
       [&] {
         high->SetEnabled(false);
         front->transform()->SetAsFirstSibling();
       },
       "Back"},
      {"transparent image still catches", [&] { overlay->color.a = 0.0f; }, "Overlay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewEngine();
    high = MakeCanvas("High", 2);
    low = MakeCanvas("Low", 1);
    MakePanel(low, "Back", UiPlace::Fill(), kWhite);
    front = MakePanel(low, "Front", UiPlace::Centered({400, 400}), kWhite);
    RectTransform* group = MakeElement(high, "Group", UiPlace::Fill());
    overlay = MakePanel(group, "Overlay", UiPlace::Centered({100, 100}), kWhite);
    c.change();
    EXPECT_EQ(HitName({640, 360}), c.expected);
  }
}

TEST_F(EventSystemTest, ClickOnAButtonOrItsLabelReportsTheButtonName) {
  Canvas* canvas = MakeCanvas("Menu");
  std::vector<std::string> clicked;
  Button* play = MakeButton(canvas, "PlayButton", UiPlace::Centered({200, 80}), "Play", nullptr, kWhite,
                            [&](const std::string& name) { clicked.push_back(name); });
  Text* label = play->transform()->Find("Text")->gameObject()->GetComponent<Text>();
  // Even a label that catches the finger, and carries a component of its own, passes the press on.
  label->raycastTarget = true;
  label->gameObject()->AddComponent<LabelEffect>();
  Log(play);
  ASSERT_EQ(HitName(CenterOf(play)), "Text");

  Down(0, CenterOf(play));
  EXPECT_TRUE(play->isPressed());
  Up(0, CenterOf(play));
  EXPECT_EQ(clicked, std::vector<std::string>{"PlayButton"});
  EXPECT_EQ(log, (std::vector<std::string>{"PlayButton:Down", "PlayButton:Up", "PlayButton:Click"}));

  // Lifted away from the button: up, no click. Not interactable: events, but no report.
  log.clear();
  Down(0, CenterOf(play));
  MoveTo(0, {10, 10});
  Up(0, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"PlayButton:Down", "PlayButton:BeginDrag", "PlayButton:EndDrag", "PlayButton:Up"}));
  play->interactable = false;
  Down(0, CenterOf(play));
  Up(0, CenterOf(play));
  EXPECT_EQ(clicked.size(), 1u);
  EXPECT_FALSE(play->isPressed());
}

TEST_F(EventSystemTest, ATapWithinOneFrameStillClicks) {
  Canvas* canvas = MakeCanvas("Menu");
  int clicks = 0;
  Button* b = MakeButton(canvas, "Ok", UiPlace::Centered({100, 100}), "", nullptr, kWhite, [&](const std::string&) { ++clicks; });
  Frame([&] {
    Input::FeedMouseButton(0, true, CenterOf(b));
    Input::FeedMouseButton(0, false, CenterOf(b));
  });
  EXPECT_TRUE(b->isPressed());
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->isPressed());
}

TEST_F(EventSystemTest, TwoFingersWorkTwoControlsAtOnce) {
  Canvas* hud = MakeCanvas("GamePlayUICanvas");
  Slider* accel = MakeSlider(hud, "Accelerometer", UiPlace::At(UiAnchor::BottomRight, {-60, 60}, {80, 400}),
                             SliderDirection::BottomToTop, 0.0f, 1.0f, 0.0f);
  Button* horn = MakeButton(hud, "Horn", UiPlace::At(UiAnchor::BottomLeft, {60, 60}, {120, 120}));
  Log(horn);
  Log(accel);
  int sliderUps = 0;
  accel->onPointerUp.AddListener([&] { ++sliderUps; });
  Vec2 track0, track1;  // the ends of the accelerator's track
  ASSERT_TRUE(accel->ScreenPointAt(0.0f, track0));
  ASSERT_TRUE(accel->ScreenPointAt(1.0f, track1));

  Down(3, track0);
  MoveTo(3, glm::mix(track0, track1, 0.5f));
  EXPECT_NEAR(accel->value(), 0.5f, 1e-4f);
  // The horn is pressed and released while the first finger keeps the accelerator.
  Down(7, CenterOf(horn));
  EXPECT_TRUE(horn->isPressed());
  MoveTo(3, glm::mix(track0, track1, 0.75f));
  Up(7, CenterOf(horn));
  EXPECT_NEAR(accel->value(), 0.75f, 1e-4f);
  EXPECT_TRUE(accel->isPressed());
  EXPECT_FALSE(horn->isPressed());
  EXPECT_EQ(sliderUps, 0);
  Up(3, glm::mix(track0, track1, 0.75f));
  EXPECT_EQ(sliderUps, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Accelerometer:Down", "Accelerometer:BeginDrag", "Horn:Down", "Horn:Up",
                                           "Horn:Click", "Accelerometer:EndDrag", "Accelerometer:Up",
                                           "Accelerometer:Click"}));
}

TEST_F(EventSystemTest, SliderValueFollowsTheFingerInEachDirection) {
  struct Case {
    SliderDirection direction;
    bool wholeNumbers;
    float at;        // where along the screen's x or y the finger goes, 0 … 1 of the track from left / bottom
    float expected;  // on a 0 … 10 slider
  };
  const Case cases[] = {
      {SliderDirection::LeftToRight, false, 0.3f, 3.0f},  {SliderDirection::RightToLeft, false, 0.3f, 7.0f},
      {SliderDirection::BottomToTop, false, 0.3f, 3.0f},  {SliderDirection::TopToBottom, false, 0.3f, 7.0f},
      {SliderDirection::LeftToRight, true, 0.33f, 3.0f},  {SliderDirection::BottomToTop, true, 0.66f, 7.0f},
      {SliderDirection::LeftToRight, false, 1.4f, 10.0f},  // beyond the end: clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.direction) << " whole " << c.wholeNumbers << " at " << c.at);
    NewEngine();
    Canvas* canvas = MakeCanvas("HUD");
    const bool vertical = c.direction == SliderDirection::BottomToTop || c.direction == SliderDirection::TopToBottom;
    Slider* s = MakeSlider(canvas, "S", UiPlace::Centered(vertical ? Vec2(60, 400) : Vec2(400, 60)), c.direction, 0.0f,
                           10.0f, 5.0f, c.wholeNumbers);
    std::vector<float> reported;
    s->onValueChanged.AddListener([&](float v) { reported.push_back(v); });
    Vec2 start, end;  // the track from its left / bottom end to its right / top end
    ASSERT_TRUE(s->ScreenPointAt(s->isReversed() ? 1.0f : 0.0f, start));
    ASSERT_TRUE(s->ScreenPointAt(s->isReversed() ? 0.0f : 1.0f, end));
    // Press on the track away from the handle (the value jumps there), then drag.
    const Vec2 press = glm::mix(start, end, 0.9f);
    Down(0, press);
    MoveTo(0, glm::mix(start, end, c.at));
    Up(0, glm::mix(start, end, c.at));
    EXPECT_NEAR(s->value(), c.expected, 1e-3f);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), c.expected, 1e-3f);
    if (c.wholeNumbers) {
      for (float v : reported) EXPECT_EQ(v, std::round(v));
    }
  }
}

TEST_F(EventSystemTest, GrabbingTheHandleMovesTheValueOnlyByTheDrag) {
  Canvas* canvas = MakeCanvas("HUD");
  Slider* s = MakeSlider(canvas, "DirectionChangeSlider", UiPlace::Centered({460, 60}), SliderDirection::LeftToRight,
                         -1.0f, 1.0f, 0.0f);
  Vec2 left, right;
  ASSERT_TRUE(s->ScreenPointAt(0.0f, left));
  ASSERT_TRUE(s->ScreenPointAt(1.0f, right));
  const float unitsPerValue = (right.x - left.x) / 2.0f;
  // A finger on the handle 10 pixels right of its centre does not move it.
  const Vec2 grab = CenterOf(s->handleRect.get()) + Vec2(10, 0);
  Down(0, grab);
  EXPECT_FLOAT_EQ(s->value(), 0.0f);
  const Vec2 moved = grab + Vec2(0.25f * unitsPerValue, 0);
  MoveTo(0, moved);
  EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
  // Not interactable: fingers do nothing, setting it still works and reports.
  Up(0, moved);
  s->interactable = false;
  Down(0, left);
  Up(0, left);
  EXPECT_NEAR(s->value(), 0.25f, 1e-4f);
  float reported = 99.0f;
  s->onValueChanged = [&](float v) { reported = v; };
  s->SetValue(-3.0f);
  EXPECT_FLOAT_EQ(reported, -1.0f);
}

TEST_F(EventSystemTest, HeldControlGetsItsUpEvenWhenHiddenButFocusLossGivesNoClick) {
  Canvas* hud = MakeCanvas("GamePlayUICanvas");
  int clicks = 0;
  Button* halt = MakeButton(hud, "Halt", UiPlace::Centered({120, 120}), "", nullptr, kWhite, [&](const std::string&) { ++clicks; });
  Log(halt);
  // The canvas is hidden while the finger holds the brake (a pop-up opened): the brake still lets go.
  Down(2, CenterOf(halt));
  hud->SetEnabled(false);
  Up(2, CenterOf(halt));
  EXPECT_EQ(log, (std::vector<std::string>{"Halt:Down", "Halt:Up"}));
  EXPECT_EQ(HitName(CenterOf(halt)), "");

  // Window focus lost while held: the backend resets input; the next frame lifts without a click.
  hud->SetEnabled(true);
  log.clear();
  Down(2, CenterOf(halt));
  Down(4, CenterOf(halt));
  Input::Reset();
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Halt:Down", "Halt:Down", "Halt:Up", "Halt:Up"}));
  EXPECT_FALSE(halt->isPressed());
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject(2));
}

}  // namespace
}  // namespace rx
