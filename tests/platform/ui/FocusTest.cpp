// The keyboard and controller focus over shown buttons, and the back key's cancel button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/ui/UiFixture.h"

namespace rx {
namespace {

using test::UiFixture;

class FocusTest : public UiFixture {
 protected:
  // A grid of buttons: top row A B C, bottom row D E, and F alone far to the bottom right.
  void BuildGrid() {
    canvas = MakeCanvas("Canvas");
    auto button = [&](const char* name, Vec2 at) {
      MakeButton(canvas, name, UiPlace::Centered({120, 80}, at), "", nullptr, Vec4(1),
                 [this](const std::string& n) { clicks.push_back(n); });
    };
    button("A", {-300, 150});
    button("B", {0, 150});
    button("C", {300, 150});
    button("D", {-300, -50});
    button("E", {20, -40});
    button("F", {500, -300});
  }
  void Key(Key k) {
    Frame([&] { Input::FeedKey(k, true); });
    Frame([&] { Input::FeedKey(k, false); });
  }
  std::string Focused() {
    GameObject* go = EventSystem::Current().focus().focused();
    return go ? go->name : "";
  }
  Canvas* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(FocusTest, ArrowsMoveToTheNearestButtonThatWayAndEnterClicksIt) {
  BuildGrid();
  Frames(1);
  EXPECT_EQ(Focused(), "");
  // The first arrow only shows the focus, on the button nearest the centre of the screen.
  Key(Key::Down);
  EXPECT_EQ(Focused(), "E");
  struct Step {
    ::rx::Key key;
    const char* to;
  };
  for (const Step& s : {Step{Key::Up, "B"}, Step{Key::Left, "A"}, Step{Key::Left, "A"}, Step{Key::Down, "D"},
                        Step{Key::Right, "E"}, Step{Key::Right, "C"}, Step{Key::Down, "F"}}) {
    Key(s.key);
    EXPECT_EQ(Focused(), s.to) << Input::KeyName(s.key);
  }
  EXPECT_TRUE(clicks.empty());
  Key(Key::Return);
  EXPECT_EQ(clicks, std::vector<std::string>{"F"});
  Frame([] { Input::FeedPadButton(PadButton::A, true); });
  Frame([] { Input::FeedPadButton(PadButton::A, false); });
  EXPECT_EQ(clicks.size(), 2u);

  // The focused button is framed in the drawing, and only it.
  DrawList2D list;
  BuildUiDrawList(list);
  const size_t framed = list.cmds.size();
  EventSystem::Current().focus().Hide();
  BuildUiDrawList(list);
  EXPECT_EQ(framed, list.cmds.size() + 4);
}

TEST_F(FocusTest, KeysABindingUsesForAShownControlLeaveTheFocusAlone) {
  BuildGrid();
  MakeSlider(canvas, "Accelerometer", UiPlace::At(UiAnchor::BottomRight, {-20, 20}, {60, 300}), SliderDirection::BottomToTop,
             0, 1, 0);
  Frames(1);
  Key(Key::Down);  // Down moves the accelerator, not the focus
  EXPECT_EQ(Focused(), "");
  Key(Key::Right);  // no shown steering slider: the focus takes it
  EXPECT_EQ(Focused(), "E");
}

TEST_F(FocusTest, ThePopUpInFrontHoldsTheFocusAndItsCancelButtonTakesTheBackKey) {
  BuildGrid();
  canvas->transform()->Find("A")->gameObject()->GetComponent<Button>()->cancelButton = true;
  Frames(1);
  EXPECT_TRUE(EventSystem::Current().focus().PressCancel());
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});

  // A pop-up: a backdrop over everything, its own two buttons, "No" the cancel one.
  Canvas* popUp = MakeCanvas("PopUp", 5);
  MakePanel(popUp, "Backdrop", UiPlace::Fill(), Vec4(0, 0, 0, 0.5f));
  MakeButton(popUp, "Yes", UiPlace::Centered({120, 80}, {-100, 0}), "", nullptr, Vec4(1),
             [this](const std::string& n) { clicks.push_back(n); });
  MakeButton(popUp, "No", UiPlace::Centered({120, 80}, {100, 0}), "", nullptr, Vec4(1),
             [this](const std::string& n) { clicks.push_back(n); })
      ->cancelButton = true;
  Frames(1);
  const std::vector<GameObject*> reachable = EventSystem::Current().focus().Reachable();
  ASSERT_EQ(reachable.size(), 2u);
  Key(Key::Left);
  EXPECT_EQ(Focused(), "Yes");
  Key(Key::Right);
  EXPECT_EQ(Focused(), "No");
  Key(Key::Up);  // nothing above inside the pop-up: the covered page buttons are out of reach
  EXPECT_EQ(Focused(), "No");
  EXPECT_TRUE(EventSystem::Current().focus().PressCancel());
  EXPECT_EQ(clicks.back(), "No");
  // A finger going down hides the focus.
  Down(1, {10, 10});
  EXPECT_EQ(Focused(), "");
}

}  // namespace
}  // namespace rx
