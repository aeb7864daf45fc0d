/*
 * Checks rotation conversion, parent and child poses, aiming, sibling order and how activity
 * passes down the hierarchy. Objects come from the engine fixture and are changed through their
 * transforms; results are read back straight away without stepping a frame, so each change has to
 * take effect immediately.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

using TransformTest = test::EngineFixture;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, EulerRoundTripsAndFollowsTheAxes) {
  struct Case {
    Vec3 euler;
    Vec3 forward;
  };
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}},       // yaw right turns +Z to +X
      {{0, -90, 0}, {-1, 0, 0}},
      {{90, 0, 0}, {0, -1, 0}},      // pitch down
      {{0, 180, 0}, {0, 0, -1}},
      {{30, 45, 10}, {0, 0, 0}},     // round trip only
  };
  for (const auto& c : cases) {
    Quat q = FromEuler(c.euler);
    // A zero forward marks a case with no expected direction, since no rotation can produce one.
    if (c.forward != Vec3(0)) ExpectNear(q * Vectors::forward, c.forward);
    Quat back = FromEuler(ToEuler(q));
    // Rotations are compared rather than angles: at a pitch of 90 degrees, yaw and roll turn about
    // the same axis, so different triples can mean the same rotation.
    EXPECT_LT(AngleBetween(q, back), 0.01f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
}

TEST_F(TransformTest, ChildFollowsParentAndKeepsWorldPoseOnReparent) {
  GameObject* parent = Make("p");
  GameObject* child = Make("c", parent->transform());
  child->transform()->SetLocalPosition({0, 0, 2});
  parent->transform()->SetPosition({1, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  // The parent's yaw turns the local offset (0, 0, 2) into (2, 0, 0); adding its position (1, 0,
  // 0) gives (3, 0, 0).
  ExpectNear(child->transform()->position(), {3, 0, 0});
  ExpectNear(parent->transform()->InverseTransformPoint({3, 0, 0}), {0, 0, 2});
  ExpectNear(parent->transform()->TransformPoint({0, 0, 2}), {3, 0, 0});

  child->transform()->SetParent(nullptr);
  ExpectNear(child->transform()->position(), {3, 0, 0});
  ExpectNear(child->transform()->forward(), {1, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  GameObject* cam = Make("cam");
  cam->transform()->SetPosition({0, 5, -10});
  cam->transform()->LookAt(Vec3(0, 5, 10));
  ExpectNear(cam->transform()->forward(), {0, 0, 1});
  // The argument is a point, not a direction: from (0, 5, -10) the offset is (10, 0, 0), level
  // with the camera, so up stays vertical.
  cam->transform()->LookAt(Vec3(10, 5, -10));
  ExpectNear(cam->transform()->forward(), {1, 0, 0});
  ExpectNear(cam->transform()->up(), {0, 1, 0});
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndRejectCycles) {
  GameObject* p = Make("p");
  GameObject* a = Make("a", p->transform());
  GameObject* b = Make("b", p->transform());
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  // a is already a child of p, so this would close a loop in the hierarchy.
  EXPECT_THROW(p->transform()->SetParent(a->transform()), std::logic_error);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDisablesTheComponents) {
  struct Flag : Behaviour {
    bool on = false;
    void OnEnable() override { on = true; }
    void OnDisable() override { on = false; }
  };
  GameObject* hidden = Make("hidden");
  hidden->SetActive(false);
  GameObject* go = Make("go");
  auto* f = go->AddComponent<Flag>();
  ASSERT_TRUE(f->on);
  // go is never deactivated itself; its new parent alone makes it inactive, and OnDisable must run
  // within this call.
  go->transform()->SetParent(hidden->transform());
  EXPECT_FALSE(f->on);
}

}  // namespace
}  // namespace rx
