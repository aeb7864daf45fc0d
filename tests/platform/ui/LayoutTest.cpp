/*
 * Checks the UI layout through two views of the same scene: the draw commands built from it and
 * the hit test at screen points. Each test builds canvases and elements with the fixture's
 * helpers, changes the screen size, transforms or component state, then rebuilds the list and
 * compares positions, sizes and looks in screen pixels with y pointing up. Commands are picked by
 * index, so the checks also pin the drawing order. Rebuilding into the same list replaces its
 * contents, which lets a test reuse one list after each change.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/UiFixture.h"

namespace rx {
namespace {

using test::UiFixture;

constexpr Vec4 kWhite{1, 1, 1, 1};

// The tolerance of a hundredth absorbs float rounding and table values such as 1706.667; `what`
// tells which vector failed.
void ExpectVec(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

class LayoutTest : public UiFixture {};

// The expected scale is the smaller of width / 1280 and height / 720, so the reference area always
// fits and the other axis gains units. At 1024 x 768 that is min(0.8, 1.067) = 0.8, giving a
// canvas of 1280 x 960.
TEST_F(LayoutTest, CanvasFitsTheReferenceLayoutAndAnchorsFollowTheRealScreen) {
  struct Case {
    int w, h;
    float scale;
    Vec2 canvasSize;
  };
  const Case cases[] = {
      {1280, 720, 1.0f, {1280, 720}},      {1920, 1080, 1.5f, {1280, 720}},   {640, 360, 0.5f, {1280, 720}},
      {2560, 1080, 1.5f, {1706.667f, 720}}, {1024, 768, 0.8f, {1280, 960}},    {720, 1280, 0.5625f, {1280, 2275.556f}},
  };
  Canvas* canvas = MakeCanvas("HUD");
  MakePanel(canvas, "Corner", UiPlace::At(UiAnchor::BottomRight, {-20, 20}, {100, 50}), kWhite);
  // Stretched along the top edge, 10 units in from the sides and the top, 60 high.
  MakePanel(canvas, "TopBar", UiPlace{{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 60}}, kWhite);

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // The canvas already exists and no frame runs after this, so scale and layout must follow the
    // new size when they are read.
    Screen::SetSize(c.w, c.h);
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h), s = c.scale;
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f);
    ExpectVec(canvas->size(), c.canvasSize, "canvas size");

    DrawList2D list;
    BuildUiDrawList(list);
    ASSERT_EQ(list.cmds.size(), 2u);
    // The anchor corner is also the pivot: 20 units of margin plus 100 of width put the left edge
    // 120 units from the right side.
    ExpectVec(list.cmds[0].pos, {W - 120 * s, 20 * s}, "corner position");
    ExpectVec(list.cmds[0].size, {100 * s, 50 * s}, "corner size");
    // The top edge lies 10 units below the screen's top and the bar is 60 high, so its bottom is
    // at H - 70 units.
    ExpectVec(list.cmds[1].pos, {10 * s, H - 70 * s}, "top bar position");
    ExpectVec(list.cmds[1].size, {W - 20 * s, 60 * s}, "top bar size");

    // Hit-testing uses the same rects.
    EXPECT_EQ(HitName({W - 70 * s, 45 * s}), "Corner");
    // Two units left of the corner panel's edge; the top bar is probed likewise, two units inside
    // and two outside its left end.
    EXPECT_EQ(HitName({W - 122 * s, 45 * s}), "");
    EXPECT_EQ(HitName({12 * s, H - 12 * s}), "TopBar");
    EXPECT_EQ(HitName({8 * s, H - 12 * s}), "");
  }
}

TEST_F(LayoutTest, MoveScaleAndTurnOfAnElementCarryItsChildrenForDrawingAndTouch) {
  Canvas* canvas = MakeCanvas("HUD");
  Image* bar = MakePanel(canvas, "Bar", UiPlace::Centered({200, 20}), kWhite);
  MakePanel(bar, "Tip", UiPlace::At(UiAnchor::Right, {0, 0}, {20, 20}), kWhite);
  // Turned a quarter anticlockwise about its centre: the right end points up.
  bar->transform()->SetLocalEulerAngles({0, 0, 90});

  DrawList2D list;
  BuildUiDrawList(list);
  ASSERT_EQ(list.cmds.size(), 2u);
  EXPECT_NEAR(list.cmds[0].rotationDeg, 90.0f, 1e-3f);
  // The position is the lower left corner before turning, 640 - 100 and 360 - 10; the rotation
  // travels separately in the command.
  ExpectVec(list.cmds[0].pos, {540, 350}, "bar");
  // The tip's centre sits 90 units right of the bar's centre, which the quarter turn carries to 90
  // above it: 360 + 90 = 450.
  ExpectVec(list.cmds[1].pos + list.cmds[1].size * 0.5f, {640, 450}, "tip centre");
  EXPECT_EQ(HitName({640, 450}), "Tip");
  EXPECT_EQ(HitName({640, 300}), "Bar");
  EXPECT_EQ(HitName({700, 360}), "");  // where the unturned bar would have been

  // Scale about the pivot, and the Transform's local position as the anchored position.
  bar->transform()->SetLocalScale({2, 2, 1});
  bar->transform()->SetLocalPosition({100, 0, 0});
  BuildUiDrawList(list);
  // The bar's centre moves to x = 740, and the doubled scale stretches the tip's offset from 90 to
  // 180: 360 + 180 = 540.
  ExpectVec(list.cmds[1].pos + list.cmds[1].size * 0.5f, {740, 540}, "tip after scale and move");
  ExpectVec(list.cmds[1].size, {40, 40}, "tip size");
  EXPECT_EQ(HitName({740, 540}), "Tip");
  EXPECT_EQ(RectOf(bar->gameObject())->anchoredPosition(), Vec2(100, 0));
}

TEST_F(LayoutTest, DrawListHoldsWhatIsShownBackToFrontWithItsLook) {
  Screen::SetSize(1920, 1080);
  Canvas* top = MakeCanvas("Top", 5);
  Canvas* bottom = MakeCanvas("Bottom", 0);
  Canvas* hidden = MakeCanvas("Hidden", 9);
  MakePanel(top, "TopPanel", UiPlace::Fill(), {1, 0, 0, 1}, 8);
  Image* gauge = MakePanel(bottom, "Gauge", UiPlace::Centered({100, 100}), {0, 1, 0, 1});
  gauge->type = ImageType::Filled;
  gauge->fillMethod = FillKind::Radial360;
  gauge->fillAmount = 0.25f;
  MakePanel(bottom, "Invisible", UiPlace::Fill(), {1, 1, 1, 0});  // catches touches, draws nothing
  Canvas* nested = MakeCanvas("Nested", 0, bottom);
  MakePanel(nested, "InNested", UiPlace::Fill(), kWhite);
  // Disabling a nested canvas hides only its own panel; the gauge on the enclosing canvas is still
  // drawn.
  nested->SetEnabled(false);
  MakePanel(hidden, "HiddenPanel", UiPlace::Fill(), kWhite);
  hidden->SetEnabled(false);
  Text* label = MakeText(top, "Label", UiPlace::Centered({300, 60}), "Line 1\nLine 2", 24, {0, 0, 1, 1}, TextAlign::UpperLeft);
  label->bold = true;
  Button* button = MakeButton(top, "Go", UiPlace::Centered({100, 100}), "", nullptr, {1, 1, 1, 1});

  DrawList2D list;
  BuildUiDrawList(list);
  // Gauge, top panel, label and button remain: the transparent panel and both disabled canvases
  // add nothing, nor does the button's empty caption.
  ASSERT_EQ(list.cmds.size(), 4u);
  EXPECT_EQ(list.cmds[0].color, Vec4(0, 1, 0, 1));  // the lower canvas first, whatever the creation order
  EXPECT_EQ(list.cmds[0].fill, FillKind::Radial360);
  EXPECT_FLOAT_EQ(list.cmds[0].fillAmount, 0.25f);
  EXPECT_EQ(list.cmds[1].color, Vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(list.cmds[1].cornerRadius, 12.0f);  // 8 units at 1.5 pixels a unit
  const DrawCmd2D& text = list.cmds[2];
  EXPECT_EQ(text.kind, DrawCmd2D::Kind::Text);
  EXPECT_EQ(text.text, "Line 1\nLine 2");
  EXPECT_FLOAT_EQ(text.fontSize, 36.0f);
  EXPECT_TRUE(text.bold);
  EXPECT_EQ(text.align, TextAlign::UpperLeft);
  EXPECT_EQ(list.cmds[3].color, button->normalColor);

  // Held down, the button shows its pressed tint; not interactable, its disabled one.
  Down(1, CenterOf(button));
  // The commands are a snapshot, so a changed tint shows only after a rebuild.
  BuildUiDrawList(list);
  EXPECT_EQ(list.cmds[3].color, button->pressedColor);
  Up(1, CenterOf(button));
  button->interactable = false;
  BuildUiDrawList(list);
  EXPECT_EQ(list.cmds[3].color, button->disabledColor);
}

}  // namespace
}  // namespace rx
