// Speed of a train on rails from wheel torque, mass and drag, against the closed form of the step rule
// (see RailTrain.h); drag that stops a train; the wheels' maxAngularVelocity as a speed cap; the drag
// formula on a free body.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/PhysicsTestKit.h"

namespace rx::test {
namespace {

class TrainDynamicsTest : public PhysicsFixture {
 protected:
  TrainDynamicsTest() { Straight("Track", Vec3(0.0f), Vec3(0.0f, 0.0f, 20000.0f)); }
};

struct TorqueCase {
  const char* name;
  float torque;       // per wheel, each step
  int coaches;
  float wheelRadius;
  float bodyDrag;     // on every engine and coach
  float wheelDrag;    // linear drag of every wheel
  float angularDrag;  // of every wheel
  int steps;
};

TEST_F(TrainDynamicsTest, SpeedAfterNStepsMatchesTheClosedForm) {
  const TorqueCase cases[] = {
      {"no drag", 400.0f, 0, 0.5f, 0.0f, 0.0f, 0.0f, 150},
      {"engine and coaches with drag", 900.0f, 2, 0.5f, 0.4f, 0.0f, 0.05f, 300},
      {"braking wheels (drag 3)", 900.0f, 2, 0.45f, 0.0f, 3.0f, 0.05f, 200},
      {"large wheels, angular drag only", 600.0f, 1, 1.2f, 0.0f, 0.0f, 2.0f, 250},
      {"torque backwards", -500.0f, 1, 0.5f, 0.1f, 0.0f, 0.05f, 120},
  };
  for (const TorqueCase& c : cases) {
    SCOPED_TRACE(c.name);
    TrainLayout layout;
    layout.coaches = c.coaches;
    layout.wheelRadius = c.wheelRadius;
    layout.colliders = false;
    BuiltTrain t = MakeTrain(layout);
    for (Rigidbody* b : t.bodies) b->drag = c.bodyDrag;
    for (Rigidbody* w : t.wheels) {
      w->drag = c.wheelDrag;
      w->angularDrag = c.angularDrag;
      w->maxAngularVelocity = 1e6f;
    }
    t.train->PlaceOnTrack(world().segments()[0], 1000.0);
    t.driver->torque = c.torque;
    FixedSteps(c.steps);

    // Closed form of v ← (v + a·Δt)·k from rest: v_n = a·Δt·k·(1 − kⁿ)/(1 − k).
    const double dt = kStep;
    const double r = c.wheelRadius;
    const double wheelInertiaMass = 0.5 * layout.wheelMass;  // ½·m·r² over r²
    const int wheels = static_cast<int>(t.wheels.size());
    double mass = layout.engineMass + c.coaches * layout.coachMass + wheels * (layout.wheelMass + wheelInertiaMass);
    double kept = (layout.engineMass + c.coaches * layout.coachMass) * std::max(0.0, 1.0 - c.bodyDrag * dt) +
                  wheels * (layout.wheelMass * std::max(0.0, 1.0 - c.wheelDrag * dt) +
                            wheelInertiaMass * std::max(0.0, 1.0 - c.angularDrag * dt));
    double k = kept / mass;
    double a = wheels * c.torque / r / mass;
    double expected = k < 1.0 ? a * dt * k * (1.0 - std::pow(k, c.steps)) / (1.0 - k) : a * dt * c.steps;

    EXPECT_NEAR(t.train->speed(), expected, std::fabs(expected) * 1e-5);
    Rigidbody* probe = t.wheels[0];
    EXPECT_NEAR(glm::length(probe->velocity), std::fabs(expected), std::fabs(expected) * 1e-5);
    EXPECT_NEAR(probe->velocity.z, expected, std::fabs(expected) * 1e-5);  // the track runs along +Z
    // The wheel rolls: ω = v / r about its right axis (+X here).
    EXPECT_NEAR(probe->angularVelocity.x, expected / r, std::fabs(expected / r) * 1e-5);
    // The game's speed units read off the probe: integer part of |v|² / 5.
    EXPECT_EQ(static_cast<int>(glm::dot(probe->velocity, probe->velocity) / 5.0f),
              static_cast<int>(expected * expected / 5.0));
    engine->DestroyImmediate(t.root);
    for (Rigidbody* b : t.bodies) engine->DestroyImmediate(b->gameObject());
    for (Rigidbody* w : t.wheels) engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(TrainDynamicsTest, HighDragStopsAMovingTrainWithinTheExpectedSteps) {
  struct Case {
    const char* name;
    float engineDrag;
    float othersDrag;  // coaches and wheels (linear and angular)
    int expectedSteps;
  };
  // Drag of 50 or more on every body keeps nothing of the speed: one step. On the engine alone the
  // train keeps the share of the mass the others carry, k = 1 − 1000/M per step, until it is under
  // 0.005 units/s: 20·kⁿ < 0.005.
  const TrainLayout layout{.coaches = 2};
  const double mass = 1000.0 + 2 * 800.0 + 6 * 150.0;
  const int engineOnlySteps = static_cast<int>(std::ceil(std::log(0.005 / 20.0) / std::log(1.0 - 1000.0 / mass)));
  const Case cases[] = {
      {"drag 100 everywhere", 100.0f, 100.0f, 1},
      {"drag 1000 everywhere", 1000.0f, 1000.0f, 1},
      {"drag 100 on the engine", 100.0f, 0.0f, engineOnlySteps},
      {"drag 1000 on the engine", 1000.0f, 0.0f, engineOnlySteps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuiltTrain t = MakeTrain(layout);
    t.bodies[0]->drag = c.engineDrag;
    for (size_t i = 1; i < t.bodies.size(); ++i) t.bodies[i]->drag = c.othersDrag;
    for (Rigidbody* w : t.wheels) {
      w->drag = c.othersDrag;
      w->angularDrag = c.othersDrag;
      w->maxAngularVelocity = 1e6f;
    }
    t.train->PlaceOnTrack(world().segments()[0], 1000.0);
    t.train->SetSpeed(20.0);
    int steps = 0;
    while (t.train->speed() != 0.0 && steps < 10000) {
      FixedSteps(1);
      ++steps;
    }
    EXPECT_EQ(steps, c.expectedSteps);
    EXPECT_EQ(t.wheels[0]->velocity, Vec3(0.0f));
    engine->DestroyImmediate(t.root);
    for (Rigidbody* b : t.bodies) engine->DestroyImmediate(b->gameObject());
    for (Rigidbody* w : t.wheels) engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(TrainDynamicsTest, ZeroingEveryBodysVelocityStopsTheTrainAtOnce) {
  // What the level controller's freeze does: velocity and angular velocity of every body set to 0.
  BuiltTrain t = MakeTrain({.coaches = 1});
  t.train->PlaceOnTrack(world().segments()[0], 500.0);
  t.train->SetSpeed(15.0);
  FixedSteps(3);
  ASSERT_NEAR(t.train->speed(), 15.0, 1e-9);
  for (Rigidbody* b : t.bodies) b->velocity = Vec3(0.0f);
  for (Rigidbody* w : t.wheels) {
    w->velocity = Vec3(0.0f);
    w->angularVelocity = Vec3(0.0f);
  }
  const double before = t.train->DistanceOnSegmentAt();
  FixedSteps(1);
  EXPECT_EQ(t.train->speed(), 0.0);
  EXPECT_EQ(t.train->DistanceOnSegmentAt(), before);
  // Stopping only the engine shares its loss over the train, as joints would.
  t.train->SetSpeed(10.0);
  FixedSteps(1);
  t.bodies[0]->velocity = Vec3(0.0f);
  FixedSteps(1);
  const double mass = 1000.0 + 800.0 + 4 * 150.0;
  EXPECT_NEAR(t.train->speed(), 10.0 * (mass - 1000.0) / mass, 1e-4);
}

TEST_F(TrainDynamicsTest, MaxAngularVelocityOfTheWheelsCapsTheSpeed) {
  BuiltTrain t = MakeTrain({.coaches = 1, .wheelRadius = 0.5f});
  for (Rigidbody* w : t.wheels) w->maxAngularVelocity = 50.0f;
  t.wheels[3]->maxAngularVelocity = 40.0f;  // the slowest wheel decides: 40 rad/s × 0.5 = 20 units/s
  t.train->PlaceOnTrack(world().segments()[0], 500.0);
  t.driver->torque = 5000.0f;
  FixedSteps(600);
  EXPECT_DOUBLE_EQ(t.train->speed(), 20.0);
  EXPECT_FLOAT_EQ(glm::length(t.wheels[0]->velocity), 20.0f);
  EXPECT_FLOAT_EQ(glm::length(t.wheels[3]->angularVelocity), 40.0f);
  // Speed units at the cap: 20² / 5.
  EXPECT_EQ(static_cast<int>(glm::dot(t.wheels[0]->velocity, t.wheels[0]->velocity) / 5.0f), 80);
  // Backwards the same cap holds.
  t.driver->torque = -5000.0f;
  FixedSteps(600);
  EXPECT_DOUBLE_EQ(t.train->speed(), -20.0);
}

TEST_F(TrainDynamicsTest, FreeBodyLosesTheFractionItsDragAndTheStepGiveIt) {
  struct Case {
    float drag;
    float angularDrag;
    int steps;
  };
  const Case cases[] = {{0.0f, 0.0f, 10}, {5.0f, 0.5f, 10}, {3.0f, 3.0f, 25}, {50.0f, 60.0f, 1}, {100.0f, 1000.0f, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    Rigidbody* b = Body("Free", 2.0f);
    b->useGravity = false;
    b->transform()->SetPosition(Vec3(0.0f, 100.0f, 0.0f));
    b->drag = c.drag;
    b->angularDrag = c.angularDrag;
    b->velocity = Vec3(10.0f, 0.0f, 0.0f);
    b->angularVelocity = Vec3(0.0f, 2.0f, 0.0f);
    FixedSteps(c.steps);
    float keep = std::pow(std::max(0.0f, 1.0f - c.drag * kStep), static_cast<float>(c.steps));
    float keepAngular = std::pow(std::max(0.0f, 1.0f - c.angularDrag * kStep), static_cast<float>(c.steps));
    EXPECT_NEAR(b->velocity.x, 10.0f * keep, 1e-4f);
    EXPECT_NEAR(b->angularVelocity.y, 2.0f * keepAngular, 1e-5f);
    engine->DestroyImmediate(b->gameObject());
  }
}

}  // namespace
}  // namespace rx::test
