#include <gtest/gtest.h>

#include "frontend/ButtonAnims.h"
#include "frontend/MoveUIBase.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

// A pop-up: canvas root with a page group, a backdrop and three elements (a slider from the right,
// a slider from above, a fading text).
class ButtonAnimsTest : public EngineFixture {
 protected:
  void Build(bool showAtStart = false) {
    BuildScope scope;
    root = Make("PausePopUp");
    root->AddComponent<Canvas>();
    group = root->AddComponent<ButtonAnims>();
    group->mb_IsOnStart = showAtStart;
    backdrop = Make("Black", root->transform())->AddComponent<Image>();
    backdrop->SetEnabled(false);
    group->blackScreen = true;
    group->_blackTexture = backdrop->gameObject();

    GameObject* panel = Make("Panel", root->transform());
    panel->transform()->SetLocalPosition(Vec3(200, 50, 0));
    slideX = panel->AddComponent<MoveUIBase>();
    slideX->xDir = true;  // addValue 0 (means 1), time 0 (means 1), hidden to the right
    panel->AddComponent<Image>();

    GameObject* title = Make("Title", panel->transform());
    title->transform()->SetLocalPosition(Vec3(0, 300, 0));
    slideY = title->AddComponent<MoveUIBase>();
    slideY->yDir = true;
    slideY->up = true;
    slideY->addValue = 500;
    slideY->time = 0.5f;
    slideY->delay = 0.25f;
    slideY->effectType = Ease::OutBack;

    GameObject* label = Make("Label", root->transform());
    text = label->AddComponent<Text>();
    fade = label->AddComponent<MoveUIBase>();
    fade->alphaFade = true;
    fade->IsText = true;
    fade->alphaVal = 0.8f;
    fade->time = 0.6f;
    fade->_textColor = Vec4(1, 1, 0, 1);
  }
  GameObject* root = nullptr;
  ButtonAnims* group = nullptr;
  Image* backdrop = nullptr;
  MoveUIBase* slideX = nullptr;
  MoveUIBase* slideY = nullptr;
  MoveUIBase* fade = nullptr;
  Text* text = nullptr;
};

TEST_F(ButtonAnimsTest, ElementsWaitHiddenThenShowAndHide) {
  Build();
  StepFrames(1);
  // Hidden on creation: x 1 unit right of its place (addValue 0 means 1), y 500 above, text clear.
  EXPECT_FLOAT_EQ(slideX->transform()->localPosition().x, 201.0f);
  EXPECT_FLOAT_EQ(slideX->_val, 200.0f);
  EXPECT_FLOAT_EQ(slideY->transform()->localPosition().y, 800.0f);
  EXPECT_EQ(text->color, Vec4(1, 1, 0, 0));
  EXPECT_EQ(group->_buttons.size(), 3u);

  group->CallAllAnims();
  EXPECT_TRUE(backdrop->enabled());
  Step(0.2f);
  EXPECT_FLOAT_EQ(slideY->transform()->localPosition().y, 800.0f);  // still in its 0.25 s delay
  Step(1.0f);
  EXPECT_NEAR(slideX->transform()->localPosition().x, 200.0f, 1e-3f);
  EXPECT_NEAR(slideY->transform()->localPosition().y, 300.0f, 1e-3f);
  EXPECT_NEAR(text->color.a, 0.8f, 1e-4f);
  EXPECT_EQ(Vec3(text->color), Vec3(1, 1, 0));

  group->ReverseAll();
  EXPECT_FALSE(backdrop->enabled());
  Step(1.2f);
  // The hidden place after a hide is always 1 unit off.
  EXPECT_NEAR(slideX->transform()->localPosition().x, 201.0f, 1e-3f);
  EXPECT_NEAR(slideY->transform()->localPosition().y, 301.0f, 1e-3f);
  EXPECT_EQ(text->color.a, 0.0f);
}

TEST_F(ButtonAnimsTest, ShowAtStartAndSkipAnElementThatIsGone) {
  Build(true);
  StepFrames(1);
  EXPECT_TRUE(backdrop->enabled());
  Step(1.5f);
  EXPECT_NEAR(slideX->transform()->localPosition().x, 200.0f, 1e-3f);

  Destroy(slideY->gameObject());
  StepFrames(1);
  group->ReverseAll();
  Step(1.2f);
  EXPECT_NEAR(slideX->transform()->localPosition().x, 201.0f, 1e-3f);
}

TEST_F(ButtonAnimsTest, PopUpGrowsFromItsStartScaleAndAnImageKeepsItsColour) {
  MoveUIBase* grow;
  Image* image;
  {
    BuildScope scope;
    GameObject* go = Make("Badge");
    go->transform()->SetLocalScale(Vec3(2, 2, 1));
    image = go->AddComponent<Image>();
    image->color = Vec4(0.5f, 0.5f, 0.5f, 0.25f);
    grow = go->AddComponent<MoveUIBase>();
    grow->popup = true;  // _val 0: starts from scale 2 - 0.5
    grow->directPlay = true;
  }
  EXPECT_FLOAT_EQ(grow->_val, 1.5f);
  // An image remembers the colour it had when it was created.
  EXPECT_EQ(grow->_textColor, Vec4(0.5f, 0.5f, 0.5f, 0.25f));
  StepFrames(1);
  EXPECT_NEAR(grow->transform()->localScale().x, 1.5f, 0.05f);
  Step(1.1f);
  EXPECT_NEAR(grow->transform()->localScale().x, 2.0f, 1e-3f);
  EXPECT_EQ(image->color.a, 0.25f);
}

TEST_F(ButtonAnimsTest, HideTimeFollowsTheSlideInWithCallWithReverse) {
  Build();
  StepFrames(1);
  slideX->CallWithReverse();
  Step(1.2f);
  EXPECT_NEAR(slideX->transform()->localPosition().x, 200.0f, 1e-3f);
  Step(2.0f);  // hidden again time + 1 s after the call, then a 1 s slide out
  EXPECT_NEAR(slideX->transform()->localPosition().x, 201.0f, 1e-3f);
}

}  // namespace
}  // namespace rx::test
