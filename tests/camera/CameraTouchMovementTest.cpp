// The touch look camera on a bare rig: an orbit anchor with the look point on it and a camera. Touches
// are fed frame by frame as the window backend does.
#include <gtest/gtest.h>

#include "camera/CameraTouchMovementControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

class CameraTouchMovementTest : public EngineFixture {
 protected:
  CameraTouchMovementTest() {
    Input::Reset();
    Screen::SetSize(1280, 720);
    anchor = Make("Anchor")->transform();
    anchor->SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    GameObject* camObject = Make("Camera");
    camObject->transform()->SetEulerAngles(Vec3(30.0f, 0.0f, 0.0f));
    lens = camObject->AddComponent<Camera>();
    look = camObject->AddComponent<CameraTouchMovementControl>();
    look->_tFreeHandPos = anchor;
    look->_tDriverView = anchor;
    Frame();
  }
  ~CameraTouchMovementTest() override { Input::Reset(); }

  void Frame() {
    engine->Tick(kFrame);
    Input::NewFrame();
  }
  void Drag(int finger, Vec2 from, Vec2 step, int frames) {
    Input::FeedTouchDown(finger, from);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      Input::FeedTouchMove(finger, from + step * static_cast<float>(i));
      Frame();
    }
  }
  float Pitch() const {
    float x = look->transform()->eulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
  }
  float Yaw() const { return look->transform()->eulerAngles().y; }

  Transform* anchor = nullptr;
  Camera* lens = nullptr;
  CameraTouchMovementControl* look = nullptr;
};

TEST_F(CameraTouchMovementTest, StartsWithTheMiddleHalfOfTheScreenAsItsBand) {
  EXPECT_EQ(CameraTouchMovementControl::Instance(), look);
  EXPECT_EQ(look->touchLeftLimit, 320.0f);
  EXPECT_EQ(look->touchRightLimit, 960.0f);
  EXPECT_EQ(look->target, anchor);
  // The camera sits on the orbit, `distance` from the anchor, looking at it.
  EXPECT_NEAR(glm::length(look->transform()->position() - anchor->position()), 10.0f, 1e-3f);
}

TEST_F(CameraTouchMovementTest, DragOrbitsOnlyWhenItStartsStrictlyInsideTheBand) {
  struct Case {
    float x;
    bool turns;
  };
  for (const Case& c : {Case{320.0f, false}, Case{321.0f, true}, Case{959.0f, true}, Case{960.0f, false}, Case{100.0f, false}}) {
    SCOPED_TRACE(c.x);
    look->xOffset = look->yOffset = 0.0f;
    float before = Yaw();
    Drag(1, Vec2(c.x, 360.0f), Vec2(0.0f, 0.0f), 0);  // touch down only
    Input::FeedTouchMove(1, Vec2(c.x, 360.0f));
    Frame();
    EXPECT_EQ(look->isSingleTouchEnabled, c.turns);
    Input::FeedTouchUp(1, Vec2(c.x, 360.0f));
    Frame();
    EXPECT_FALSE(look->isSingleTouchEnabled);
    EXPECT_NEAR(Yaw(), before, 1e-3f);  // no movement, no turn
  }
}

TEST_F(CameraTouchMovementTest, DragTurnsAndCoastsAfterTheFingerStops) {
  float yaw0 = Yaw();
  Drag(1, Vec2(500.0f, 360.0f), Vec2(10.0f, 0.0f), 5);  // 10 px a frame: a 1-degree impulse
  EXPECT_NEAR(look->xOffset, 1.0f * 0.95f, 1e-3f);
  float yaw1 = Yaw();
  EXPECT_GT(yaw1, yaw0 + 4.0f);
  // Held still: the view keeps turning by a shrinking step.
  Frame();
  float step1 = Yaw() - yaw1;
  float yaw2 = Yaw();
  Frame();
  float step2 = Yaw() - yaw2;
  EXPECT_GT(step1, 0.5f);
  EXPECT_NEAR(step2, step1 * 0.95f, 0.01f);
}

TEST_F(CameraTouchMovementTest, PitchStaysWithinItsLimits) {
  Drag(1, Vec2(640.0f, 100.0f), Vec2(0.0f, -60.0f), 10);  // finger down: pitch up to the top limit
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(Pitch(), 80.0f, 0.1f);
  Input::FeedTouchUp(1, Vec2(640.0f, 100.0f));
  Frame();
  Drag(2, Vec2(640.0f, 100.0f), Vec2(0.0f, 60.0f), 10);  // finger up: to the bottom limit
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(Pitch(), 10.0f, 0.1f);
}

