// One fixed step of a level-sized physics world: a 6 km loop of track (straights, arcs, splines) with
// 4 junctions and their sidings, 400 trigger volumes along it, scenery, the player's train (an engine
// and 4 coaches on 12 wheels, driven by wheel torque) and 6 kinematic movers crossing the line.
// Budget on the development machine: at most 40 µs per fixed step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicMotion.h"
#include "platform/physics/PathMover.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace rx;

class Throttle : public Behaviour {
 public:
  std::vector<Rigidbody*> wheels;
  void FixedUpdate() override {
    for (Rigidbody* w : wheels) w->AddRelativeTorque(Vec3(900.0f, 0.0f, 0.0f));
  }
};

RailSegment* MakeSegment(Engine& e, const std::string& name, const RailCurve& curve, bool enabled = true) {
  GameObject* go = e.CreateObject(name);
  auto* seg = go->AddComponent<RailSegment>();
  seg->curve = curve;
  auto* rail = go->AddComponent<BoxCollider>();
  rail->size = Vec3(3.0f, 0.3f, static_cast<float>(curve.length()));
  rail->SetEnabled(enabled);
  return seg;
}

struct Level {
  std::unique_ptr<Engine> engine;
  RailTrain* train = nullptr;
  std::vector<RailSegment*> main;
};

Level BuildLevel() {
  Level level;
  level.engine = std::make_unique<Engine>();
  Engine& e = *level.engine;

  // The loop: 2 km up +Z, a half circle of radius 300 to the right, 2 km back (gentle splines), and
  // the half circle home; 100 m straights, 30° arcs.
  std::vector<RailSegment*>& main = level.main;
  for (int i = 0; i < 20; ++i)
    main.push_back(MakeSegment(e, "Up" + std::to_string(i), RailCurve::Straight(Vec3(0, 0, 100.0f * i), Vec3(0, 0, 100.0f * (i + 1)))));
  for (int i = 0; i < 6; ++i) {
    RailCurve arc = RailCurve::Arc(main.back()->curve.PositionAt(main.back()->length()), 30.0f * i, 300.0f, 30.0f);
    main.push_back(MakeSegment(e, "Far" + std::to_string(i), arc));
  }
  for (int i = 0; i < 20; ++i) {
    float z0 = 2000.0f - 100.0f * i;
    float z1 = z0 - 100.0f;
    float wiggle = (i % 2 == 0) ? 0.6f : -0.6f;
    main.push_back(MakeSegment(e, "Down" + std::to_string(i),
                               RailCurve::Spline({Vec3(600, 0, z0), Vec3(600 + wiggle, 0, z0 - 50.0f), Vec3(600, 0, z1)})));
  }
  for (int i = 0; i < 6; ++i) {
    RailCurve arc = RailCurve::Arc(main.back()->curve.PositionAt(main.back()->length()), 180.0f + 30.0f * i, 300.0f, 30.0f);
    main.push_back(MakeSegment(e, "Home" + std::to_string(i), arc));
  }
  for (size_t i = 0; i < main.size(); ++i) RailSegment::Connect(*main[i], *main[(i + 1) % main.size()]);

  // Four junctions, each with a switched-off siding (an arc and a spur with a buffer).
  for (int j = 0; j < 4; ++j) {
    RailSegment* at = main[j < 2 ? 5 + 7 * j : 30 + 7 * (j - 2)];
    RailSegment* siding = MakeSegment(e, "Siding" + std::to_string(j),
                                      RailCurve::Arc(at->curve.PositionAt(at->length()), at->curve.HeadingAt(at->length()), 400.0f, -20.0f), false);
    RailPose sEnd = siding->PoseAt(siding->length());
    RailSegment* spur = MakeSegment(e, "Spur" + std::to_string(j), RailCurve::Straight(sEnd.position, sEnd.position + sEnd.forward * 110.0f));
    RailSegment::Connect(*at, *siding);
    RailSegment::Connect(*siding, *spur);
  }

  // 400 trigger volumes every 15 units along the loop, and scenery beside it.
  double total = 0.0;
  for (RailSegment* s : main) total += s->length();
  int placed = 0;
  double along = 0.0;
  for (RailSegment* s : main) {
    for (; placed < 400 && along < s->length(); along += total / 400.0, ++placed) {
      RailPose p = s->PoseAt(along);
      GameObject* v = e.CreateObject("Volume" + std::to_string(placed));
      v->transform()->SetPositionAndRotation(p.position + Vec3(0, 2, 0), p.rotation);
      auto* box = v->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = Vec3(6.0f, 6.0f, 3.0f);
      if (placed % 10 == 0) {
        GameObject* house = e.CreateObject("House" + std::to_string(placed));
        house->transform()->SetPositionAndRotation(p.position + p.right * 12.0f + Vec3(0, 3, 0), p.rotation);
        house->AddComponent<BoxCollider>()->size = Vec3(8.0f, 6.0f, 10.0f);
      }
    }
    along -= s->length();
  }

  // The player's train: engine (4 wheels) and 4 coaches (2 wheels each).
  GameObject* root = e.CreateObject("Train");
  level.train = root->AddComponent<RailTrain>();
  auto* throttle = root->AddComponent<Throttle>();
  for (int i = 0; i < 5; ++i) {
    auto* body = e.CreateObject(i == 0 ? "Engine" : "Compartment" + std::to_string(i))->AddComponent<Rigidbody>();
    body->mass = i == 0 ? 4000.0f : 2500.0f;
    body->constraints = RigidbodyConstraints::FreezeRotation;
    auto* box = body->gameObject()->AddComponent<BoxCollider>();
    box->size = Vec3(3.0f, 3.5f, 18.0f);
    int part = level.train->AddBody(body, -20.0f * i, 2.2f, i > 0);
    int wheels = i == 0 ? 4 : 2;
    for (int w = 0; w < wheels; ++w) {
      auto* wheel = e.CreateObject("Wheel")->AddComponent<Rigidbody>();
      wheel->mass = 200.0f;
      wheel->maxAngularVelocity = 50.0f;
      float offset = -20.0f * i + (wheels == 4 ? -7.5f + 5.0f * w : (w ? -6.0f : 6.0f));
      level.train->AddWheel(wheel, 0.45f, offset, part);
      throttle->wheels.push_back(wheel);
    }
  }
  level.train->bufferMargin = 9.0f;
  level.train->PlaceOnTrack(main[1], 50.0);

  // Six kinematic movers: cars driving up to level crossings and back, and a computer train on the
  // neighbouring track, all close enough to the line to meet the train in the broad phase.
  for (int m = 0; m < 6; ++m) {
    GameObject* car = e.CreateObject("Mover" + std::to_string(m));
    car->AddComponent<BoxCollider>()->size = m == 5 ? Vec3(3.0f, 3.5f, 40.0f) : Vec3(2.0f, 1.5f, 4.0f);
    KinematicMotion::EnsureKinematicBody(car);
    auto* mover = car->AddComponent<PathMover>();
    if (m == 5) {
      mover->points = {Vec3(-8, 2, 0), Vec3(-8, 2, 2000)};
      mover->speed = 15.0f;
    } else {
      float z = 150.0f + 350.0f * m;
      mover->points = {Vec3(-30, 1, z), Vec3(-4, 1, z)};
      mover->speed = 8.0f;
    }
    mover->loopType = PathMover::LoopType::PingPong;
    mover->ResetToStart();
    mover->StartMove();
  }
  for (int i = 0; i < 50; ++i) e.Tick(0.02f);  // up to speed, contacts settled
  return level;
}

