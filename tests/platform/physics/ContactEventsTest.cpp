// Trigger entry and exit (trains of several colliders, kinematic movers, disabling inside a volume)
// and solid collisions of a train with an obstacle.
#include <gtest/gtest.h>

#include "platform/physics/KinematicMotion.h"
#include "platform/physics/PathMover.h"
#include "tests/platform/physics/PhysicsTestKit.h"

namespace rx::test {
namespace {

class ContactEventsTest : public PhysicsFixture {
 protected:
  ContactEventsTest() { track = Straight("Track", Vec3(0.0f), Vec3(0.0f, 0.0f, 2000.0f)); }
  RailSegment* track;
};

// Switches its own collider off on the first entry (a volume that fires once).
class OneShotVolume : public Behaviour {
 public:
  int entries = 0;
  void OnTriggerEnter(Collider&) override {
    ++entries;
    GetComponent<Collider>()->SetEnabled(false);
  }
};

TEST_F(ContactEventsTest, TrainOfSeveralCollidersEntersAndLeavesAVolumeOncePerCollider) {
  std::vector<std::string> log;
  BuiltTrain t = MakeTrain({.coaches = 3});
  // The last coach's box sits on a child object: the child and the body both hear about it.
  Rigidbody* last = t.bodies.back();
  t.boxes.back()->SetEnabled(false);
  GameObject* shell = Make("Shell", last->transform());
  Box(shell, Vec3(3.0f, 3.0f, 16.0f));
  BoxCollider* volume = Volume("Zone", Vec3(0.0f, 2.0f, 300.0f), Vec3(6.0f, 6.0f, 4.0f));
  Record(volume->gameObject(), log);
  for (Rigidbody* b : t.bodies) Record(b->gameObject(), log)->SetEnabled(b != t.bodies[1]);  // disabled ones hear too
  Record(shell, log);
  t.train->PlaceOnTrack(track, 200.0);
  t.train->SetSpeed(25.0);
  FixedSteps(375);  // 7.5 s: 187 units, the whole train has passed z = 300
  ASSERT_GT(t.bodies.back()->position().z - 8.0f, 302.0f);

  for (const char* who : {"Engine", "Coach1", "Coach2", "Shell"}) {
    EXPECT_EQ(Count(log, std::string("Zone enter ") + who), 1) << who;
    EXPECT_EQ(Count(log, std::string("Zone exit ") + who), 1) << who;
  }
  for (const char* who : {"Engine", "Coach1", "Coach2", "Shell", "Coach3"}) {
    EXPECT_EQ(Count(log, std::string(who) + " enter Zone"), 1) << who;
    EXPECT_EQ(Count(log, std::string(who) + " exit Zone"), 1) << who;
  }
  EXPECT_EQ(log.size(), 4u * 2u * 2u + 2u);  // four colliders, both sides, in and out; the body of Shell
  // The engine is first in and first out; each collider enters before it leaves.
  EXPECT_EQ(log.front().substr(0, 6), "Engine");
  auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
  EXPECT_LT(at("Zone enter Shell"), at("Zone exit Shell"));
  EXPECT_LT(at("Zone exit Engine"), at("Zone exit Coach1"));
}

TEST_F(ContactEventsTest, SwitchingOffInsideAVolumeEndsTheContactWithoutExitAndOnAgainEntersAgain) {
  enum class Off { VolumeCollider, VolumeObject, TrainCollider, TrainObject };
  for (Off off : {Off::VolumeCollider, Off::VolumeObject, Off::TrainCollider, Off::TrainObject}) {
    SCOPED_TRACE(static_cast<int>(off));
    std::vector<std::string> log;
    BuiltTrain t = MakeTrain({});
    GameObject* boxHolder = Make("Nose", t.bodies[0]->transform());
    BoxCollider* nose = Box(boxHolder, Vec3(1.0f));
    BoxCollider* volume = Volume("Zone", Vec3(0.0f, 2.0f, 100.0f), Vec3(10.0f, 10.0f, 40.0f));
    Record(volume->gameObject(), log);
    t.train->PlaceOnTrack(track, 100.0);
    FixedSteps(2);
    ASSERT_EQ(Count(log, "Zone enter Engine"), 1);
    ASSERT_EQ(Count(log, "Zone enter Nose"), 1);
    log.clear();
    auto set = [&](bool on) {
      switch (off) {
        case Off::VolumeCollider: volume->SetEnabled(on); break;
        case Off::VolumeObject: volume->gameObject()->SetActive(on); break;
        case Off::TrainCollider: nose->SetEnabled(on); break;
        case Off::TrainObject: boxHolder->SetActive(on); break;
      }
    };
    set(false);
    FixedSteps(5);
    EXPECT_TRUE(log.empty());
    set(true);
    FixedSteps(2);
    if (off == Off::VolumeCollider || off == Off::VolumeObject) {
      EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Engine", "Zone enter Nose"}));
    } else {
      EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Nose"}));
    }
    for (GameObject* go : {volume->gameObject(), t.root}) engine->DestroyImmediate(go);
    for (Rigidbody* b : t.bodies) engine->DestroyImmediate(b->gameObject());
    for (Rigidbody* w : t.wheels) engine->DestroyImmediate(w->gameObject());
  }
}

TEST_F(ContactEventsTest, AVolumeThatSwitchesItselfOffHearsOnlyTheFirstOfSeveralEntries) {
  // Coaches arriving together (one step) at a volume that fires once: the later entries are dropped.
  BuiltTrain t = MakeTrain({.coaches = 2});
  BoxCollider* volume = Volume("Once", Vec3(0.0f, 2.0f, 0.0f), Vec3(6.0f, 6.0f, 60.0f));
  auto* once = volume->gameObject()->AddComponent<OneShotVolume>();
  volume->transform()->SetPosition(Vec3(0.0f, 2.0f, 180.0f));
  t.train->PlaceOnTrack(track, 200.0);  // all three boxes inside at the first step
  FixedSteps(3);
  EXPECT_EQ(once->entries, 1);
}

TEST_F(ContactEventsTest, KinematicMoverEnteringAStaticVolumeFiresBothWays) {
  for (bool withBody : {true, false}) {
    SCOPED_TRACE(withBody);
    std::vector<std::string> log;
    GameObject* car = Make("Car");
    Box(car, Vec3(2.0f, 1.5f, 4.0f));
    if (withBody) {
      Rigidbody* rb = KinematicMotion::EnsureKinematicBody(car);
      EXPECT_TRUE(rb->isKinematic);
      EXPECT_FALSE(rb->useGravity);
      EXPECT_EQ(KinematicMotion::EnsureKinematicBody(car), rb);
    }
    auto* mover = car->AddComponent<PathMover>();
    mover->points = {Vec3(-30.0f, 0.0f, 50.0f), Vec3(30.0f, 0.0f, 50.0f)};
    mover->speed = 10.0f;
    mover->ResetToStart();
    mover->StartMove();
    BoxCollider* crossing = Volume("Crossing", Vec3(0.0f, 0.0f, 50.0f), Vec3(4.0f, 4.0f, 8.0f));
    Record(crossing->gameObject(), log);
    Record(car, log);
    Step(3.0f);
    Step(4.0f);
    if (withBody) {
      EXPECT_EQ(log, (std::vector<std::string>{"Car enter Crossing", "Crossing enter Car", "Car exit Crossing",
                                               "Crossing exit Car"}));
      EXPECT_FALSE(mover->isMoving());
    } else {
      EXPECT_TRUE(log.empty());  // two static colliders never meet
    }
    engine->DestroyImmediate(car);
    engine->DestroyImmediate(crossing->gameObject());
  }
}

TEST_F(ContactEventsTest, SolidObstacleStopsTheTrainAgainstItWithOneCollision) {
  std::vector<std::string> log;
  BuiltTrain t = MakeTrain({.coaches = 1});
  GameObject* rock = Make("Rock");
  rock->tag = "Obstacle";
  rock->transform()->SetPosition(Vec3(0.5f, 1.5f, 320.0f));
  BoxCollider* rockBox = Box(rock, Vec3(2.0f, 2.0f, 2.0f));
  Record(rock, log);
  auto* hits = Record(t.bodies[0]->gameObject(), log);
  t.train->PlaceOnTrack(track, 250.0);
  t.driver->torque = 800.0f;
  FixedSteps(1000);
  EXPECT_EQ(t.train->speed(), 0.0);
  // The engine's box (16 long) touches the rock's near face at z = 319, within the contact offset.
  const float nose = t.bodies[0]->position().z + 8.0f;
  EXPECT_LE(nose, 319.0f);
  EXPECT_GT(nose, 319.0f - world().contactOffset);
  EXPECT_EQ(log, (std::vector<std::string>{"Engine hit Rock", "Rock hit Engine"}));
  ASSERT_EQ(hits->collisions.size(), 1u);
  const Collision& c = hits->collisions[0];
  EXPECT_EQ(c.collider, rockBox);
  EXPECT_EQ(c.gameObject, rock);
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_EQ(c.contactCount(), 1);
  EXPECT_NEAR(c.GetContact(0).point.z, 319.0f, 0.02f);
  EXPECT_GT(c.GetContact(0).point.y, 0.5f);
  EXPECT_LT(c.GetContact(0).point.y, 2.5f);
  EXPECT_LT(c.GetContact(0).normal.z, -0.99f);  // from the rock back towards the engine
  EXPECT_GT(c.relativeVelocity.z, 0.0f);        // the engine was closing in
  EXPECT_EQ(c.GetContact(0).thisCollider, t.boxes[0]);

  // Removing the obstacle (as the crash handling does) frees the way.
  rockBox->SetEnabled(false);
  FixedSteps(50);
  EXPECT_GT(t.train->speed(), 0.0);
  EXPECT_GT(t.bodies[0]->position().z + 8.0f, 320.0f);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ContactEventsTest, BodyDrivenIntoAStandingTrainCollidesOnceAndDoesNotHoldItAfterwards) {
  std::vector<std::string> log;
  BuiltTrain t = MakeTrain({});
  t.train->PlaceOnTrack(track, 100.0);
  GameObject* other = Make("AITrain");
  other->tag = "Obstacle";
  Box(other, Vec3(3.0f, 3.0f, 10.0f));
  KinematicMotion::EnsureKinematicBody(other);
  auto* mover = other->AddComponent<PathMover>();
  mover->points = {Vec3(-40.0f, 2.0f, 100.0f), Vec3(0.0f, 2.0f, 100.0f)};  // ends inside the engine
  mover->speed = 8.0f;
  mover->ResetToStart();
  mover->StartMove();
  Record(t.bodies[0]->gameObject(), log);
  Step(6.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"Engine hit AITrain"}));
  EXPECT_EQ(t.train->speed(), 0.0);
  // A body that moved into the train does not pin it: the train drives out of it.
  t.driver->torque = 500.0f;
  FixedSteps(300);
  EXPECT_GT(t.bodies[0]->position().z, 120.0f);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ContactEventsTest, ATrainsOwnCollidersNeverTouchEachOther) {
  std::vector<std::string> log;
  BuiltTrain t = MakeTrain({.coaches = 1});
  // A sensor on the engine reaching over the coach, and a solid box on a wheel under the engine.
  GameObject* sensor = Make("Sensor", t.bodies[0]->transform());
  Box(sensor, Vec3(4.0f, 4.0f, 60.0f), true);
  Box(t.wheels[0]->gameObject(), Vec3(1.0f));
  for (Rigidbody* b : t.bodies) Record(b->gameObject(), log);
  Record(sensor, log);
  t.train->PlaceOnTrack(track, 100.0);
  t.train->SetSpeed(5.0);
  FixedSteps(50);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(t.train->speed(), 5.0);
  // Another body's collider in the sensor is noticed.
  GameObject* cart = Make("Cart");
  cart->transform()->SetPosition(t.bodies[0]->position() + Vec3(0.0f, 0.0f, 20.0f));
  Box(cart, Vec3(1.0f), true);
  KinematicMotion::EnsureKinematicBody(cart);
  FixedSteps(1);
  EXPECT_EQ(Count(log, "Sensor enter Cart"), 1);
}

}  // namespace
}  // namespace rx::test