TEST_F(CameraTouchMovementTest, PinchZoomsWithinItsLimitsAndCoasts) {
  // Fingers spread 20 px a frame: the field of view narrows by 2 degrees a frame, to 25 at most.
  Input::FeedTouchDown(1, Vec2(600.0f, 360.0f));
  Input::FeedTouchDown(2, Vec2(680.0f, 360.0f));
  Frame();
  for (int i = 1; i <= 20; ++i) {
    Input::FeedTouchMove(1, Vec2(600.0f - 10.0f * i, 360.0f));
    Input::FeedTouchMove(2, Vec2(680.0f + 10.0f * i, 360.0f));
    Frame();
    if (i == 1) {
      EXPECT_NEAR(look->fieldOfView, 58.0f, 1e-3f);
    }
  }
  EXPECT_EQ(look->fieldOfView, 25.0f);
  EXPECT_EQ(lens->fieldOfView, 25.0f);
  // A third finger stops drag and pinch.
  Input::FeedTouchDown(3, Vec2(640.0f, 200.0f));
  Frame();
  EXPECT_FALSE(look->isMultiTouchEnabled);
  EXPECT_FALSE(look->isSingleTouchEnabled);
  Input::Reset();
  Frame();
  // Pinching in widens it; once the fingers are gone the zoom coasts on by 0.9 of itself a frame,
  // adding 1.8 / (1 - 0.9) = 18 degrees in all.
  look->diffInMag = 0.0f;
  look->fieldOfView = 25.0f;
  Input::FeedTouchDown(1, Vec2(400.0f, 360.0f));
  Input::FeedTouchDown(2, Vec2(880.0f, 360.0f));
  Frame();
  for (int i = 1; i <= 10; ++i) {
    Input::FeedTouchMove(1, Vec2(400.0f + 10.0f * i, 360.0f));
    Input::FeedTouchMove(2, Vec2(880.0f - 10.0f * i, 360.0f));
    Frame();
  }
  EXPECT_NEAR(look->fieldOfView, 45.0f, 1e-3f);
  Input::Reset();
  Frame();
  EXPECT_GT(look->fieldOfView, 46.0f);
  for (int i = 0; i < 150; ++i) Frame();
  EXPECT_NEAR(look->fieldOfView, 63.0f, 0.05f);
  // The widest view is 75.
  look->diffInMag = 50.0f;
  Frame();
  EXPECT_EQ(look->fieldOfView, 75.0f);
}

TEST_F(CameraTouchMovementTest, WheelArrowsAndKeysStandInForFingers) {
  float fov = look->fieldOfView;
  Input::FeedMouseWheel(1.0f);  // one notch up: zoom in, as a 40 px spread
  Frame();
  EXPECT_NEAR(look->fieldOfView, fov - 4.0f, 1e-3f);
  float yaw = Yaw();
  Input::FeedKey(Key::Right, true);
  Frame();
  Input::FeedKey(Key::Right, false);
  Frame();
  EXPECT_GT(Yaw(), yaw + 2.0f);
  Vec3 before = anchor->position();
  Input::FeedKey(Key::W, true);
  for (int i = 0; i < 10; ++i) Frame();
  Input::FeedKey(Key::W, false);
  Frame();
  EXPECT_NEAR(anchor->position().z - before.z, 1.0f, 1e-3f);
  Input::FeedKey(Key::S, true);
  Frame();
  EXPECT_NEAR(anchor->position().z - before.z, 0.9f, 1e-3f);
  Input::FeedKey(Key::S, false);
  // A game pad: the stick pushed right turns as the right arrow (in proportion), a slight push does
  // nothing; the right trigger zooms in as E does.
  look->xOffset = 0.0f;
  Input::FeedPadAxes(Vec2(0.1f, 0.0f), 0.0f, 0.0f);
  Frame();
  EXPECT_EQ(look->xOffset, 0.0f);
  Input::FeedPadAxes(Vec2(0.5f, 0.0f), 0.0f, 0.0f);
  Frame();
  EXPECT_NEAR(look->xOffset, 0.5f * 20.0f * 0.1f * 0.95f, 1e-4f);
  look->diffInMag = 0.0f;
  fov = look->fieldOfView = 50.0f;
  Input::FeedPadAxes(Vec2(0.0f), 0.0f, 1.0f);
  Frame();
  EXPECT_NEAR(look->fieldOfView, fov - 2.0f, 1e-3f);
  Input::FeedPadAxes(Vec2(0.0f), 0.0f, 0.0f);
}

TEST_F(CameraTouchMovementTest, FixedViewsCopyTheirAnchorAndTheButtonOnlyRetargets) {
  Transform* station = Make("Station")->transform();
  station->SetPosition(Vec3(5.0f, 2.0f, 40.0f));
  look->_tStationView = station;
  look->eCAMERAMODE = CAMERA_MODE::StationView;
  look->OnChangeCameraButtonClick();
  EXPECT_EQ(look->target, station);
  EXPECT_EQ(look->eCAMERAMODE, CAMERA_MODE::StationView);
  Frame();
  EXPECT_EQ(look->transform()->position(), station->position());
  EXPECT_EQ(lens->fieldOfView, 60.0f);
  look->eCAMERAMODE = CAMERA_MODE::CrashView;
  look->OnChangeCameraButtonClick();
  EXPECT_EQ(look->target, station);  // other modes change nothing
  EXPECT_FLOAT_EQ(CameraTouchMovementControl::ClampAngle(370.0f, 0.0f, 90.0f), 10.0f);
  EXPECT_FLOAT_EQ(CameraTouchMovementControl::ClampAngle(-380.0f, -90.0f, 90.0f), -20.0f);
  EXPECT_FLOAT_EQ(CameraTouchMovementControl::ClampAngle(50.0f, 10.0f, 40.0f), 40.0f);
}

}  // namespace
}  // namespace rx::test
