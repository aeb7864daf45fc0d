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

using CameraAnchorsBasicsTest = CameraFixture;

TEST_F(CameraAnchorsBasicsTest, DriverEyeSitsWhereTheLayoutPutsItLookingAhead) {
  Load();
  Show(e_CAMERA_MODE::DriverView);
  Frames(1);
  const CameraAnchors::Layout layout;
  const Vec3 eye = engineObject->transform()->InverseTransformPoint(camTransform()->position());
  // The fixture's engine origin stands 0.5 above the rail tops.
  EXPECT_NEAR(eye.z, layout.engineLength * 0.5f - layout.driverEyeBack, 1e-3f);
  EXPECT_NEAR(eye.y + 0.5f, layout.driverEyeHeight, 1e-3f);
  EXPECT_GT(glm::dot(camTransform()->forward(), engineObject->transform()->forward()), 0.9999f);
}

TEST_F(CameraAnchorsBasicsTest, NoEngineNoAnchors) { EXPECT_FALSE(CameraAnchors::AddTo(nullptr, {})); }

}  // namespace
}  // namespace rx::test
