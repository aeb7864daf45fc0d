#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "camera/CameraChangerHandler.h"
#include "platform/core/Debug.h"
#include "state/EnumNames.h"
#include "tests/camera/CameraFixture.h"

namespace rx::test {
namespace {

// Heading of a transform's +Z in the horizontal plane, degrees.
float Yaw(const Transform* t) { return t->eulerAngles().y; }

// Where the follow step settles: `distance` behind the anchor along (anchor yaw - yaw offset),
// `height` above it.
Vec3 SettledFollowPosition(const Transform* anchor, float yawOffset, float distance, float height) {
  Vec3 p = anchor->position() + AngleAxis(anchor->eulerAngles().y - yawOffset, Vectors::up) * Vec3(0, 0, -distance);
  p.y = anchor->position().y + height;
  return p;
}

using CameraStartTest = CameraFixture;

TEST_F(CameraStartTest, StartSetsStateModeCullDistancesAndTouchAreaFromTheScreen) {
  Screen::SetSize(1000, 600);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  GlobalVariables::mCameraMode = e_CAMERA_MODE::FrontView;
  Build();
  Frames(1);

  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::InitialView);
  for (int layer = 0; layer < Camera::kLayerCount; ++layer) {
    EXPECT_FLOAT_EQ(lens->layerCullDistances[static_cast<size_t>(layer)], layer >= 8 && layer <= 11 ? 200.0f : 0.0f)
        << "layer " << layer;
  }
  EXPECT_FLOAT_EQ(cam->XTouch, 125.0f);
  EXPECT_FLOAT_EQ(cam->YTouch, 120.0f);
  EXPECT_NEAR(cam->WTouchArea, 1000.0f - 1000.0f / 3.1f, 1e-3f);
  EXPECT_FLOAT_EQ(cam->HTouchArea, 500.0f);
  ASSERT_EQ(cam->_arrInitialViewList.size(), 3u);

  // The anchors are looked up 0.1 s after the start, not before.
  EXPECT_EQ(cam->_tFreeHandView.get(), nullptr);
  Frames(11);
  EXPECT_EQ(cam->_tFreeHandView.get(), Anchor("FreeHandDriverView"));
  EXPECT_EQ(cam->_tBridgeView1.get(), bridge);
}

TEST_F(CameraStartTest, SweepHoldsOneSecondOneSecondAndOneAndAHalfThenHandsOver) {
  Build();
  // Frames of 1/8 s add up exactly, so the frame on which each hold ends is known.
  constexpr float kEighth = 0.125f;
  auto expectedView = [&](int frame) -> Transform* {
    if (frame <= 8) return pos[0];
    if (frame <= 16) return pos[1];
    return pos[2];
  };
  for (int frame = 1; frame <= 27; ++frame) {
    Frames(1, kEighth);
    SCOPED_TRACE("frame " + std::to_string(frame));
    ExpectSamePose(camTransform(), expectedView(frame));
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
    // "CloseDoor" marks the arrival at the last viewpoint, whose hold is 1.5 s.
    EXPECT_EQ(Debug::CountContaining("CloseDoor"), frame >= 16 ? 1 : 0);
  }
  EXPECT_FLOAT_EQ(cam->mf_TargetTimerForCameraChange, 1.5f);

  // Frame 28: the timer reaches 1.5 s on Pos3 and the level moves on to the start station.
  Frames(1, kEighth);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::StartStation);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FreeDoorView);
  EXPECT_EQ(cam->target.get(), Anchor("FreeDoorView"));
  ExpectSamePose(camTransform(), pos[2]);

  // From the next frame on the camera follows the door anchor instead of holding the viewpoint.
  Frames(1, kEighth);
  EXPECT_GT(glm::length(camTransform()->position() - pos[2]->position()), 0.1f);
}

TEST_F(CameraStartTest, SweepWaitsForThePlayersTrain) {
  Build();
  Engine::Current().DestroyImmediate(train->gameObject());
  train = nullptr;
  engineObject = nullptr;
  Frames(300);
  // Without a train the sweep never runs, and with no target set nothing moves.
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  ExpectNear(camTransform()->position(), Vec3(0.0f));
}

// ---------------------------------------------------------------------------------------------------
// What each view sets

enum class ApplyBy { Follow, Static };
constexpr float kKeep = 77.0f;

struct ViewCase {
  e_CAMERA_MODE mode;
  ApplyBy by;
  const char* target;  // expected target name; "" = kept from before
  float yaw, distance, height, rotationDamping, heightDamping;  // kKeep = kept
  bool placedAtOnce;  // the camera jumps to the target's pose when the view is applied
};

