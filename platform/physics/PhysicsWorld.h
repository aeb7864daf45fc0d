#pragma once
// The physics of one engine: colliders, rigid bodies, rail segments and trains, stepped at the fixed
// step (phase 2 of the frame, after every FixedUpdate). Engine::Current().System<PhysicsWorld>()
// creates it; components register themselves, so game code rarely touches it directly (see Physics.h
// for the queries and settings).
//
// One step, in this order:
//  1. picks up edits: colliders moved (transform, centre, size, radius), colliders and bodies added or
//     removed, rails assigned. Which body a collider moves with is looked up again whenever a collider
//     or body comes or goes; a collider re-parented under another body is re-attached by disabling and
//     enabling it;
//  2. kinematic bodies: velocity from how far their transform moved since the last step;
//  3. trains on rails (RailTrain): speed, movement along the network, stops at obstacles and buffers,
//     placement of their bodies;
//  4. free bodies: gravity, forces, drag, constraints, contact with the ground plane;
//  5. contacts: trigger overlaps and train collisions, compared with the last step;
//  6. events, delivered in a fixed order (see Collider.h).
// Costs: static colliders are filed in a grid of 8-unit cells over X and Z and only re-filed when they
// move; each step tests only the colliders that move (those with a Rigidbody) against the cells they
// cover, and against each other by sweep and prune along Z. Checking statics for edits costs one
// matrix comparison each.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/Ray.h"
#include "platform/physics/Shapes.h"

namespace rx {

class Collider;
class Rigidbody;
class RailSegment;
class RailTrain;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // Settings.
  Vec3 gravity{0.0f, -9.81f, 0.0f};  // units/s²
  float groundHeight = 0.0f;         // the ground plane free bodies land on (world Y)
  float contactOffset = 0.01f;       // solids closer than this are in contact (units)

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // Nearest collider hit by the ray within maxDistance whose layer is in `layerMask`.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) const;

  const std::vector<RailSegment*>& segments() const { return segments_; }
  const std::vector<RailTrain*>& trains() const { return trains_; }
  std::int64_t stepCount() const { return stepCount_; }

  struct Stats {
    int staticColliders = 0;
    int movingColliders = 0;
    int pairTests = 0;        // narrow-phase tests in the last step
    int triggerContacts = 0;  // overlapping trigger pairs now
    int collisionContacts = 0;
  };
  const Stats& stats() const { return stats_; }

  void OnFixedStep(float dt) override;
  void OnSceneUnloaded() override;

  // Registration, called by the components themselves.
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);
  void Add(RailSegment* s);
  void Remove(RailSegment* s);
  void Add(RailTrain* t);
  void Remove(RailTrain* t);

  // For RailTrain: solid colliders that can stop `train` and whose bounds meet `box` (statics from the
  // grid, then colliders of other bodies), each once, in a fixed order.
  void CollectObstacles(const detail::Aabb& box, const RailTrain* train, std::vector<Collider*>& out);
  // For RailTrain: a train collider resting against a buffer collider this step (kept as a contact).
  void ReportBufferContact(Collider* trainCollider, Collider* stop, const Vec3& point, const Vec3& normal);

 private:
  struct Contact {
    std::uint64_t key = 0;  // lower id in the high half
    Collider* a = nullptr;  // the collider with the lower id
    Collider* b = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};      // from b towards a
    Vec3 relativeVelocity{0.0f};  // a's minus b's
  };
  enum class EventKind { TriggerExit, TriggerEnter, Collision };
  struct Event {
    EventKind kind;
    Contact contact;
    std::uint32_t idA;
    std::uint32_t idB;
  };

  void SyncStructure();
  void SyncStatics();
  void MeasureKinematicBodies(float dt);
  void ComputeMovingShapes();
  void IntegrateFreeBodies(float dt);
  void IntegrateFreeBody(Rigidbody& b, float dt);
  void FindContacts();
  void TestPair(Collider* a, Collider* b);
  void DeliverEvents();
  void SendTrigger(Collider& self, Collider& other, bool enter);
  void SendCollision(Collider& self, Collider& other, const Contact& c, bool flip);

  void GridInsert(Collider* c);
  void GridRemove(Collider* c);
  template <class Fn>
  void GridQuery(const detail::Aabb& box, Fn&& fn);
  static Vec3 ContactVelocity(const Collider* c);
  void DropContactsOf(const Collider* c);

  bool LayersIgnored(int a, int b) const;

  std::vector<Collider*> colliders_;  // registered, by slot
  std::vector<Rigidbody*> bodies_;
  std::vector<RailSegment*> segments_;
  std::vector<RailTrain*> trains_;
  std::vector<Collider*> moving_;     // colliders with a body, this step

  std::unordered_map<std::int64_t, std::vector<Collider*>> grid_;
  std::vector<Collider*> large_;      // statics too big for the grid
  int staticCount_ = 0;
  std::uint32_t stamp_ = 0;

  std::vector<Contact> triggers_;     // overlapping now, sorted by key
  std::vector<Contact> collisions_;
  std::vector<Contact> triggersNow_;
  std::vector<Contact> collisionsNow_;
  std::vector<Contact> bufferContacts_;
  std::vector<Event> events_;
  std::vector<std::size_t> order_;    // scratch for sweep and prune

  std::uint32_t layerMask_[32];       // bit b of entry a: layers a and b ignore each other
  std::uint32_t nextId_ = 1;
  std::int64_t stepCount_ = 0;
  bool attachDirty_ = true;
  Stats stats_;
};

}  // namespace rx
