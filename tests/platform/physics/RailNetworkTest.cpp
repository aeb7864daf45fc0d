// The track network: curves, junctions that follow the enabled rails both ways, buffer stops, sections
// that join by position, and the placement of every body along the track.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/PhysicsTestKit.h"

namespace rx::test {
namespace {

class RailNetworkTest : public PhysicsFixture {
 protected:
  // A short train: engine with two wheels (8 units long) and a solid box.
  BuiltTrain ShortTrain() {
    TrainLayout layout;
    layout.boxSize = Vec3(3.0f, 3.0f, 8.0f);
    BuiltTrain t = MakeTrain(layout);
    t.train->bufferMargin = 4.0f;
    return t;
  }
  void RunFor(BuiltTrain& t, double speed, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
      t.train->SetSpeed(speed);
      FixedSteps(1);
    }
  }
};

TEST_F(RailNetworkTest, CurvesHaveTheirLengthTangentAndNearestPoint) {
  RailCurve arc = RailCurve::Arc(Vec3(0.0f), 0.0f, 100.0f, 90.0f);
  EXPECT_NEAR(arc.length(), 100.0 * kPi / 2.0, 1e-3);
  // A right turn from heading +Z ends at (R, 0, R) heading +X.
  EXPECT_NEAR(glm::length(arc.PositionAt(arc.length()) - Vec3(100.0f, 0.0f, 100.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(arc.TangentAt(arc.length()) - Vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(arc.HeadingAt(arc.length()), 90.0f, 1e-3f);
  RailCurve left = RailCurve::Arc(Vec3(0.0f), 0.0f, 50.0f, -90.0f, 10.0f);
  EXPECT_NEAR(glm::length(left.PositionAt(left.length()) - Vec3(-50.0f, 10.0f, 50.0f)), 0.0f, 1e-3f);

  std::vector<Vec3> pts = {Vec3(0, 0, 0), Vec3(0, 0, 30), Vec3(20, 0, 50), Vec3(20, 0, 120)};
  RailCurve spline = RailCurve::Spline(pts);
  for (const Vec3& p : pts) {
    double s = spline.ClosestDistance(p);
    EXPECT_LT(glm::length(spline.PositionAt(s) - p), 1e-2f);  // passes through every point
  }
  EXPECT_GT(spline.length(), 30.0 + std::sqrt(800.0) + 70.0 - 1.0);
  EXPECT_NEAR(glm::length(spline.TangentAt(0.0) - Vec3(0, 0, 1)), 0.0f, 1e-2f);
  EXPECT_NEAR(glm::length(spline.TangentAt(spline.length()) - Vec3(0, 0, 1)), 0.0f, 1e-2f);
  // A point 20 units outside the arc, level with arc length 50 (angle 0.5 rad), projects onto it there.
  const Vec3 outward(-std::cos(0.5f), 0.0f, std::sin(0.5f));
  EXPECT_NEAR(arc.ClosestDistance(Vec3(100.0f, 0.0f, 0.0f) + outward * 120.0f), 50.0, 1e-2);
  EXPECT_NEAR(RailCurve::Straight(Vec3(0.0f), Vec3(0, 0, 10)).ClosestDistance(Vec3(4, 1, 20)), 10.0, 1e-9);
}

TEST_F(RailNetworkTest, BodiesArePlacedAlongTheCurveAtTheirOffsets) {
  RailSegment* arc = Segment("Arc", RailCurve::Arc(Vec3(0.0f), 0.0f, 200.0f, 90.0f));
  BuiltTrain t = MakeTrain({.coaches = 2});
  t.train->PlaceOnTrack(arc, 150.0);
  RunFor(t, 10.0, 2.0f);
  const Vec3 centre(200.0f, 0.0f, 0.0f);
  for (size_t i = 0; i < t.bodies.size(); ++i) {
    SCOPED_TRACE(i);
    Rigidbody* b = t.bodies[i];
    double s = 150.0 + 20.0 - 20.0 * static_cast<double>(i);  // 2 s at 10 units/s, then its offset
    RailPose pose = arc->PoseAt(s);
    EXPECT_LT(glm::length(b->position() - (pose.position + Vec3(0.0f, 2.0f, 0.0f))), 1e-3f);
    EXPECT_NEAR(glm::length(Vec3(b->position().x, 0.0f, b->position().z) - centre), 200.0f, 1e-2f);
    EXPECT_GT(glm::dot(b->transform()->forward(), pose.forward), 0.99999f);
    EXPECT_LT(glm::length(b->velocity - pose.forward * 10.0f), 1e-3f);
  }
  // A wheel keeps its axle (local X) on the track's right while it spins.
  RailPose wheelPose = arc->PoseAt(170.0 + 5.0);
  EXPECT_GT(glm::dot(t.wheels[0]->transform()->right(), wheelPose.right), 0.9999f);
}

TEST_F(RailNetworkTest, JunctionSendsTheTrainOntoTheEnabledRailAndBackwardsToWhereItCame) {
  struct Case {
    bool diverted;
    const char* expect;
  };
  for (const Case c : {Case{false, "Straight"}, Case{true, "Diverging"}}) {
    SCOPED_TRACE(c.expect);
    RailSegment* approach = Straight("Approach", Vec3(0.0f), Vec3(0.0f, 0.0f, 100.0f));
    RailSegment* straight = Straight("Straight", Vec3(0.0f, 0.0f, 100.0f), Vec3(0.0f, 0.0f, 400.0f), !c.diverted);
    RailSegment* diverging = Segment("Diverging", RailCurve::Arc(Vec3(0.0f, 0.0f, 100.0f), 0.0f, 300.0f, 30.0f), c.diverted);
    RailSegment::Connect(*approach, *straight);
    RailSegment::Connect(*approach, *diverging);
    BuiltTrain t = ShortTrain();
    t.train->PlaceOnTrack(approach, 50.0);
    RunFor(t, 20.0, 6.0f);  // 120 units: well past the junction
    ASSERT_NE(t.train->SegmentAt(), nullptr);
    EXPECT_EQ(t.train->SegmentAt()->name(), c.expect);
    EXPECT_EQ(t.bodies[0]->position().x > 5.0f, c.diverted);
    // Flip the switch behind the train: backing up still leads over the junction to the approach.
    straight->rail()->SetEnabled(c.diverted);
    diverging->rail()->SetEnabled(!c.diverted);
    RunFor(t, -20.0, 6.0f);
    EXPECT_EQ(t.train->SegmentAt()->name(), "Approach");
    EXPECT_NEAR(t.train->DistanceOnSegmentAt(), 50.0, 1e-3);
    for (GameObject* go : {approach->gameObject(), straight->gameObject(), diverging->gameObject(), t.root})
      engine->DestroyImmediate(go);
    for (Rigidbody* b : t.bodies) engine->DestroyImmediate(b->gameObject());
    for (Rigidbody* w : t.wheels) engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(RailNetworkTest, ReversingOverAMergeFollowsTheEnabledRail) {
  for (bool mainEnabled : {true, false}) {
    SCOPED_TRACE(mainEnabled);
    // Two tracks run together into one: reversing off the joined track takes whichever is enabled.
    RailSegment* main = Straight("Main", Vec3(0.0f, 0.0f, -200.0f), Vec3(0.0f));
    RailSegment* branch = Segment("Branch", RailCurve::Spline({Vec3(40, 0, -200), Vec3(30, 0, -120), Vec3(2, 0, -30), Vec3(0, 0, 0)}));
    RailSegment* joined = Straight("Joined", Vec3(0.0f), Vec3(0.0f, 0.0f, 300.0f));
    RailSegment::Connect(*main, *joined);
    RailSegment::Connect(*branch, *joined);
    main->rail()->SetEnabled(mainEnabled);
    branch->rail()->SetEnabled(!mainEnabled);
    BuiltTrain t = ShortTrain();
    t.train->PlaceOnTrack(joined, 60.0);
    RunFor(t, -20.0, 7.0f);
    EXPECT_EQ(t.train->SegmentAt()->name(), mainEnabled ? "Main" : "Branch");
    EXPECT_EQ(t.bodies[0]->position().x > 1.0f, !mainEnabled);
    // Its velocity points backwards along the track it is on.
    EXPECT_LT(glm::dot(t.bodies[0]->velocity, t.train->TrackPoseAt().forward), -19.9f);
    for (GameObject* go : {main->gameObject(), branch->gameObject(), joined->gameObject(), t.root}) engine->DestroyImmediate(go);
    for (Rigidbody* b : t.bodies) engine->DestroyImmediate(b->gameObject());
    for (Rigidbody* w : t.wheels) engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(RailNetworkTest, BufferStopHaltsTheTrainAndReportsOneCollisionWithTheStop) {
  for (bool forwards : {true, false}) {
    SCOPED_TRACE(forwards);
    std::vector<std::string> log;
    RailSegment* line = Straight("Line", Vec3(0.0f), Vec3(0.0f, 0.0f, 100.0f));
    GameObject* stopObject = Make(forwards ? "EndBuffer" : "StartBuffer");
    stopObject->transform()->SetPosition(Vec3(0.0f, 1.0f, forwards ? 102.0f : -2.0f));
    BoxCollider* stop = Box(stopObject, Vec3(3.0f, 2.0f, 2.0f));
    (forwards ? line->endStop : line->startStop).Reset(stop);
    BuiltTrain t = ShortTrain();
    Record(t.bodies[0]->gameObject(), log);
    Record(stopObject, log);
    t.train->PlaceOnTrack(line, 50.0);
    t.driver->torque = forwards ? 300.0f : -300.0f;
    FixedSteps(800);  // keeps pushing against the stop for seconds
    EXPECT_EQ(t.train->speed(), 0.0);
    // The reference body halts with its outermost wheel (5 units out) plus bufferMargin (4) left.
    const float end = forwards ? 100.0f - 9.0f : 9.0f;
    EXPECT_NEAR(t.bodies[0]->position().z, end, 1e-3f);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(Count(log, "Engine hit " + stopObject->name), 1);
    EXPECT_EQ(Count(log, stopObject->name + " hit Engine"), 1);
    auto* rec = t.bodies[0]->GetComponent<EventRecorder>();
    ASSERT_EQ(rec->collisions.size(), 1u);
    EXPECT_EQ(rec->collisions[0].collider, stop);
    ASSERT_EQ(rec->collisions[0].contactCount(), 1);
    EXPECT_NEAR(rec->collisions[0].GetContact(0).normal.z, forwards ? -1.0f : 1.0f, 1e-5f);
    // Backing away ends the contact; driving in again reports it again.
    t.driver->torque = -t.driver->torque;
    FixedSteps(100);
    t.driver->torque = -t.driver->torque;
    FixedSteps(800);
    EXPECT_EQ(Count(log, "Engine hit " + stopObject->name), 2);
    for (GameObject* go : {line->gameObject(), stopObject, t.root}) engine->DestroyImmediate(go);
    for (Rigidbody* b : t.bodies) engine->DestroyImmediate(b->gameObject());
    for (Rigidbody* w : t.wheels) engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(RailNetworkTest, UnlinkedSectionsJoinWhereTheyMeet) {
  // A section moved into place at the end of another (as the endless track does) is driven onto; one
  // that is out of line or switched off leaves an open end.
  struct Case {
    Vec3 secondStart;
    bool railEnabled;
    bool joins;
  };
  const Case cases[] = {{Vec3(0, 0, 100), true, true}, {Vec3(0, 0, 100.02f), true, true},
                        {Vec3(0, 0, 100), false, false}, {Vec3(3, 0, 100), true, false}};
  for (const Case& c : cases) {
    RailSegment* first = Straight("First", Vec3(0.0f), Vec3(0.0f, 0.0f, 100.0f));
    GameObject* section = Make("Section");
    section->transform()->SetPosition(Vec3(0.0f, 0.0f, 5000.0f));
    RailSegment* second = Straight("Second", Vec3(0.0f), Vec3(0.0f, 0.0f, 200.0f), c.railEnabled);
    second->transform()->SetParent(section->transform(), false);
    section->transform()->SetPosition(c.secondStart);  // moved into place
    BuiltTrain t = ShortTrain();
    t.train->PlaceOnTrack(first, 40.0);
    RunFor(t, 20.0, 5.0f);
    EXPECT_EQ(t.train->SegmentAt()->name(), c.joins ? "Second" : "First");
    for (GameObject* go : {first->gameObject(), section, t.root}) engine->DestroyImmediate(go);
    for (Rigidbody* b : t.bodies) engine->DestroyImmediate(b->gameObject());
    for (Rigidbody* w : t.wheels) engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(RailNetworkTest, AnUnplacedTrainSnapsToTheNearestRailAtItsFirstStep) {
  Straight("Far", Vec3(50.0f, 0.0f, 0.0f), Vec3(50.0f, 0.0f, 500.0f));
  RailSegment* near = Straight("Near", Vec3(0.0f), Vec3(0.0f, 0.0f, 500.0f));
  BuiltTrain t = ShortTrain();
  t.bodies[0]->transform()->SetPosition(Vec3(1.0f, 2.5f, 137.0f));  // where a spawner put it
  EXPECT_FALSE(t.train->isPlaced());
  FixedSteps(1);
  ASSERT_TRUE(t.train->isPlaced());
  EXPECT_EQ(t.train->SegmentAt(), near);
  EXPECT_NEAR(t.train->DistanceOnSegmentAt(), 137.0, 1e-3);
  EXPECT_LT(glm::length(t.bodies[0]->position() - Vec3(0.0f, 2.0f, 137.0f)), 1e-3f);
}

}  // namespace
}  // namespace rx::test