class CameraViewTableTest : public CameraFixture, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CameraViewTableTest, AppliesItsSettingsAndKeepsTheRest) {
  const ViewCase& c = GetParam();
  Load();
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  level->_currentTraget = c.mode == e_CAMERA_MODE::OnPlaceView ? trackside : platform;
  Transform* before = Make("Before")->transform();
  cam->target = before;
  cam->rotationOffSet = Vec3(kKeep);
  cam->distance = cam->height = cam->rotationDamping = cam->heightDamping = kKeep;
  camTransform()->SetPosition(Vec3(1.0f, 2.0f, 3.0f));

  if (c.by == ApplyBy::Follow) {
    GlobalVariables::mCameraMode = c.mode;
    cam->SetTargetForCameraToFollow();
  } else {
    cam->SetCameraToStatic(c.mode);
    EXPECT_EQ(GlobalVariables::mCameraMode, c.mode);
  }

  const std::string want = c.target;
  Transform* expected = want.empty() ? before : GameObject::Find(want)->transform();
  EXPECT_EQ(cam->target.get(), expected) << (cam->target ? cam->target->name() : std::string("no target"));
  EXPECT_FLOAT_EQ(cam->rotationOffSet.y, c.yaw);
  if (c.yaw == 0.0f) ExpectNear(cam->rotationOffSet, Vec3(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(cam->distance, c.distance);
  EXPECT_FLOAT_EQ(cam->height, c.height);
  EXPECT_FLOAT_EQ(cam->rotationDamping, c.rotationDamping);
  EXPECT_FLOAT_EQ(cam->heightDamping, c.heightDamping);
  if (c.placedAtOnce) {
    ExpectSamePose(camTransform(), expected);
  } else {
    ExpectNear(camTransform()->position(), Vec3(1.0f, 2.0f, 3.0f));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraViewTableTest,
    ::testing::Values(
        ViewCase{e_CAMERA_MODE::FreeDoorView, ApplyBy::Follow, "FreeDoorView", -310, 10, 3.5f, 3, 2, false},
        ViewCase{e_CAMERA_MODE::FreeHandView, ApplyBy::Follow, "FreeHandDriverView", 10, 10, 3.5f, 3, 2, false},
        ViewCase{e_CAMERA_MODE::DriverView, ApplyBy::Follow, "DriverView", 0, 1, 0, 100, 100, true},
        ViewCase{e_CAMERA_MODE::DriverView, ApplyBy::Static, "DriverView", 0, 1, 0, 100, 100, true},
        ViewCase{e_CAMERA_MODE::StationView, ApplyBy::Follow, "PlatformView", kKeep, 10, 5, kKeep, kKeep, false},
        ViewCase{e_CAMERA_MODE::CrashView, ApplyBy::Follow, "FreeHandDriverView", 0, 15, 15, 1, 2, false},
        ViewCase{e_CAMERA_MODE::TrainFullView, ApplyBy::Follow, "TrainFullView", 0, kKeep, kKeep, kKeep, kKeep, false},
        ViewCase{e_CAMERA_MODE::FrontView, ApplyBy::Follow, "TrainFrontView", kKeep, 10, 5, kKeep, kKeep, false},
        ViewCase{e_CAMERA_MODE::BridgeView_1, ApplyBy::Static, "BridgeView_1", 0, kKeep, kKeep, 5, 3, false},
        ViewCase{e_CAMERA_MODE::OnPlaceView, ApplyBy::Static, "TracksideView", 0, kKeep, kKeep, 5, 3, true},
        // Views that one of the two calls leaves alone: only the mode changes.
        ViewCase{e_CAMERA_MODE::InitialView, ApplyBy::Follow, "", kKeep, kKeep, kKeep, kKeep, kKeep, false},
        ViewCase{e_CAMERA_MODE::LevelCompleteView, ApplyBy::Follow, "", kKeep, kKeep, kKeep, kKeep, kKeep, false},
        ViewCase{e_CAMERA_MODE::BridgeView_1, ApplyBy::Follow, "", kKeep, kKeep, kKeep, kKeep, kKeep, false},
        ViewCase{e_CAMERA_MODE::OnPlaceView, ApplyBy::Follow, "", kKeep, kKeep, kKeep, kKeep, kKeep, false},
        ViewCase{e_CAMERA_MODE::FreeHandView, ApplyBy::Static, "", kKeep, kKeep, kKeep, kKeep, kKeep, false},
        ViewCase{e_CAMERA_MODE::CrashView, ApplyBy::Static, "", kKeep, kKeep, kKeep, kKeep, kKeep, false}),
    [](const ::testing::TestParamInfo<ViewCase>& p) {
      return std::string(NameOf(p.param.mode)) + (p.param.by == ApplyBy::Follow ? "_Follow" : "_Static");
    });

using CameraViewTest = CameraFixture;

TEST_F(CameraViewTest, CrashViewOrbitsTheFailureAnchorWhenTheSceneHasOne) {
  Load({.withFailedAnchor = true});
  Show(e_CAMERA_MODE::CrashView);
  EXPECT_EQ(cam->target.get(), failedAnchor);
  EXPECT_EQ(cam->_tLevelFailedView.get(), failedAnchor);
}

TEST_F(CameraViewTest, MissingAnchorIsLoggedAndItsViewFreezesTheCamera) {
  Load({.omit = "FreeHandDriverView"});
  EXPECT_EQ(Debug::CountContaining("\"FreeHandDriverView\""), 1);
  Show(e_CAMERA_MODE::FreeHandView);
  camTransform()->SetPosition(Vec3(1.0f, 2.0f, 3.0f));
  Down(Vec2(400, 300));
  Frames(5);
  ExpectNear(camTransform()->position(), Vec3(1.0f, 2.0f, 3.0f));
  // The touch is not even tracked while there is nothing to look at.
  EXPECT_FALSE(cam->_bIsTouch);
}

TEST_F(CameraViewTest, CopyViewsTakeTheAnchorsPoseEveryFrame) {
  Load();
  for (e_CAMERA_MODE mode : {e_CAMERA_MODE::StationView, e_CAMERA_MODE::TrainFullView, e_CAMERA_MODE::FrontView}) {
    SCOPED_TRACE(std::string(NameOf(mode)));
    level->_currentTraget = platform;
    Show(mode);
    Frames(1);
    ExpectSamePose(camTransform(), cam->target.get());
    // The train (and the platform) move on; the camera is with them on the next frame.
    engineObject->transform()->parent()->Translate(Vec3(0, 0, 7), Space::World);
    platform->Translate(Vec3(0, 0, 7), Space::World);
    Frames(1);
    ExpectSamePose(camTransform(), cam->target.get());
  }
}

TEST_F(CameraViewTest, FollowViewSettlesBehindTheAnchorAndLooksAtIt) {
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  Frames(600);
  Transform* anchor = Anchor("FreeHandDriverView");
  ExpectNear(camTransform()->position(), SettledFollowPosition(anchor, 10.0f, 10.0f, 3.5f), 1e-2f);
  const Vec3 toAnchor = glm::normalize(anchor->position() - camTransform()->position());
  EXPECT_GT(glm::dot(camTransform()->forward(), toAnchor), 0.9999f);
}

TEST_F(CameraViewTest, BridgeViewSitsOnItsAnchorAndTurnsTowardsItByDampingTimesFrame) {
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  Frames(1);
  const Quat start = camTransform()->rotation();
  const float angle = AngleBetween(start, bridge->rotation());
  ASSERT_GT(angle, 10.0f);
  cam->SetCameraToStatic(e_CAMERA_MODE::BridgeView_1);
  Frames(1);
  ExpectNear(camTransform()->position(), bridge->position());
  EXPECT_NEAR(AngleBetween(camTransform()->rotation(), bridge->rotation()), angle * (1.0f - 5.0f * kFrame), 0.05f);
  Frames(300);
  EXPECT_LT(AngleBetween(camTransform()->rotation(), bridge->rotation()), 0.05f);
}

TEST_F(CameraViewTest, OnPlaceViewStaysAtTheTracksideAnchorAndWatchesTheEngine) {
  Load();
  level->_currentTraget = trackside;
  Show(e_CAMERA_MODE::FreeHandView);
  cam->SetCameraToStatic(e_CAMERA_MODE::OnPlaceView);
  for (int i = 0; i < 3; ++i) {
    engineObject->transform()->parent()->Translate(Vec3(0, 0, 5), Space::World);
    Frames(1);
    ExpectNear(camTransform()->position(), trackside->position());
    const Vec3 toEngine = glm::normalize(engineObject->transform()->position() - trackside->position());
    EXPECT_GT(glm::dot(camTransform()->forward(), toEngine), 0.9999f);
  }
}

TEST_F(CameraViewTest, LevelCompleteViewLeavesTheCameraWhereItIs) {
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  Frames(30);
  const Vec3 at = camTransform()->position();
  const Quat facing = camTransform()->rotation();
  Show(e_CAMERA_MODE::LevelCompleteView);
  engineObject->transform()->parent()->Translate(Vec3(0, 0, 20), Space::World);
  Frames(30);
  ExpectNear(camTransform()->position(), at);
  EXPECT_LT(AngleBetween(camTransform()->rotation(), facing), 1e-3f);
}

// ---------------------------------------------------------------------------------------------------
// The camera button and the static track cameras (the level controller picks the view)

TEST_F(CameraViewTest, CameraButtonCyclesFrontFullFreeHandFrontAndIsHeldByAStaticCamera) {
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  struct Step {
    e_CAMERA_MODE mode;
    int view;
    const char* anchor;
  };
  const std::vector<Step> steps{{e_CAMERA_MODE::FrontView, 1, "TrainFrontView"},
                                {e_CAMERA_MODE::TrainFullView, 2, "TrainFullView"},
                                {e_CAMERA_MODE::FreeHandView, 0, "FreeHandDriverView"},
                                {e_CAMERA_MODE::FrontView, 1, "TrainFrontView"}};
  for (const Step& s : steps) {
    level->OnChangeCameraButtonClick();
    // The controller re-aims the camera through this call after writing the mode.
    cam->SetTargetForCameraToFollow();
    Frames(1);
    EXPECT_EQ(GlobalVariables::mCameraMode, s.mode);
    EXPECT_EQ(level->iCameraCurrentView, s.view);
    EXPECT_EQ(cam->target.get(), Anchor(s.anchor));
  }

  level->OnStaticCameraEntry(e_CAMERA_MODE::BridgeView_1, nullptr);
  cam->SetCameraToStatic(e_CAMERA_MODE::BridgeView_1);
  level->OnChangeCameraButtonClick();
  Frames(1);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::BridgeView_1);
  EXPECT_EQ(level->iCameraCurrentView, 1);
  EXPECT_EQ(cam->target.get(), bridge);
}

// ---------------------------------------------------------------------------------------------------
// Free-hand look

struct AreaCase {
  const char* name;
  Vec2 start;
  bool drags;
};

class FreeHandAreaTest : public CameraFixture, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(FreeHandAreaTest, ADragCountsOnlyWhenItStartsStrictlyInsideTheArea) {
  const AreaCase& c = GetParam();
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  Frames(1);
  Down(c.start);
  // Right and down: the yaw offset falls and the height rises.
  MoveTo(c.start + Vec2(40.0f, -30.0f));
  MoveTo(c.start + Vec2(80.0f, -60.0f));
  if (c.drags) {
    EXPECT_LT(cam->rotationOffSet.y, 10.0f - 1.0f);
    EXPECT_GT(cam->height, 3.5f + 1.0f);
  } else {
    EXPECT_FLOAT_EQ(cam->rotationOffSet.y, 10.0f);
    EXPECT_FLOAT_EQ(cam->height, 3.5f);
  }
}

// 1280 × 720: the area is 160 < x < 867.1 and 144 < y < 600.
INSTANTIATE_TEST_SUITE_P(Starts, FreeHandAreaTest,
                         ::testing::Values(AreaCase{"Inside", {400, 300}, true},
                                           AreaCase{"BottomFifth", {400, 140}, false},
                                           AreaCase{"TopSixth", {400, 650}, false},
                                           AreaCase{"LeftEighth", {100, 300}, false},
                                           AreaCase{"RightPart", {900, 300}, false},
                                           AreaCase{"OnTheLeftBound", {160, 300}, false},
                                           AreaCase{"OnTheBottomBound", {400, 144}, false}),
                         [](const ::testing::TestParamInfo<AreaCase>& p) { return p.param.name; });

using FreeHandTest = CameraFixture;

TEST_F(FreeHandTest, ADragStartedInsideKeepsWorkingOutsideAndHeightStaysWithinBounds) {
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  Frames(1);
  Down(Vec2(400, 300));
  // Out past the right edge of the area, and down: 800 px right, 50 px down.
  MoveTo(Vec2(1200, 250));
  EXPECT_NEAR(cam->rotationOffSet.y, 10.0f - 800.0f * 0.1f * 0.9f, 1e-3f);
  EXPECT_NEAR(cam->height, 3.5f + 50.0f * 0.1f * 0.9f, 1e-3f);
  // Far up, past the top: the height stops at 3.5.
  MoveTo(Vec2(1250, 700));
  EXPECT_FLOAT_EQ(cam->height, 3.5f);
  // Far down: it stops at 10, and stays there while the impulse decays.
  MoveTo(Vec2(1250, -400));
  EXPECT_FLOAT_EQ(cam->height, 10.0f);
  Frames(20);
  EXPECT_FLOAT_EQ(cam->height, 10.0f);
}

TEST_F(FreeHandTest, TheTurnCoastsWithTheImpulseLosingATenthEachFrame) {
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  Frames(1);
  Down(Vec2(400, 300));
  MoveTo(Vec2(450, 300));  // 50 px: impulse 5 degrees, 4.5 used this frame
  std::vector<float> yaw{cam->rotationOffSet.y};
  Frames(3);  // the finger holds still
  yaw.push_back(cam->rotationOffSet.y);
  Up(Vec2(450, 300));  // and lifts: the drag ends, the impulse still runs down
  yaw.push_back(cam->rotationOffSet.y);
  Frames(1);
  yaw.push_back(cam->rotationOffSet.y);

  EXPECT_NEAR(yaw[0], 10.0f - 4.5f, 1e-4f);
  EXPECT_NEAR(yaw[1], yaw[0] - (4.05f + 3.645f + 3.2805f), 1e-3f);
  EXPECT_NEAR(yaw[2], yaw[1] - 2.95245f, 1e-3f);
  EXPECT_NEAR(yaw[3], yaw[2] - 2.657205f, 1e-3f);
  EXPECT_FALSE(cam->isSingleTouch);
}

TEST_F(FreeHandTest, ADragToTheRightSwingsTheCameraClockwiseSeenFromAbove) {
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  Frames(600);
  Transform* anchor = Anchor("FreeHandDriverView");
  const Vec3 before = camTransform()->position() - anchor->position();
  Down(Vec2(400, 300));
  MoveTo(Vec2(500, 300));
  Frames(120);
  const Vec3 after = camTransform()->position() - anchor->position();
  // Clockwise from above with +X right and +Z ahead: the heading of the offset grows.
  EXPECT_GT(Mathf::DeltaAngle(std::atan2(before.x, before.z) * kRad2Deg, std::atan2(after.x, after.z) * kRad2Deg),
            5.0f);
}

TEST_F(FreeHandTest, ATunnelFreezesTheLookAroundUntilItsExit) {
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  Frames(1);
  Down(Vec2(400, 300));
  MoveTo(Vec2(450, 300));
  const float impulse = cam->xOffset;
  ASSERT_GT(impulse, 1.0f);

  level->OnTunnelEnterTrain(true);
  cam->SetTargetForCameraToFollow();  // the controller re-aims on entry
  const float yaw = cam->rotationOffSet.y;
  const float height = cam->height;
  MoveTo(Vec2(600, 200));
  Up(Vec2(600, 200));
  Frames(10);
  EXPECT_FLOAT_EQ(cam->rotationOffSet.y, yaw);
  EXPECT_FLOAT_EQ(cam->height, height);
  EXPECT_FLOAT_EQ(cam->xOffset, impulse);  // not even decaying

  // Out of the tunnel the held impulse runs down again.
  level->OnTunnelEnterTrain(false);
  Frames(1);
  EXPECT_NEAR(cam->rotationOffSet.y, yaw - impulse * 0.9f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------------
// Driver look

using DriverLookTest = CameraFixture;

TEST_F(DriverLookTest, TurnsATenthOfADegreePerPixelUpToTwentyAndSnapsBackOnRelease) {
  Load();
  Show(e_CAMERA_MODE::DriverView);
  Frames(1);
  Transform* anchor = Anchor("DriverView");
  const float ahead = Yaw(anchor);
  EXPECT_NEAR(Mathf::DeltaAngle(ahead, Yaw(camTransform())), 0.0f, 1e-3f);

  Down(Vec2(400, 300));
  MoveTo(Vec2(550, 300));
  EXPECT_NEAR(cam->rotationOffSet.y, 15.0f, 1e-4f);
  // Damping 100 places the camera at once: the view turns left for a drag to the right.
  EXPECT_NEAR(Mathf::DeltaAngle(ahead, Yaw(camTransform())), -15.0f, 1e-2f);

  MoveTo(Vec2(700, 300));  // 300 px: 30 degrees asked, 20 given
  EXPECT_FLOAT_EQ(cam->rotationOffSet.y, 20.0f);
  EXPECT_FLOAT_EQ(cam->rotationOffSet.x, 30.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(ahead, Yaw(camTransform())), -20.0f, 1e-2f);

  // A sample outside the area (x > 867.1) is ignored: the view holds.
  MoveTo(Vec2(1000, 300));
  EXPECT_FLOAT_EQ(cam->rotationOffSet.x, 30.0f);

  Up(Vec2(1000, 300));
  ExpectNear(cam->rotationOffSet, Vec3(0.0f), 0.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(ahead, Yaw(camTransform())), 0.0f, 1e-2f);
}

TEST_F(DriverLookTest, TheEyeSitsOneMetreBehindTheCabAnchorAtItsHeight) {
  Load();
  Show(e_CAMERA_MODE::DriverView);
  Frames(1);
  Transform* anchor = Anchor("DriverView");
  ExpectNear(camTransform()->position(), anchor->position() - anchor->forward(), 1e-3f);
  EXPECT_GT(glm::dot(camTransform()->forward(), anchor->forward()), 0.9999f);
}

// ---------------------------------------------------------------------------------------------------
// Crash orbit

struct OrbitCase {
  float frameSeconds;
};

class CrashOrbitTest : public CameraFixture, public ::testing::WithParamInterface<OrbitCase> {};

TEST_P(CrashOrbitTest, TurnsAQuarterDegreeEveryFrameWhateverTheFrameTime) {
  Load();
  Show(e_CAMERA_MODE::CrashView);
  Frames(40, GetParam().frameSeconds);
  EXPECT_NEAR(cam->rotationOffSet.y, 40 * 0.25f, 1e-3f);

  // Once the yaw easing has caught up, the camera itself turns 0.25 degrees a frame, 15 units out
  // and 15 above the anchor.
  Frames(1200, GetParam().frameSeconds);
  const float before = Yaw(camTransform());
  Frames(1, GetParam().frameSeconds);
  EXPECT_NEAR(Mathf::DeltaAngle(before, Yaw(camTransform())), -0.25f, 1e-2f);
  Transform* anchor = Anchor("FreeHandDriverView");
  Vec3 offset = camTransform()->position() - anchor->position();
  EXPECT_NEAR(offset.y, 15.0f, 1e-2f);
  offset.y = 0.0f;
  EXPECT_NEAR(glm::length(offset), 15.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, CrashOrbitTest, ::testing::Values(OrbitCase{1.0f / 60.0f}, OrbitCase{1.0f / 30.0f}),
                         [](const ::testing::TestParamInfo<OrbitCase>& p) {
                           return "Every" + std::to_string(static_cast<int>(std::lround(1.0f / p.param.frameSeconds))) +
                                  "th";
                         });

// The level's crash jolts whatever view is shown, then leaves it exactly where it would have been.
TEST_F(CameraViewTest, ACrashShakesTheViewAndTheShakeSettlesWithoutMovingIt) {
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  Frames(600);
  const Vec3 settled = camTransform()->position();
  level->levelCrashed = true;
  float largest = 0.0f;
  for (int frame = 0; frame < 20; ++frame) {
    Frames(1);
    largest = std::max(largest, glm::length(camTransform()->position() - settled));
    EXPECT_NEAR(glm::length(camTransform()->position() - settled), glm::length(cam->shakeOffset()), 1e-3f);
  }
  EXPECT_GT(largest, 0.15f);
  Frames(60);
  EXPECT_EQ(cam->shakeOffset(), Vec3(0.0f));
  ExpectNear(camTransform()->position(), settled, 1e-3f);
  // The flag staying up is the same crash: no second shake.
  Frames(5);
  EXPECT_EQ(cam->shakeOffset(), Vec3(0.0f));
}

// ---------------------------------------------------------------------------------------------------

TEST_F(CameraViewTest, CameraChangerOnlyLogsTheRequest) {
  Load();
  const Vec3 at = camTransform()->position();
  const e_CAMERA_MODE mode = GlobalVariables::mCameraMode;
  CameraChangerHandler* changer = Make("MenuCameraChanger")->AddComponent<CameraChangerHandler>();
  changer->RequestToSwitchCamera(3);
  EXPECT_EQ(Debug::CountContaining("RequestToSwitchCamera :3"), 1);
  EXPECT_EQ(GlobalVariables::mCameraMode, mode);
  ExpectNear(camTransform()->position(), at);
}

}  // namespace
}  // namespace rx::test
