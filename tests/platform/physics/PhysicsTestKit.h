#pragma once
// Small builders for the physics tests: straight and curved track, a train of bodies and wheels on it,
// volumes, and a behaviour that records the trigger and collision events it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {

inline constexpr float kStep = 0.02f;

// Writes "<object> <event> <other object>" lines into a shared log.
class EventRecorder : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override { Write("enter", other); }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    Write("hit", *c.collider);
  }

 private:
  void Write(const char* what, Collider& other) {
    if (log) log->push_back(name() + " " + what + " " + other.name());
  }
};

// Applies a torque about X to each wheel every fixed step.
class WheelDriver : public Behaviour {
 public:
  std::vector<Rigidbody*> wheels;
  float torque = 0.0f;
  void FixedUpdate() override {
    for (Rigidbody* w : wheels) w->AddRelativeTorque(Vec3(torque, 0.0f, 0.0f));
  }
};

struct TrainLayout {
  int coaches = 0;           // behind the engine, 20 units apart
  float engineMass = 1000.0f;
  float coachMass = 800.0f;
  float wheelMass = 100.0f;
  float wheelRadius = 0.5f;
  float maxAngularVelocity = 100.0f;  // rad/s; the default of 7 would cap a 0.5 wheel at 3.5 units/s
  float angularDrag = 0.0f;
  int wheelsPerBody = 2;
  float bodyHeight = 2.0f;   // origin above the rail
  Vec3 boxSize{3.0f, 3.0f, 16.0f};
  bool colliders = true;     // a solid box on every engine and coach
  bool coachesCanDerail = false;
};

struct BuiltTrain {
  GameObject* root = nullptr;
  RailTrain* train = nullptr;
  std::vector<Rigidbody*> bodies;  // engine first
  std::vector<Rigidbody*> wheels;
  std::vector<BoxCollider*> boxes;
  WheelDriver* driver = nullptr;
};

class PhysicsFixture : public EngineFixture {
 protected:
  PhysicsWorld& world() { return engine->System<PhysicsWorld>(); }

  // Exactly n fixed steps (one 0.02 s frame each).
  void FixedSteps(int n) {
    for (int i = 0; i < n; ++i) engine->Tick(kStep);
  }

  RailSegment* Segment(const std::string& name, const RailCurve& curve, bool railEnabled = true) {
    GameObject* go = Make(name);
    auto* seg = go->AddComponent<RailSegment>();
    seg->curve = curve;
    auto* rail = go->AddComponent<BoxCollider>();
    rail->size = Vec3(2.0f, 0.2f, 1.0f);
    rail->SetEnabled(railEnabled);
    return seg;
  }
  RailSegment* Straight(const std::string& name, const Vec3& from, const Vec3& to, bool railEnabled = true) {
    return Segment(name, RailCurve::Straight(from, to), railEnabled);
  }

  Rigidbody* Body(const std::string& name, float mass) {
    auto* rb = Make(name)->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
  }

  BoxCollider* Box(GameObject* go, const Vec3& size, bool trigger = false) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }

  // A static trigger volume centred at `at`.
  BoxCollider* Volume(const std::string& name, const Vec3& at, const Vec3& size) {
    GameObject* go = Make(name);
    go->transform()->SetPosition(at);
    return Box(go, size, true);
  }

  BuiltTrain MakeTrain(const TrainLayout& layout) {
    BuiltTrain t;
    t.root = Make("Train");
    t.train = t.root->AddComponent<RailTrain>();
    t.driver = t.root->AddComponent<WheelDriver>();
    for (int i = 0; i <= layout.coaches; ++i) {
      const bool engineBody = i == 0;
      const float offset = -20.0f * static_cast<float>(i);
      Rigidbody* body = Body(engineBody ? "Engine" : "Coach" + std::to_string(i), engineBody ? layout.engineMass : layout.coachMass);
      int part = t.train->AddBody(body, offset, layout.bodyHeight, !engineBody && layout.coachesCanDerail);
      // A coach that may tumble rides with constraints that a crash lifts (set to None).
      if (!engineBody && layout.coachesCanDerail) body->constraints = RigidbodyConstraints::FreezeRotation;
      t.bodies.push_back(body);
      if (layout.colliders) t.boxes.push_back(Box(body->gameObject(), layout.boxSize));
      for (int w = 0; w < layout.wheelsPerBody; ++w) {
        float along = layout.wheelsPerBody == 1 ? 0.0f : (w == 0 ? 5.0f : -5.0f);
        Rigidbody* wheel = Body((engineBody ? "EngineWheel" : "CoachWheel") + std::to_string(t.wheels.size()), layout.wheelMass);
        wheel->maxAngularVelocity = layout.maxAngularVelocity;
        wheel->angularDrag = layout.angularDrag;
        t.train->AddWheel(wheel, layout.wheelRadius, offset + along, part);
        t.wheels.push_back(wheel);
      }
    }
    t.driver->wheels = t.wheels;
    return t;
  }

  EventRecorder* Record(GameObject* go, std::vector<std::string>& log) {
    auto* r = go->AddComponent<EventRecorder>();
    r->log = &log;
    return r;
  }

  static int Count(const std::vector<std::string>& log, const std::string& line) {
    int n = 0;
    for (const auto& l : log) n += l == line ? 1 : 0;
    return n;
  }
};

}  // namespace rx::test
