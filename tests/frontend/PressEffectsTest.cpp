// The press effects of buttons, and a page group that shows again each time its page comes back.
#include <gtest/gtest.h>

#include "frontend/ButtonAnimation.h"
#include "frontend/ButtonAnims.h"
#include "frontend/MoveUIBase.h"
#include "frontend/UIButtonClickAnimation.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiBuild.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

// Presses buttons through the event system with one made-up pointer, 5001; Down and Up must share
// that id to form one press. The effects are then read from the transform's scale or position
// between steps of engine time.
class PressEffectsTest : public EngineFixture {
 protected:
  Button* MakeTestButton(const std::string& name) {
    Canvas* canvas = MakeCanvas("Canvas");
    return MakeButton(canvas, name, UiPlace::Centered({100, 100}));
  }
  void Down(GameObject* go) { EventSystem::Current().PressControl(go, 5001); }
  void Up() { EventSystem::Current().ReleasePointer(5001, true); }
};

TEST_F(PressEffectsTest, ADrivingButtonGrowsToOnePointFourAndSettlesAtOnePointTwo) {
  struct Case {
    const char* name;
    float held, rest;
  };
  // The component is added the same way each time, so the object's name alone decides the scales;
  // BTN_PLAY stands for a button outside the driving controls.
  for (const Case& c : {Case{"Horn", 1.4f, 1.2f}, Case{"Halt", 1.4f, 1.2f}, Case{"Reverse", 1.4f, 1.2f},
                        Case{"BTN_PLAY", 1.2f, 1.0f}}) {
    SCOPED_TRACE(c.name);
    Button* b = MakeTestButton(c.name);
    b->gameObject()->AddComponent<UIButtonClickAnimation>();
    StepFrames(1);
    Down(b->gameObject());
    // Read before a frame is stepped: the press itself sets the held scale, and three frames later
    // it has not drifted.
    EXPECT_FLOAT_EQ(b->transform()->localScale().x, c.held);
    StepFrames(3);
    EXPECT_FLOAT_EQ(b->transform()->localScale().x, c.held);
    Up();
    Step(0.1f);
    EXPECT_GT(std::abs(b->transform()->localScale().x - c.rest), 1e-3f);  // still springing back
    Step(0.2f);
    EXPECT_NEAR(b->transform()->localScale().x, c.rest, 1e-4f);
  }
}

TEST_F(PressEffectsTest, TheShrinkingEffectShowsOnlyWhileAPressLastsAFrame) {
  Button* b = MakeTestButton("BTN_STORE");
  auto* effect = b->gameObject()->AddComponent<ButtonAnimation>();
  StepFrames(1);
  // Down and up between two frames: the look never changes.
  Down(b->gameObject());
  Up();
  StepFrames(1);
  EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1.0f);
  // A flag left set would shrink the button on a later frame with no finger on it.
  EXPECT_FALSE(effect->mb_btnDown);
  // Held across a frame: 0.9 in x and y, z kept; released: back to Scalval.
  b->transform()->SetLocalScale(Vec3(1.0f, 1.0f, 3.0f));
  Down(b->gameObject());
  StepFrames(1);
  // The z of 3 differs from anything the effect would write, so overwriting it would show.
  EXPECT_EQ(b->transform()->localScale(), Vec3(0.9f, 0.9f, 3.0f));
  // Changed during the press, so returning to 1.1 proves the value is read at release and not
  // remembered from the start. Its z of 1 must not replace the 3.
  effect->Scalval = Vec3(1.1f, 1.1f, 1.0f);
  Up();
  StepFrames(1);
  EXPECT_EQ(b->transform()->localScale(), Vec3(1.1f, 1.1f, 3.0f));
}

TEST_F(PressEffectsTest, APageThatComesBackSlidesInAgainAndItsHideGoesAsFarAsAsked) {
  GameObject* page;
  MoveUIBase* slide;
  {
    BuildScope scope;
    Canvas* canvas = MakeCanvas("Canvas");
    page = MakeElement(canvas, "Page", UiPlace::Fill())->gameObject();
    auto* group = page->AddComponent<ButtonAnims>();
    group->mb_IsOnStart = true;
    group->showOnEnable = true;
    GameObject* tile = MakeElement(page, "Tile", UiPlace::Centered({100, 100}, {0, 50}))->gameObject();
    slide = tile->AddComponent<MoveUIBase>();
    slide->yDir = true;
    // The resting y is 50, so the hidden place is 50 - 600 = -550.
    slide->addValue = 600;
    slide->reverseOffset = 600;
    slide->time = 0.5f;
  }
  Transform* tile = slide->transform();
  EXPECT_FLOAT_EQ(tile->localPosition().y, -550.0f);  // hidden below on creation
  // Longer than the slide's 0.5 seconds, so the tile is at rest when read.
  Step(0.6f);
  EXPECT_NEAR(tile->localPosition().y, 50.0f, 1e-3f);
  page->GetComponent<ButtonAnims>()->ReverseAll();
  Step(0.6f);
  EXPECT_NEAR(tile->localPosition().y, -550.0f, 1e-3f);  // 600 off, not 1
  page->SetActive(false);
  StepFrames(1);
  page->SetActive(true);
  StepFrames(1);
  // One frame in, under 150 of the 600 units are covered. The tile was already at -550 after
  // ReverseAll, so this shows only that it did not jump to its place; the last check shows that it
  // slid.
  EXPECT_LT(tile->localPosition().y, -400.0f);  // sliding in again from its hidden place
  Step(0.6f);
  EXPECT_NEAR(tile->localPosition().y, 50.0f, 1e-3f);
}

}  // namespace
}  // namespace rx::test
