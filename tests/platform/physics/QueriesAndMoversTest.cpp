// Ray casts, rays through a screen point, and the waypoint path mover.
#include <gtest/gtest.h>

#include "platform/physics/KinematicMotion.h"
#include "platform/physics/PathMover.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsTestKit.h"

namespace rx::test {
namespace {

// Places colliders, points and movers at hand-computed positions and compares the engine's answers
// with geometry worked out in the test. The ray tests call the static Physics queries directly,
// while the mover tests step the engine and then read the object's transform, so their results
// depend on the time simulated. Within a test, state often carries over from one check to the
// next, so the order of the blocks matters.
class QueriesAndMoversTest : public PhysicsFixture {};

TEST_F(QueriesAndMoversTest, RaycastReturnsTheNearestEnabledColliderOnTheMaskedLayers) {
  GameObject* nearBox = Make("Near");
  nearBox->transform()->SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  // Size is the full edge, so this box spans z 9 to 11 and a ray from the origin meets it at 9.
  BoxCollider* nearCollider = Box(nearBox, Vec3(2.0f));
  GameObject* ball = Make("Ball");
  // Off the ray by 0.3, so the ray enters the sphere at half a chord before its centre: 15 − √(1 −
  // 0.09) ≈ 14.05.
  ball->transform()->SetPosition(Vec3(0.3f, 0.0f, 15.0f));
  auto* sphere = ball->AddComponent<SphereCollider>();
  sphere->radius = 1.0f;
  GameObject* farBox = Make("Far");
  farBox->transform()->SetPosition(Vec3(0.0f, 0.0f, 30.0f));
  // Turned by 45° the box points an edge at the ray, half a diagonal (√2) before its centre, at
  // about 28.59.
  farBox->transform()->SetEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
  Box(farBox, Vec3(2.0f));
  GameObject* zone = Make("Zone");
  zone->transform()->SetPosition(Vec3(0.0f, 0.0f, 5.0f));
  Box(zone, Vec3(2.0f), true);
  zone->layer = 4;

  struct Case {
    const char* name;
    // Runs just before the case's cast and is not undone, so its change also holds for the cases
    // after it.
    std::function<void()> arrange;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expect;  // nullptr: no hit
    float distance;
  };
  // The order matters: Far can be reached only because Near was disabled one case earlier and Ball
  // is deactivated in its own. In the last case both are still out and the zone is masked, so the
  // limit of 20 ends before Far at 28.59.
  const Case cases[] = {
      {"the trigger in front", [] {}, Physics::kInfinity, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, "Zone", 4.0f},
      {"triggers ignored", [] {}, Physics::kInfinity, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, "Near", 9.0f},
      {"layer 4 masked out", [] {}, Physics::kInfinity, ~(1 << 4), QueryTriggerInteraction::Collide, "Near", 9.0f},
      {"nearest disabled", [&] { nearCollider->SetEnabled(false); }, Physics::kInfinity, ~(1 << 4),
       QueryTriggerInteraction::Collide, "Ball", 15.0f - std::sqrt(1.0f - 0.09f)},
      {"object deactivated", [&] { ball->SetActive(false); }, Physics::kInfinity, ~(1 << 4), QueryTriggerInteraction::Collide,
       "Far", 30.0f - std::sqrt(2.0f)},
      {"too short", [] {}, 20.0f, ~(1 << 4), QueryTriggerInteraction::Collide, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    RaycastHit hit;
    // The direction has length 3 on purpose: distances must still come out in world units. If the
    // limit scaled with the direction, 20 would reach to 60 and the last case would hit Far.
    bool any = Physics::Raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 3.0f), hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(any, c.expect != nullptr);
    // The overload without a hit record must agree with the full one, here given a unit direction.
    EXPECT_EQ(Physics::Raycast(Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), c.maxDistance, c.mask, c.triggers), any);
    if (!any) continue;
    EXPECT_EQ(hit.collider->name(), c.expect);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_LT(glm::length(hit.point - Vec3(0.0f, 0.0f, c.distance)), 1e-4f);
    EXPECT_LT(hit.normal.z, 0.0f);
  }
  // Starting inside a box does not hit that box: from inside Far backwards, the zone is next.
  RaycastHit inside;
  // Near and Ball are still out of play from the cases above. The zone's far face lies at z = 6,
  // hence a distance of 24 and a normal along +Z.
  ASSERT_TRUE(Physics::Raycast(Vec3(0.0f, 0.0f, 30.0f), Vec3(0.0f, 0.0f, -1.0f), inside));
  EXPECT_EQ(inside.collider->name(), "Zone");
  EXPECT_NEAR(inside.distance, 24.0f, 1e-4f);
  EXPECT_GT(inside.normal.z, 0.99f);
}

TEST_F(QueriesAndMoversTest, ScreenPointToRayGoesThroughThePointer) {
  const Vec3 eye(1.0f, 2.0f, 3.0f);
  const Quat yawRight = AngleAxis(90.0f, Vectors::up);  // looking along +X
  const Vec2 screen(1280.0f, 720.0f);
  Ray centre = Physics::ScreenPointToRay(eye, yawRight, 60.0f, screen * 0.5f, screen);
  EXPECT_EQ(centre.origin, eye);
  EXPECT_LT(glm::length(centre.direction - Vec3(1.0f, 0.0f, 0.0f)), 1e-5f);
  // The top edge of the screen is half the vertical field of view up.
  Ray top = Physics::ScreenPointToRay(eye, QuatIdentity(), 60.0f, Vec2(640.0f, 720.0f), screen);
  // The arcsine of y gives the elevation only because the direction has unit length.
  EXPECT_NEAR(std::asin(top.direction.y) * kRad2Deg, 30.0f, 1e-3f);
  // The right edge: the horizontal half-angle follows the aspect ratio.
  Ray right = Physics::ScreenPointToRay(eye, QuatIdentity(), 60.0f, Vec2(1280.0f, 360.0f), screen);
  // At mid-height the ray has no vertical part, so x / z is the tangent of the horizontal
  // half-angle: tan 30° · 16/9 ≈ 1.026, about 45.7°.
  EXPECT_NEAR(right.direction.x / right.direction.z, std::tan(30.0f * kDeg2Rad) * 1280.0f / 720.0f, 1e-4f);
  // Orthographic: parallel rays, offset in the camera plane.
  Ray ortho = Physics::ScreenPointToRayOrthographic(eye, QuatIdentity(), 5.0f, Vec2(1280.0f, 0.0f), screen);
  EXPECT_LT(glm::length(ortho.direction - Vectors::forward), 1e-6f);
  // Screen y grows upwards, so (1280, 0) is the bottom right corner: half the height, 5, down and
  // 5 · 16/9 ≈ 8.89 to the right.
  EXPECT_LT(glm::length(ortho.origin - (eye + Vec3(5.0f * 1280.0f / 720.0f, -5.0f, 0.0f))), 1e-4f);
  // A ray through the pointer picks the object under it.
  GameObject* target = Make("Target");
  target->transform()->SetPosition(Vec3(1.0f, 2.0f + 10.0f * std::tan(15.0f * kDeg2Rad), 13.0f));
  Box(target, Vec3(0.5f));
  RaycastHit hit;
  // Pixels from the centre grow with the tangent of the angle, not the angle itself: 15° up is 360
  // · tan 15° / tan 30° ≈ 167 pixels, not 180.
  ASSERT_TRUE(Physics::Raycast(Physics::ScreenPointToRay(eye, QuatIdentity(), 60.0f, Vec2(640.0f, 360.0f + 360.0f * std::tan(15.0f * kDeg2Rad) / std::tan(30.0f * kDeg2Rad)), screen), hit));
  EXPECT_EQ(hit.collider->gameObject(), target);
}

TEST_F(QueriesAndMoversTest, PathMoverFollowsItsPointsByLoopType) {
  // Path of length 8: (0,0,0) → (0,0,4) → (4,0,4); at 2 units/s one pass takes 4 s.
  struct Case {
    PathMover::LoopType loop;
    float seconds;
    Vec3 expect;
    bool moving;
  };
  // Distance is 2 · seconds. Loop after 10 units has driven 2 along the closing diagonal from the
  // last point back to the first, rather than jumping there. PingPong after 18 units has made the
  // round trip of 16 and is 2 into the next pass.
  const Case cases[] = {
      {PathMover::LoopType::None, 3.0f, Vec3(2, 0, 4), true},
      {PathMover::LoopType::None, 6.0f, Vec3(4, 0, 4), false},
      {PathMover::LoopType::Loop, 5.0f, Vec3(4.0f - 2.0f / std::sqrt(2.0f), 0, 4.0f - 2.0f / std::sqrt(2.0f)), true},
      {PathMover::LoopType::PingPong, 5.0f, Vec3(2, 0, 4), true},
      {PathMover::LoopType::PingPong, 9.0f, Vec3(0, 0, 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    GameObject* walker = Make("Walker");
    auto* mover = walker->AddComponent<PathMover>();
    // No speed is set here, so the expected positions rely on the mover's default of 2 units/s.
    mover->points = {Vec3(0, 0, 0), Vec3(0, 0, 4), Vec3(4, 0, 4)};
    mover->loopType = c.loop;
    int completed = 0;
    mover->onPathComplete = [&completed] { ++completed; };
    mover->ResetToStart();
    mover->StartMove();
    Step(c.seconds);
    EXPECT_LT(glm::length(walker->transform()->position() - c.expect), 0.02f);
    EXPECT_EQ(mover->isMoving(), c.moving);
    // Completion is reported once, by a None path that has ended; Loop and PingPong pass their
    // ends without it.
    EXPECT_EQ(completed, c.loop == PathMover::LoopType::None && !c.moving ? 1 : 0);
    engine->DestroyImmediate(walker);
  }
}

TEST_F(QueriesAndMoversTest, PathMoverMovesOnlyWhileStartedAndEnabledAndFacesItsWay) {
  GameObject* section = Make("Section");
  section->transform()->SetPosition(Vec3(100.0f, 0.0f, 0.0f));
  GameObject* car = Make("Car");
  auto* mover = car->AddComponent<PathMover>();
  mover->points = {Vec3(0, 0, 0), Vec3(10, 0, 0)};  // local to the section
  // Must be set before ResetToStart, which then places the car at the section's (100, 0, 0)
  // instead of the world origin.
  mover->pathSpace.Reset(section->transform());
  mover->speed = 5.0f;
  mover->ResetToStart();
  EXPECT_EQ(car->transform()->position(), Vec3(100.0f, 0.0f, 0.0f));
  EXPECT_LT(glm::length(car->transform()->forward() - Vec3(1, 0, 0)), 1e-5f);
  Step(1.0f);
  EXPECT_EQ(car->transform()->position().x, 100.0f);  // not started
  mover->StartMove();
  Step(1.0f);
  EXPECT_NEAR(car->transform()->position().x, 105.0f, 0.01f);
  // Time spent disabled is not made up later: the car stays at 105.
  mover->SetEnabled(false);
  Step(1.0f);
  EXPECT_NEAR(car->transform()->position().x, 105.0f, 0.01f);
  mover->SetEnabled(true);
  mover->Stop();
  Step(1.0f);
  EXPECT_NEAR(car->transform()->position().x, 105.0f, 0.01f);
  mover->StartMove();  // carries on from where it stopped
  Step(0.5f);
  EXPECT_NEAR(car->transform()->position().x, 107.5f, 0.01f);
  // The index names the point being driven to, not the last one passed.
  EXPECT_EQ(mover->currentWaypoint(), 1);
  // A mover that starts away from its path drives to the current point first.
  mover->ResetToStart();
  // Moved after the reset, which would otherwise put the car back on the path. In 0.5 s it covers
  // 2.5 of the 5 units to the first point, facing −Z, the way it drives.
  car->transform()->SetPosition(Vec3(100.0f, 0.0f, 5.0f));
  mover->StartMove();
  Step(0.5f);
  EXPECT_NEAR(car->transform()->position().z, 2.5f, 0.01f);
  EXPECT_LT(glm::length(car->transform()->forward() - Vec3(0, 0, -1)), 1e-4f);
  // The one-step helper does not overshoot.
  Transform* t = car->transform();
  // The result tells whether the target was reached: a step of 1 falls short of a point about 7.5
  // away, while 50 is more than enough and must land exactly on the target.
  EXPECT_FALSE(KinematicMotion::StepTowards(*t, Vec3(100.0f, 0.0f, 10.0f), 1.0f, true));
  EXPECT_TRUE(KinematicMotion::StepTowards(*t, Vec3(100.0f, 0.0f, 3.0f), 50.0f, false));
  EXPECT_EQ(t->position(), Vec3(100.0f, 0.0f, 3.0f));
}

}  // namespace
}  // namespace rx::test