void BM_PhysicsFixedStepOfALevel(benchmark::State& state) {
  Level level = BuildLevel();
  Engine& e = *level.engine;
  PhysicsWorld& world = e.System<PhysicsWorld>();
  double pairTests = 0.0;
  double contacts = 0.0;
  for (auto _ : state) {
    e.Tick(0.02f);  // exactly one fixed step, plus the movers' Update
    pairTests += world.stats().pairTests;
    contacts += world.stats().triggerContacts;
  }
  state.counters["pairTests"] = benchmark::Counter(pairTests, benchmark::Counter::kAvgIterations);
  state.counters["triggerContacts"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
  state.counters["statics"] = world.stats().staticColliders;
  state.counters["movers"] = world.stats().movingColliders;
  state.counters["speed"] = level.train->speed();
}
BENCHMARK(BM_PhysicsFixedStepOfALevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The physics step alone (the world's OnFixedStep with the train's torque), without the engine's
// per-frame walk over every behaviour and the movers' Update.
void BM_PhysicsWorldStepOnly(benchmark::State& state) {
  Level level = BuildLevel();
  PhysicsWorld& world = level.engine->System<PhysicsWorld>();
  std::vector<Rigidbody*> wheels;
  for (const RailTrain::BodyEntry& p : level.train->entries()) {
    if (p.radius > 0.0f) wheels.push_back(p.body.get());
  }
  for (auto _ : state) {
    for (Rigidbody* w : wheels) w->AddRelativeTorque(Vec3(900.0f, 0.0f, 0.0f));
    world.OnFixedStep(0.02f);
  }
  state.counters["speed"] = level.train->speed();
}
BENCHMARK(BM_PhysicsWorldStepOnly)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
