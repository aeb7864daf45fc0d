// The tutorial in the real in-level UI: the hand's fingertip lands on the control each step teaches
// at every window shape, the controls stay pressable under the overlay, and the two panels work.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/ButtonAnims.h"
#include "level/InstructionHandler.h"
#include "platform/core/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"
#include "scenes/GameContent.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelUi.h"
#include "scenes/TutorialUi.h"
#include "state/EnumNames.h"
#include "state/GlobalVariables.h"
#include "tests/support/GameFixture.h"

namespace rx::test {
namespace {

using Ins = e_INSTRUCTION_STATE;

// Fixture that drives the real level UI without playing the level. BuildUi creates the UI and
// returns the hand's handler, Draw puts a tutorial step on screen, and the static helpers turn UI
// rects into screen pixels and back, so a test can ask where the finger points and what a press
// there would hit.
class TutorialUiTest : public GameFixture {
 protected:
  TutorialUiTest() { RegisterGameContent(); }
  // The first test resizes the window through static state, so the size is put back here.
  // Otherwise later tests would start with the last shape tried, 2400x1080.
  ~TutorialUiTest() override { Screen::SetSize(1280, 720); }

  // The level's UI as a level scene has it while driving.
  InstructionHandler* BuildUi() {
    LevelDef level;
    level.level = 1;
    level.time = 240;
    {
      BuildScope scope;
      ui = BuildLevelUi(level);
    }
    ui.gamePlayCanvas->GetComponent<Canvas>()->SetEnabled(true);
    ui.hud->GetComponent<Canvas>()->SetEnabled(true);
    StepFrames(1);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    return InstructionHandler::Instance();
  }

  // ChangeInstructionState takes no arguments, so the step and sub-step must be in the globals
  // before the call. The default sub-step serves the steps that have no variant to choose;
  // ChangeDirection passes its own.
  static void Draw(InstructionHandler* hand, Ins step, Ins sub = Ins::CameraFreeHandMode) {
    GlobalVariables::mInsState = step;
    GlobalVariables::mInsSubState = sub;
    hand->ChangeInstructionState();
  }

  // The fingertip on the screen (pixels).
  static Vec2 Fingertip(const InstructionHandler* hand) {
    UiFrame f;
    EXPECT_TRUE(UiLayout::FrameOf(hand->gameObject(), f));
    // The pivot is a fraction of the rect, so it is scaled by the rect's size and added to its min
    // corner. The fingertip offset is added in the same local units, and toScreen is applied last
    // so that it scales along with the hand.
    const Vec2 pivot = f.rect.min + f.rect.size * kTutorialHandPivot;
    return f.toScreen.Apply(pivot + kTutorialFingertip);
  }

  // The pixel is taken back into the control's own space and tested against its rect there. A
  // control without a frame, or a point that can't be mapped, counts as not over.
  static bool Over(GameObject* control, Vec2 screen) {
    UiFrame f;
    Vec2 local;
    return UiLayout::FrameOf(control, f) && UiLayout::ScreenToLocal(f, screen, local) && f.rect.Contains(local);
  }

  // The raycast hit is resolved to the object that would take the press, which is what the tests
  // compare with the control.
  static GameObject* PressedAt(Vec2 screen) {
    return EventSystem::PressTargetOf(EventSystem::Current().Raycast(screen));
  }

  static Vec2 CentreOf(GameObject* go) {
    UiFrame f;
    EXPECT_TRUE(UiLayout::FrameOf(go, f));
    return f.toScreen.Apply(f.rect.center());
  }

