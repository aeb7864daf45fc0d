#include <gtest/gtest.h>

#include "camera/CameraAnchors.h"
#include "tests/camera/CameraFixture.h"

namespace rx::test {
namespace {

struct DoorSideCase {
  bool doorsOnLeft;
  float side;  // +1 right of the train, -1 left
};

class CameraAnchorsTest : public CameraFixture, public ::testing::WithParamInterface<DoorSideCase> {};

TEST_P(CameraAnchorsTest, FreeDoorViewSettlesBehindTheEngineOnThePlatformSide) {
  Load({.doorsOnLeft = GetParam().doorsOnLeft});
  Show(e_CAMERA_MODE::FreeDoorView);
  Frames(600);
  const Vec3 local = engineObject->transform()->InverseTransformPoint(camTransform()->position());
  const Vec3 anchor = Anchor("FreeDoorView")->localPosition();
  EXPECT_GT(local.x * GetParam().side, 5.0f);
  EXPECT_LT(local.z, anchor.z - 4.0f);
  EXPECT_NEAR(local.y, anchor.y + 3.5f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Sides, CameraAnchorsTest,
                         ::testing::Values(DoorSideCase{false, 1.0f}, DoorSideCase{true, -1.0f}),
                         [](const ::testing::TestParamInfo<DoorSideCase>& p) {
                           return p.param.doorsOnLeft ? "Left" : "Right";
                         });

// The driver's eye from the layout: the default centre-line eye and an eye off to one side of a cab
// (as on the steam engine, which looks past its boiler).
class DriverEyeTest : public CameraFixture, public ::testing::WithParamInterface<CameraAnchors::Layout> {};

TEST_P(DriverEyeTest, DriverEyeSitsWhereTheLayoutPutsItLookingAhead) {
  const CameraAnchors::Layout layout = GetParam();
  Load({.layout = layout});
  Show(e_CAMERA_MODE::DriverView);
  Frames(1);
  const Vec3 eye = engineObject->transform()->InverseTransformPoint(camTransform()->position());
  // The fixture's engine origin stands 0.5 above the rail tops.
  EXPECT_NEAR(eye.z, layout.engineLength * 0.5f - layout.driverEyeBack, 1e-3f);
  EXPECT_NEAR(eye.y + 0.5f, layout.driverEyeHeight, 1e-3f);
  EXPECT_NEAR(eye.x, layout.driverEyeSide, 1e-3f);
  EXPECT_GT(glm::dot(camTransform()->forward(), engineObject->transform()->forward()), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DriverEyeTest,
                         ::testing::Values(CameraAnchors::Layout{},
                                           CameraAnchors::Layout{.engineLength = 16.0f,
                                                                 .driverEyeBack = 7.3f,
                                                                 .driverEyeHeight = 3.7f,
                                                                 .driverEyeSide = 1.25f}),
                         [](const ::testing::TestParamInfo<CameraAnchors::Layout>& p) {
                           return p.param.driverEyeSide == 0.0f ? "Centre" : "OffCentre";
                         });

using CameraAnchorsBasicsTest = CameraFixture;

TEST_F(CameraAnchorsBasicsTest, FreeHandOrbitRestsJustBehindTheEngineHighOverTheRoofs) {
  Load();
  Show(e_CAMERA_MODE::FreeHandView);
  Frames(600);
  const CameraAnchors::Layout layout;
  const Vec3 local = engineObject->transform()->InverseTransformPoint(camTransform()->position());
  // About 4 m over the coach roofs (4.4 above the rails), so the roof under the camera stays a band
  // along the bottom of the picture; just behind the engine's tail, so all of it is in view; just
  // right of the centre line. The fixture's engine origin stands 0.5 above the rail tops.
  const float tail = -layout.engineLength * 0.5f;
  EXPECT_GT(local.y + 0.5f, 8.0f);
  EXPECT_LT(local.z, tail);
  EXPECT_GT(local.z, tail - 3.0f);
  EXPECT_GT(local.x, 1.0f);
  EXPECT_LT(local.x, 3.0f);
}

// The front view looks ahead from just in front of the nose, about the cab windows' height: low
// enough under an overhead line's contact wire (5.6 above the rails) that the wire shows as a thin
// line running away up the middle, not a bar down from the top edge.
TEST_F(CameraAnchorsBasicsTest, FrontViewLooksAheadFromTheNoseWellUnderTheContactWire) {
  Load();
  Show(e_CAMERA_MODE::FrontView);
  Frames(2);
  const CameraAnchors::Layout layout;
  const Vec3 local = engineObject->transform()->InverseTransformPoint(camTransform()->position());
  const Vec3 look = engineObject->transform()->InverseTransformDirection(camTransform()->forward());
  EXPECT_GT(local.z, layout.engineLength * 0.5f);
  EXPECT_LT(local.y + 0.5f, 5.6f - 2.0f);
  EXPECT_GT(local.y + 0.5f, 3.0f);
  EXPECT_GT(look.z, 0.95f);
  EXPECT_LT(look.y, 0.0f);
}

TEST_F(CameraAnchorsBasicsTest, NoEngineNoAnchors) { EXPECT_FALSE(CameraAnchors::AddTo(nullptr, {})); }

}  // namespace
}  // namespace rx::test
