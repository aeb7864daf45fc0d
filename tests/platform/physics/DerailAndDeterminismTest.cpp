// Bodies that leave the rails after a crash, and the same run giving the same result bit for bit.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/physics/KinematicMotion.h"
#include "platform/physics/PathMover.h"
#include "tests/platform/physics/PhysicsTestKit.h"

namespace rx::test {
namespace {

class DerailAndDeterminismTest : public PhysicsFixture {};

float LowestCorner(const BoxCollider* box) {
  detail::Shape s = box->WorldShape(box->transform()->localToWorldMatrix());
  float lowest = s.center.y;
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 p = s.center;
    for (int a = 0; a < 3; ++a) p += s.axis[a] * (((corner >> a) & 1) ? s.half[a] : -s.half[a]);
    lowest = std::min(lowest, p.y);
  }
  return lowest;
}

TEST_F(DerailAndDeterminismTest, DerailedCoachFallsOntoTheGroundAndComesToRest) {
  // Rails on an embankment 1.5 units above the ground; coaches may tumble.
  RailSegment* line = Straight("Line", Vec3(0.0f, 1.5f, 0.0f), Vec3(0.0f, 1.5f, 3000.0f));
  BuiltTrain t = MakeTrain({.coaches = 2, .coachesCanDerail = true});
  Rigidbody* coach = t.bodies[1];
  coach->transform()->SetEulerAngles(Vec3(0.0f));
  t.train->PlaceOnTrack(line, 400.0);
  t.train->SetSpeed(6.0);
  FixedSteps(10);
  // Parking lifts the engine's constraints: it stays on the rails.
  t.bodies[0]->constraints = RigidbodyConstraints::None;
  // The crash lifts the coach's.
  coach->constraints = RigidbodyConstraints::None;
  const Vec3 wheelInCoach = glm::inverse(coach->rotation()) * (t.wheels[2]->position() - coach->position());
  FixedSteps(1);
  EXPECT_EQ(coach->railTrain(), nullptr);
  EXPECT_EQ(t.bodies[0]->railTrain(), t.train);
  EXPECT_EQ(t.bodies[2]->railTrain(), t.train);
  EXPECT_FALSE(t.train->entries()[3].onRails);
  EXPECT_FALSE(t.train->entries()[4].onRails);  // the coach's first wheel went with it
  // It keeps the train's motion and falls.
  EXPECT_NEAR(coach->velocity.z, 6.0f, 0.1f);
  FixedSteps(400);  // 8 s
  EXPECT_TRUE(coach->IsSleeping());
  EXPECT_LT(glm::length(coach->velocity), 0.05f);
  EXPECT_NEAR(LowestCorner(t.boxes[1]), 0.0f, 0.05f);  // resting on the ground plane
  EXPECT_GT(coach->position().z, 400.0f - 20.0f + 0.6f);  // it slid on before friction stopped it
  // Its wheel stayed where it was under it.
  const Vec3 now = glm::inverse(coach->rotation()) * (t.wheels[2]->position() - coach->position());
  EXPECT_LT(glm::length(now - wheelInCoach), 1e-3f);
  // The rest of the train ran on along the rails.
  EXPECT_NEAR(t.bodies[0]->position().y, 1.5f + 2.0f, 1e-4f);
  EXPECT_NEAR(t.train->speed(), 6.0, 1e-9);
  // Put back on the rails (with its constraints restored) it runs with the train again.
  coach->constraints = RigidbodyConstraints::FreezeRotation;
  t.train->Rerail();
  FixedSteps(1);
  EXPECT_EQ(coach->railTrain(), t.train);
  EXPECT_LT(glm::length(coach->position() - (t.train->TrackPoseAt(-20.0f).position + Vec3(0.0f, 2.0f, 0.0f))), 1e-3f);
  EXPECT_NEAR(coach->velocity.z, 6.0f, 1e-4f);
}

TEST_F(DerailAndDeterminismTest, DroppedBoxTumblesAndSettlesOnAFace) {
  // A box dropped on its edge with a spin falls over onto a face and goes to sleep.
  Rigidbody* b = Body("Crate", 50.0f);
  b->transform()->SetPosition(Vec3(0.0f, 4.0f, 0.0f));
  b->transform()->SetEulerAngles(Vec3(30.0f, 10.0f, 20.0f));
  b->angularVelocity = Vec3(1.0f, 0.5f, -2.0f);
  BoxCollider* box = Box(b->gameObject(), Vec3(1.0f, 2.0f, 3.0f));
  FixedSteps(500);
  EXPECT_TRUE(b->IsSleeping());
  EXPECT_NEAR(LowestCorner(box), 0.0f, 0.05f);
  // Lying on a face: one of its axes points straight up.
  const Quat q = b->rotation();
  float best = 0.0f;
  for (const Vec3& axis : {Vectors::right, Vectors::up, Vectors::forward}) best = std::max(best, std::fabs((q * axis).y));
  EXPECT_GT(best, 0.99f);
  // A push wakes it.
  b->AddForce(Vec3(0.0f, 0.0f, 5000.0f), ForceMode::Impulse);
  FixedSteps(1);
  EXPECT_FALSE(b->IsSleeping());
  EXPECT_GT(b->velocity.z, 10.0f);
}

// A run touching every feature: torque, a junction switched on the way, volumes, a kinematic mover, an
// obstacle, a derailment and a free body. Returns every pose and velocity it can see, in order.
std::vector<float> RunScenario() {
  Engine engine;
  auto make = [&](std::string n, int index = -1) {
    if (index >= 0) n += std::to_string(index);
    return engine.CreateObject(std::move(n));
  };
  auto straight = [&](const std::string& n, Vec3 a, Vec3 b, bool on) {
    GameObject* go = make(n);
    auto* s = go->AddComponent<RailSegment>();
    s->curve = RailCurve::Straight(a, b);
    go->AddComponent<BoxCollider>()->SetEnabled(on);
    return s;
  };
  RailSegment* a = straight("A", Vec3(0.0f), Vec3(0, 0, 200), true);
  RailSegment* s = straight("S", Vec3(0, 0, 200), Vec3(0, 0, 900), true);
  GameObject* dgo = make("D");
  auto* d = dgo->AddComponent<RailSegment>();
  d->curve = RailCurve::Spline({Vec3(0, 0, 200), Vec3(0, 0, 260), Vec3(20, 0, 400), Vec3(60, 0, 600)});
  dgo->AddComponent<BoxCollider>()->SetEnabled(false);
  RailSegment::Connect(*a, *s);
  RailSegment::Connect(*a, *d);

  GameObject* root = make("Train");
  auto* train = root->AddComponent<RailTrain>();
  auto* driver = root->AddComponent<WheelDriver>();
  std::vector<Rigidbody*> all;
  for (int i = 0; i < 3; ++i) {
    auto* body = make("Car", i)->AddComponent<Rigidbody>();
    body->mass = 900.0f;
    body->gameObject()->AddComponent<BoxCollider>()->size = Vec3(3, 3, 16);
    if (i == 2) body->constraints = RigidbodyConstraints::FreezeRotation;
    int part = train->AddBody(body, -20.0f * i, 2.0f, i == 2);
    all.push_back(body);
    for (int w = 0; w < 2; ++w) {
      auto* wheel = make("W")->AddComponent<Rigidbody>();
      wheel->mass = 80.0f;
      wheel->maxAngularVelocity = 60.0f;
      train->AddWheel(wheel, 0.45f, -20.0f * i + (w ? -5.0f : 5.0f), part);
      driver->wheels.push_back(wheel);
      all.push_back(wheel);
    }
  }
  driver->torque = 700.0f;
  train->PlaceOnTrack(a, 60.0);
  for (int i = 0; i < 20; ++i) {
    GameObject* v = make("V", i);
    v->transform()->SetPosition(Vec3(0.0f, 2.0f, 100.0f + 25.0f * i));
    auto* box = v->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(8, 8, 3);
  }
  GameObject* car = make("Mover");
  car->AddComponent<BoxCollider>()->size = Vec3(2, 2, 4);
  KinematicMotion::EnsureKinematicBody(car);
  auto* mover = car->AddComponent<PathMover>();
  mover->points = {Vec3(-30, 1, 150), Vec3(30, 1, 150), Vec3(30, 1, 300)};
  mover->loopType = PathMover::LoopType::PingPong;
  mover->speed = 6.0f;
  mover->ResetToStart();
  mover->StartMove();
  auto* crate = make("Crate")->AddComponent<Rigidbody>();
  crate->transform()->SetPosition(Vec3(10, 6, 10));
  crate->transform()->SetEulerAngles(Vec3(20, 30, 40));
  crate->gameObject()->AddComponent<BoxCollider>()->size = Vec3(1, 1, 2);
  all.push_back(crate);
  GameObject* rock = make("Rock");
  rock->transform()->SetPosition(Vec3(0, 2, 700));
  rock->AddComponent<BoxCollider>()->size = Vec3(4, 4, 4);

  std::vector<float> out;
  for (int frame = 0; frame < 1500; ++frame) {
    if (frame == 100) {  // the switch is thrown before the train reaches it
      s->rail()->SetEnabled(false);
      d->rail()->SetEnabled(true);
    }
    if (frame == 900) all[6]->constraints = RigidbodyConstraints::None;
    engine.Tick(1.0f / 60.0f);
    if (frame % 10 != 0) continue;
    for (Rigidbody* b : all) {
      Vec3 p = b->position();
      Quat q = b->rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, b->velocity.x, b->velocity.y, b->velocity.z});
    }
    Vec3 m = car->transform()->position();
    out.insert(out.end(), {m.x, m.y, m.z});
  }
  return out;
}

TEST_F(DerailAndDeterminismTest, TheSameRunTwiceGivesBitIdenticalPositions) {
  std::vector<float> first = RunScenario();
  std::vector<float> second = RunScenario();
  ASSERT_EQ(first.size(), second.size());
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // And the run did move: the lead car went well down the line.
  EXPECT_GT(first[first.size() - 3 - 10 * 10 + 2], 300.0f);  // z of the lead car in the last sample
}

}  // namespace
}  // namespace rx::test