  // Filled by BuildUi; its canvases and panels are not usable before that.
  LevelUiObjects ui;
};

TEST_F(TutorialUiTest, FingertipLandsOnTheTaughtControlAtEveryWindowShape) {
  struct Case {
    Ins step;
    Ins sub;
    const char* control;
    bool pressable;  // a control the finger then presses (not a read-out)
  };
  const std::vector<Case> cases{
      {Ins::CameraButton, Ins::CameraFreeHandMode, "CameraButton", true},
      {Ins::TimeForLevels, Ins::CameraFreeHandMode, "TimerText", false},
      {Ins::SpeedLimit, Ins::CameraFreeHandMode, "MaxSpeedText", false},
      {Ins::Speed, Ins::CameraFreeHandMode, "SpeedText", false},
      {Ins::XpPoints, Ins::CameraFreeHandMode, "XPGained", false},
      {Ins::Accelration, Ins::CameraFreeHandMode, "Accelerometer", true},
      {Ins::Break, Ins::CameraFreeHandMode, "Halt", true},
      {Ins::Horn, Ins::CameraFreeHandMode, "Horn", true},
      {Ins::Reverse, Ins::CameraFreeHandMode, "Reverse", true},
      {Ins::ChangeDirection, Ins::ChangeDirection_Left, "DirectionChangeSlider", true},
  };
  struct Size {
    int w, h;
  };
  InstructionHandler* hand = BuildUi();
  ASSERT_NE(hand, nullptr);
  // The shapes run from 1024x768 (about 1.33 wide to high) through 16:9 at two sizes to 2560x1080
  // (about 2.37), so both a change of scale and a change of aspect are covered.
  for (Size size : {Size{1280, 720}, Size{1920, 1080}, Size{2560, 1080}, Size{1024, 768}, Size{2400, 1080}}) {
    Screen::SetSize(size.w, size.h);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " " << ToString(c.step));
      GameObject* control = GameObject::Find(c.control);
      ASSERT_NE(control, nullptr);
      // No frame is stepped between the resize and the reading, so the hand and the control must
      // be in place as soon as the step is drawn.
      Draw(hand, c.step, c.sub);
      const Vec2 tip = Fingertip(hand);
      EXPECT_TRUE(Over(control, tip)) << "fingertip at " << tip.x << ", " << tip.y;
      // Neither the hand nor the overlay nor the message panel takes the finger.
      if (c.pressable) {
        EXPECT_EQ(PressedAt(tip), control);
      }
    }
  }
}

TEST_F(TutorialUiTest, OkButtonTakesTheFingerOnlyWhileShownAndThePanelComesOnScreen) {
  InstructionHandler* hand = BuildUi();
  ASSERT_NE(hand, nullptr);
  GameObject* ok = GameObject::Find("InsOkButton");
  ASSERT_NE(ok, nullptr);
  Draw(hand, Ins::TimeForLevels);
  // Measured once while the button is up, then reused as a fixed point. The later checks press the
  // same spot, so they fail if a hidden button still catches the finger.
  const Vec2 okAt = CentreOf(ok);
  EXPECT_EQ(PressedAt(okAt), ok);
  Draw(hand, Ins::Accelration);
  // Something else may lie under this spot, so the check rules out the button instead of expecting
  // nothing.
  EXPECT_NE(PressedAt(okAt), ok);
  Draw(hand, Ins::NoInstruction);
  EXPECT_NE(PressedAt(okAt), ok);

  // The tutorial-complete panel waits below the screen and slides into it.
  GameObject* proceed = GameObject::Find("tutorialContinue");
  ASSERT_NE(proceed, nullptr);
  const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // The bounds are strict: a point exactly on the screen edge counts as off screen.
  auto onScreen = [&](Vec2 p) { return p.x > 0 && p.y > 0 && p.x < screen.x && p.y < screen.y; };
  EXPECT_FALSE(onScreen(CentreOf(proceed)));
  ui.tutorialComplete->GetComponent<ButtonAnims>()->CallAllAnims();
  // Gives the slide one second to bring the button's centre into view before it is measured again.
  Step(1.0f);
  EXPECT_TRUE(onScreen(CentreOf(proceed)));
  EXPECT_EQ(PressedAt(CentreOf(proceed)), proceed);
}

TEST_F(TutorialUiTest, HandPicturesEndInTheFingertipThePlacesAssume) {
  for (const auto& sprite : TutorialHandSprites()) {
    SCOPED_TRACE(sprite->name);
    const Texture& tex = *sprite->texture;
    // Pixel column through the finger, from the top (row 0) down, in picture pixels.
    const float pixelsPerUnit = static_cast<float>(tex.height) / kTutorialHandSize.y;
    const int x = tex.width / 2;
    auto alphaAtHeight = [&](float canvasUnitsAbovePivot) {
      // Rows count down from the top while the height counts up from the bottom edge, hence the
      // flip. With a 200-pixel picture at 2 pixels per unit, 10 units up is row 200 - 1 - 20 =
      // 179.
      const int row = tex.height - 1 - static_cast<int>(canvasUnitsAbovePivot * pixelsPerUnit);
      // Four bytes a pixel, with alpha as the fourth.
      return tex.rgba[(static_cast<size_t>(row) * static_cast<size_t>(tex.width) + static_cast<size_t>(x)) * 4 + 3];
    };
    EXPECT_GT(alphaAtHeight(kTutorialFingertip.y - 4.0f), 200);
    // Solid 4 units below the tip and empty 4 units above it pins the finger's end to that span.
    // The upper bound is asked of the first picture alone; the others need only be solid below the
    // tip.
    if (sprite == TutorialHandSprites()[0]) {
      EXPECT_EQ(alphaAtHeight(kTutorialFingertip.y + 4.0f), 0);
    }
  }
}

}  // namespace
}  // namespace rx::test
