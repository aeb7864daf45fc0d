// Screen fitting at three screen shapes: the sprite fitted to an orthographic view, the axis stretched
// to the aspect ratio, and the reference-screen arithmetic.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/AutoScale.h"
#include "effects/ScaleController.h"
#include "effects/SpriteScaleController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

struct ScreenShape {
  int w, h;
};
// The first two shapes share the 16:9 aspect and differ in pixels alone, so aspect-based results
// agree between them while reference-screen results don't. The last is portrait, with an aspect
// below 1 (1080 / 2340 = 0.46).
const std::vector<ScreenShape> kShapes = {{1280, 720}, {1920, 1080}, {800, 600}, {1080, 2340}};

class ScreenFitTest : public EngineFixture {
 protected:
  // The screen size and ScaleController's statics outlive a test. Both are put back here, so the
  // next test doesn't start on the last shape looped over or with an old rect.
  ~ScreenFitTest() override {
    Screen::SetSize(1280, 720);
    ScaleController::ResetStatics();
  }
  // An orthographic camera of size 5 and a 4 × 2 world-unit sprite (400 × 200 pixels at 100 a unit).
  SpriteScaleController* Backdrop(SpriteScaleController::StretchMode mode) {
    Camera* cam = Make("Camera")->AddComponent<Camera>();
    cam->orthographic = true;
    // The orthographic size is half the view's height, so 5 gives a view 10 units high.
    cam->orthographicSize = 5.0f;
    GameObject* go = Make("Backdrop");
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = std::make_shared<Sprite>();
    renderer->sprite->size = Vec2(400.0f, 200.0f);
    auto* fit = go->AddComponent<SpriteScaleController>();
    // The camera is handed over by pointer, because each call makes another one and the test
    // destroys the backdrop alone.
    fit->_mCamera = cam;
    fit->ratio = 2.0f;
    fit->stretchDirection = mode;
    return fit;
  }
};

TEST_F(ScreenFitTest, SpriteCoversTheOrthographicViewAtEveryShape) {
  using Mode = SpriteScaleController::StretchMode;
  for (const ScreenShape& shape : kShapes) {
    SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h);
    Screen::SetSize(shape.w, shape.h);
    float aspect = static_cast<float>(shape.w) / static_cast<float>(shape.h);
    // The view is 10 units high and 10 × aspect wide; the sprite is 4 × 2 at scale 1.
    const float sx = 10.0f * aspect / 4.0f, sy = 10.0f / 2.0f;
    // Worked at 1280 × 720: the aspect is 1.778, so sx = 17.78 / 4 = 4.444 and sy = 10 / 2 = 5. At
    // 1080 × 2340 sx drops to 1.154 while sy stays 5, as the view's height is fixed.
    struct Expect {
      Mode mode;
      Vec3 scale;
    };
    // Horizontal and Vertical leave the other axis at 1. SpriteObject puts the width's factor on
    // both axes, which keeps the sprite's 2:1 shape.
    for (const Expect& e : {Expect{Mode::Horizontal, {sx, 1.0f, 1.0f}}, Expect{Mode::Vertical, {1.0f, sy, 1.0f}},
                            Expect{Mode::Both, {sx, sy, 1.0f}}, Expect{Mode::SpriteObject, {sx, sx, 1.0f}}}) {
      SpriteScaleController* fit = Backdrop(e.mode);
      StepFrames(2);
      Vec3 s = fit->transform()->localScale();
      EXPECT_NEAR(s.x, e.scale.x, 1e-4f) << static_cast<int>(e.mode);
      EXPECT_NEAR(s.y, e.scale.y, 1e-4f) << static_cast<int>(e.mode);
      EXPECT_NEAR(s.z, 1.0f, 1e-6f);
      // What the camera sees is covered: the sprite's width matches the view's width.
      if (e.mode == Mode::Both) {
        EXPECT_NEAR(4.0f * s.x, 10.0f * aspect, 1e-3f);
      }
      // Removed at once, so that the next mode starts with a new backdrop at scale 1.
      engine->DestroyImmediate(fit->gameObject());
    }
  }
}

TEST_F(ScreenFitTest, SpriteRefitsAtTheEndOfItsFirstFrameAndTheOffsetAdds) {
  Screen::SetSize(1280, 720);
  SpriteScaleController* fit = Backdrop(SpriteScaleController::StretchMode::Both);
  fit->offset = Vec2(0.5f, 0.25f);
  StepFrames(1);
  // The window settles on its real size after the first frame was laid out.
  Screen::SetSize(1920, 1080);
  // The height's factor is 5 and the offset adds 0.25, whatever the screen's width.
  EXPECT_NEAR(fit->transform()->localScale().y, 5.25f, 1e-4f);
  StepFrames(1);
  // 0.5 + 4.444 = 4.944. The offset counts once: a refit that added it to the scale already fitted
  // would give 5.444.
  EXPECT_NEAR(fit->transform()->localScale().x, 0.5f + 10.0f * 16.0f / 9.0f / 4.0f, 1e-3f);
}

TEST_F(ScreenFitTest, AxisStretchesToTheAspectRatioAndKeepsTheOthers) {
  struct Case {
    CURRENT_AXIS axis;
    // The chosen axis is replaced, not multiplied: x goes from 2 to 1.778 × 1.5 = 2.667, and the
    // old 2 has no part in it. The value 7 names none of the axes and must leave the scale as it
    // was.
    Vec3 expected;  // on 1920 × 1080, from (2, 3, 4), multiplier 1.5 on the chosen axis
  };
  Screen::SetSize(1920, 1080);
  const float a = 16.0f / 9.0f;
  for (const Case& c : {Case{CURRENT_AXIS::X_AXIS, {a * 1.5f, 3, 4}}, Case{CURRENT_AXIS::Y_AXIS, {2, a * 1.5f, 4}},
                        Case{CURRENT_AXIS::Z_AXIS, {2, 3, a * 1.5f}}, Case{static_cast<CURRENT_AXIS>(7), {2, 3, 4}}}) {
    GameObject* go = Make("Backdrop");
    go->transform()->SetLocalScale(Vec3(2, 3, 4));
    Vec3 returned = ScaleController::setObjectScale(go->transform(), c.axis, 1.5f);
    EXPECT_EQ(returned, go->transform()->localScale());
    EXPECT_NEAR(returned.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(returned.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(returned.z, c.expected.z, 1e-5f);
  }
  // AutoScale does it when created, with the plain ratio.
  for (const ScreenShape& shape : kShapes) {
    Screen::SetSize(shape.w, shape.h);
    GameObject* go = Make("Sky");
    // The axis is set before the first frame runs, and the scale is read after it.
    go->AddComponent<AutoScale>()->_axis = CURRENT_AXIS::X_AXIS;
    StepFrames(1);
    EXPECT_NEAR(go->transform()->localScale().x, static_cast<float>(shape.w) / static_cast<float>(shape.h), 1e-5f);
    EXPECT_EQ(go->transform()->localScale().y, 1.0f);
  }
}

TEST_F(ScreenFitTest, ReferenceScreenArithmetic) {
  for (const ScreenShape& shape : kShapes) {
    SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h);
    Screen::SetSize(shape.w, shape.h);
    // The reference screen is 1280 × 800, so even 1280 × 720 scales: fx = 1 and fy = 0.9 turn the
    // rect (640, 400, 128, 80) into (640, 360, 128, 72). Position and size along x follow the
    // width, those along y the height.
    float fx = static_cast<float>(shape.w) / 1280.0f, fy = static_cast<float>(shape.h) / 800.0f;
    Vec4 r = ScaleController::scaledRect(640.0f, 400.0f, 128.0f, 80.0f);
    EXPECT_NEAR(r.x, 640.0f * fx, 1e-3f);
    EXPECT_NEAR(r.y, 400.0f * fy, 1e-3f);
    EXPECT_NEAR(r.z, 128.0f * fx, 1e-3f);
    EXPECT_NEAR(r.w, 80.0f * fy, 1e-3f);
    // The result is also kept in the static rect, which the next call overwrites.
    EXPECT_EQ(ScaleController::rect, r);
    EXPECT_EQ(ScaleController::scaledRect(Vec4(640.0f, 400.0f, 128.0f, 80.0f)), r);
    EXPECT_NEAR(ScaleController::scaleWidth(1280.0f), static_cast<float>(shape.w), 1e-3f);
    EXPECT_NEAR(ScaleController::scaleHeight(800.0f), static_cast<float>(shape.h), 1e-3f);
    EXPECT_EQ(ScaleController::setGUIScale(), Vec3(fx, fy, 1.0f));
  }
  // Button proportions for a 200 × 100 button between 50 and 150.
  ScaleController::scaledRected(200.0f, 100.0f, 150.0f, 50.0f);
  // The results are left in statics. Here xDivValue = 200 × 50 / 150 = 66.67, yDivValue = 50 /
  // 66.67 = 0.75 and yValue = 2 × 0.75 = 1.5.
  EXPECT_FLOAT_EQ(ScaleController::xValue, 2.0f);
  EXPECT_FLOAT_EQ(ScaleController::xDivValue, 200.0f * 50.0f / 150.0f);
  EXPECT_FLOAT_EQ(ScaleController::yDivValue, 50.0f / (200.0f * 50.0f / 150.0f));
  EXPECT_FLOAT_EQ(ScaleController::yValue, 2.0f * ScaleController::yDivValue);
}

}  // namespace
}  // namespace rx::test
