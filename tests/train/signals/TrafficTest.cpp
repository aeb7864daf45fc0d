// The world around the track: computer trains on waypoints, road and crowd traffic started by the
// train, the hiding volumes, the pulsing station marker, the looping scenery mover and the path
// follower.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PathMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "tests/train/TrainRig.h"
#include "train/AIWayPointMovement.h"
#include "train/CarAIEnableOnTrigger.h"
#include "train/CharacterAnimSelector.h"
#include "train/CharAIEnableOnTrigger.h"
#include "train/CharDisableHandler.h"
#include "train/ObjectDisableHandler.h"
#include "train/PathHandler.h"
#include "train/StationPointAnimation.h"
#include "train/TrainMoveForthAndBack.h"

namespace rx::test {
namespace {

// Fixture for the traffic tests. SetUp enters GamePlay because AIWayPointMovement::Update returns
// at once in any other state; the helpers lay out waypoints and put a computer train on the first
// of them.
class TrafficTest : public TrainRig {
 protected:
  void SetUp() override { GlobalVariables::mGameState = eGAME_STATE::GamePlay; }

  // The result keeps the order of `positions`, so index i in a test is also waypoint i of the
  // route built from it.
  std::vector<Transform*> Points(const std::string& prefix, const std::vector<Vec3>& positions) {
    BuildScope build;
    std::vector<Transform*> out;
    for (size_t i = 0; i < positions.size(); ++i) {
      GameObject* p = Make(prefix + std::to_string(i));
      p->transform()->SetPosition(positions[i]);
      out.push_back(p->transform());
    }
    return out;
  }

  // A computer train at the first of `points`, heading along them at `speed`.
  AIWayPointMovement* MakeComputerTrain(const std::vector<Transform*>& points, float speed) {
    BuildScope build;
    GameObject* go = Make("AITrain");
    // `points` must not be empty. Starting right on waypoint 0 puts the train within its radius,
    // so the first driven frame already switches to waypoint 1.
    go->transform()->SetPosition(points.front()->position());
    auto* mover = go->AddComponent<AIWayPointMovement>();
    for (Transform* p : points) mover->_WayPoints.push_back(p);
    mover->mf_Speed = speed;
    // mb_IsStart is still false here, so the train stands until the test sets it.
    return mover;
  }
};

// ---- Computer trains -------------------------------------------------------------------------------

TEST_F(TrafficTest, ComputerTrainAdvancesWaypointByWaypointAndStaysAtTheLast) {
  // Three legs of 10 units at 5 units/s take about 6 s, half of the 720 frames the loop below
  // runs.
  const std::vector<Transform*> wp =
      Points("WP", {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10), Vec3(20, 0, 10)});
  AIWayPointMovement* ai = MakeComputerTrain(wp, 5.0f);
  ai->mb_IsStart = true;
  StepFrames(1);
  EXPECT_EQ(ai->waypointID, 1) << "within the radius of waypoint 0 it heads for waypoint 1 at once";
  EXPECT_TRUE(ai->GetComponent<Rigidbody>()->isKinematic) << "trigger volumes must see it";

  // Each advance happens within the radius (plus the frame's step) of the waypoint it leaves, one at
  // a time.
  int seen = 1;
  // One frame's travel, about 0.083 units at 1/60 s, plus a little for rounding.
  const float slack = 5.0f * kFrame + 1e-3f;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    // Taken before the step because Update measures the distance first and moves afterwards; the
    // later position is already on the next leg.
    const Vec3 before = ai->transform()->position();
    StepFrames(1);
    if (ai->waypointID != seen) {
      ASSERT_EQ(ai->waypointID, seen + 1);
      EXPECT_LE(glm::distance(before, wp[static_cast<size_t>(seen)]->position()), 1.0f + slack);
      seen = ai->waypointID;
    }
  }
  // Index 3 is the last of four waypoints, and Update does not count beyond it.
  EXPECT_EQ(seen, 3);
  EXPECT_LT(glm::distance(ai->transform()->position(), wp[3]->position()), 1e-4f);
  // Two more seconds with mb_IsStart still set show that the train rests on the last point without
  // overshooting or starting over.
  Step(2.0f);
  EXPECT_EQ(ai->waypointID, 3);
  EXPECT_LT(glm::distance(ai->transform()->position(), wp[3]->position()), 1e-4f);

  // The reset has to rewind all three together: the index, the position and the running flag.
  ai->OnRequestToSetInitialPosition();
  EXPECT_EQ(ai->waypointID, 0);
  EXPECT_FALSE(ai->mb_IsStart);
  EXPECT_EQ(ai->transform()->position(), wp[0]->position());
}

TEST_F(TrafficTest, ComputerTrainMovesOnlyWhileTheLevelIsDriven) {
  struct Case {
    const char* what;
    eGAME_STATE state;
    float timeScale;
  };
  // The station case keeps the time scale at 1, so there the game state alone must hold the train;
  // under pause the zero time scale would stop it as well.
  for (const Case c : {Case{"paused", eGAME_STATE::Pause, 0.0f}, Case{"at a station", eGAME_STATE::Station, 1.0f}}) {
    SCOPED_TRACE(c.what);
    AIWayPointMovement* ai = MakeComputerTrain(Points("P", {Vec3(0, 0, 0), Vec3(100, 0, 0)}), 10.0f);
    // Set before the train is started, since SetUp or the previous case has left the state at
    // GamePlay.
    GlobalVariables::mGameState = c.state;
    Time::SetTimeScale(c.timeScale);
    ai->mb_IsStart = true;
    Step(2.0f);
    EXPECT_EQ(ai->transform()->position(), Vec3(0.0f));

    // The running flag was never cleared, so going back to GamePlay is enough to set the train
    // off. One second at 10 units/s gives x = 10, and the tolerance of 0.5 is about three frames
    // of travel.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    Time::SetTimeScale(1.0f);
    Step(1.0f);
    EXPECT_NEAR(ai->transform()->position().x, 10.0f, 0.5f);
    engine->DestroyImmediate(ai->gameObject());
  }
}

// After 0.5 s the train is only 5 units into a 50-unit leg, so it is still heading along +X; a dot
// product of 1 means its forward axis points exactly there.
TEST_F(TrafficTest, OrientedComputerTrainFacesTheWaypointItHeadsFor) {
  AIWayPointMovement* ai = MakeComputerTrain(Points("O", {Vec3(0, 0, 0), Vec3(50, 0, 0)}), 10.0f);
  ai->mb_IsOrientToPath = true;
  ai->mb_IsStart = true;
  Step(0.5f);
  EXPECT_NEAR(glm::dot(ai->transform()->forward(), Vec3(1, 0, 0)), 1.0f, 1e-4f);
}

// ---- Road and crowd traffic ------------------------------------------------------------------------

TEST_F(TrafficTest, TrainStartsTheCarsAndTheCrowdOfItsVolumes) {
  MakeLevel();
  RailSegment* rail = MakeStraight("Main", Vec3(0.0f), Vec3(0.0f, 0.0f, 1000.0f));
  // The two volumes start 20 units apart. At 20 units/s the train needs about a second from one to
  // the next, which leaves time to see the cars moving while the crowd still stands.
  Volume cars = MakeVolume(eTRIGGER_STATE::AICarStart, 150.0f, 160.0f, "Cars");
  Volume crowd = MakeVolume(eTRIGGER_STATE::AICharacterStart, 170.0f, 180.0f, "Crowd");
  std::vector<PathMover*> movers;
  CharacterAnimSelector* pose = nullptr;
  {
    BuildScope build;
    // Each call also appends to `movers`, so the order of the calls below fixes the indices the
    // checks use.
    auto mover = [&](const std::string& name, float x) {
      GameObject* go = Make(name);
      go->transform()->SetPosition(Vec3(x, 0.0f, 200.0f));
      auto* m = go->AddComponent<PathMover>();
      m->points = {Vec3(x, 0.0f, 200.0f), Vec3(x + 50.0f, 0.0f, 200.0f)};
      movers.push_back(m);
      return m;
    };
    auto* starter = cars.go->AddComponent<CarAIEnableOnTrigger>();
    // A braced list is evaluated left to right, so Car0 is movers[0] and Car1 is movers[1]. The
    // null between them checks that an empty entry does not keep the later cars from starting.
    starter->_CarsAIScript = {mover("Car0", -100.0f), nullptr, mover("Car1", -120.0f)};
    auto* walkers = crowd.go->AddComponent<CharAIEnableOnTrigger>();
    GameObject* walker = mover("Walker0", 20.0f)->gameObject();
    pose = walker->AddComponent<CharacterAnimSelector>();
    // This list holds game objects rather than movers, and its empty entry must be tolerated too.
    walkers->_CharsAIScript = {walker, nullptr};
  }
  MakeRollingTrain(rail, 100.0, 20.0);

  ASSERT_GT(RunUntil([&] { return movers[0]->isMoving(); }, 5.0f), 0.0f);
  EXPECT_TRUE(movers[1]->isMoving());
  EXPECT_FALSE(movers[2]->isMoving()) << "the crowd waits for its own volume";
  EXPECT_FALSE(cars.box->enabled());
  // Still false here, so the true value checked at the end comes from the crowd's volume and not
  // from a default.
  EXPECT_FALSE(pose->walk);
  ASSERT_GT(RunUntil([&] { return movers[2]->isMoving(); }, 5.0f), 0.0f);
  EXPECT_FALSE(crowd.box->enabled());
  EXPECT_TRUE(pose->walk && pose->NormalWalk) << "walkers switch to the normal walk";
}

// ---- Hiding volumes --------------------------------------------------------------------------------

TEST_F(TrafficTest, HidingVolumesReactToCoachNamesAndTheDriverTagOnly) {
  struct Case {
    const char* name;
    const char* tag;
    bool driverVolume;  // ObjectDisableHandler instead of CharDisableHandler
    bool hides;
  };
  const Case cases[] = {
      {"Compartment2", "Untagged", false, true},  {"Compartment1", "Untagged", false, true},
      {"Compartment4", "Untagged", false, true},  {"Compartment5", "Untagged", false, false},
      {"compartment2", "Untagged", false, false}, {"Engine", "TrainDriver", false, false},
      {"Cab", "TrainDriver", true, true},         {"Compartment2", "Obstacle", true, false},
  };
  // built[i] belongs to cases[i]; the checking loop relies on both having the same order.
  struct Built {
    GameObject* figure;
    BoxCollider* volume;
    GameObject* toucher;
  };
  std::vector<Built> built;
  {
    BuildScope build;
    float x = 0.0f;
    for (const Case& c : cases) {
      // All rows share one scene. With 50 units between them, a toucher 2 units wide cannot reach
      // a neighbour's volume.
      x += 50.0f;
      Built b;
      b.figure = Make(std::string("Figure") + c.name);
      GameObject* volume = Make("HideVolume");
      volume->transform()->SetPosition(Vec3(x, 0.0f, 0.0f));
      b.volume = volume->AddComponent<BoxCollider>();
      b.volume->isTrigger = true;
      b.volume->size = Vec3(4.0f);
      if (c.driverVolume) {
        volume->AddComponent<ObjectDisableHandler>()->disableObject = b.figure;
      } else {
        volume->AddComponent<CharDisableHandler>()->disableObject = b.figure;
      }
      // A part of the train, moved into the volume after the first frame.
      b.toucher = Make(c.name);
      b.toucher->tag = c.tag;
      // The boxes reach 2 and 1 units from their middles, so 20 units away nothing touches yet and
      // the entry happens only after the move.
      b.toucher->transform()->SetPosition(Vec3(x, 0.0f, -20.0f));
      b.toucher->AddComponent<Rigidbody>()->isKinematic = true;
      b.toucher->AddComponent<BoxCollider>()->size = Vec3(2.0f);
      built.push_back(b);
    }
  }
  StepFrames(1);
  for (Built& b : built) b.toucher->transform()->SetPosition(b.volume->transform()->position());
  // Physics steps come every 0.02 s but a frame lasts 1/60 s, so one frame may pass without a
  // step; two frames, 0.033 s, contain at least one.
  StepFrames(2);
  for (size_t i = 0; i < built.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].name) + " / " + cases[i].tag);
    EXPECT_EQ(built[i].figure->activeSelf(), !cases[i].hides);
    EXPECT_EQ(built[i].volume->enabled(), !cases[i].hides) << "a volume that fired switches itself off";
  }
}

// ---- Station and scenery pieces -------------------------------------------------------------------

TEST_F(TrafficTest, StationMarkerPulsesOnItsOwnMaterial) {
  // Both renderers get this same material, so the neighbour staying white at the end shows that
  // the pulse does not colour the shared one.
  MaterialPtr shared = MakeMaterial(Vec4(1, 1, 1, 1), "Marker");
  MeshRenderer* marker = nullptr;
  MeshRenderer* neighbour = nullptr;
  {
    BuildScope build;
    GameObject* go = Make("StationPoint");
    marker = go->AddComponent<MeshRenderer>(Meshes::Cylinder(), shared);
    auto* pulse = go->AddComponent<StationPointAnimation>();
    // White and red differ only in green and blue, so the checks follow green: 0 after one second,
    // 1 after two, 0.5 after two and a half.
    pulse->_ToColor = Vec4(1, 0, 0, 1);
    pulse->_Time = 1.0f;
    neighbour = Make("Neighbour")->AddComponent<MeshRenderer>(Meshes::Cylinder(), shared);
  }
  // Lets the animation begin before time is counted; the extra 1/60 s stays well within the
  // tolerance of 0.05.
  StepFrames(1);
  Step(1.0f);
  EXPECT_NEAR(marker->material->color.g, 0.0f, 0.05f);
  Step(1.0f);
  EXPECT_NEAR(marker->material->color.g, 1.0f, 0.05f) << "and back again";
  Step(0.5f);
  EXPECT_NEAR(marker->material->color.g, 0.5f, 0.05f);
  EXPECT_EQ(neighbour->material->color, Vec4(1, 1, 1, 1));
}

TEST_F(TrafficTest, SceneryMoverRunsItsRoundAtItsOwnHeight) {
  // The waypoints lie at height 5 while the movers start at 0, so following a waypoint's height
  // would show at once.
  const std::vector<Transform*> wp = Points("Loop", {Vec3(0, 5, 0), Vec3(0, 5, 20), Vec3(20, 5, 20)});
  TrainMoveForthAndBack* mover = nullptr;
  TrainMoveForthAndBack* once = nullptr;
  {
    BuildScope build;
    auto make = [&](const std::string& name, bool loop) {
      GameObject* go = Make(name);
      go->transform()->SetPosition(Vec3(0, 0, 0));
      auto* m = go->AddComponent<TrainMoveForthAndBack>();
      for (Transform* p : wp) m->waypoint.push_back(p);
      m->speed = 10.0f;
      m->loop = loop;
      return m;
    };
    mover = make("Shunter", true);
    once = make("Cart", false);
  }
  // Round: 20 + 20 + back 28 units at 10 units/s.
  // (It steps by the smoothed frame time, 1/60 s, at every 0.02 s physics step.)
  std::vector<int> order;
  // Read before the first frame, so the first entry in `order` is the first change of index.
  int last = mover->currentWaypoint;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    StepFrames(1);
    if (mover->currentWaypoint != last) order.push_back(last = mover->currentWaypoint);
    EXPECT_EQ(mover->transform()->position().y, 0.0f);
  }
  // Stops the test here if there are fewer entries, because begin() + 5 would then run past the
  // end. Moving 1/60 s worth per 0.02 s step makes about 8.3 units/s, so the 68-unit round takes
  // about 8.2 of the 12 s.
  ASSERT_GE(order.size(), 5u);
  // Index 3 equals the number of waypoints, one past the last; the looping mover passes through it
  // before going back to 0.
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 5), (std::vector<int>{1, 2, 3, 0, 1}));
  EXPECT_EQ(once->currentWaypoint, 3) << "without loop it stays past the end";
  EXPECT_LT(glm::distance(once->transform()->position(), Vec3(20, 0, 20)), 1e-4f);
  EXPECT_TRUE(mover->IsPlayerInRegion(15.0f));
  EXPECT_FALSE(mover->IsPlayerInRegion(0.0f));
}

TEST_F(TrafficTest, PathFollowerByTweenEvent) {
  struct Case {
    TWEEN_EVENT event;
    int completions;
    bool moves;
  };
  const std::vector<Transform*> path = Points("Path", {Vec3(0, 0, 0), Vec3(10, 0, 0), Vec3(10, 0, 10)});
  for (const Case c : {Case{TWEEN_EVENT::ON_COMPLETE, 1, true}, Case{TWEEN_EVENT::LOOP, 0, true},
                       Case{TWEEN_EVENT::ONCE, 0, false}, Case{TWEEN_EVENT::REMOVE, 0, false}}) {
    SCOPED_TRACE(static_cast<int>(c.event));
    // Completions are counted in the captured log, so each case has to start with an empty one.
    Debug::ClearCapture();
    GameObject* moved = nullptr;
    {
      BuildScope build;
      moved = Make("Boat");
      // Off the path on purpose: being at the origin one frame later proves the placement, also
      // for the events that never move the boat.
      moved->transform()->SetPosition(Vec3(5, 5, 5));
      auto* follower = Make("PathHandler")->AddComponent<PathHandler>();
      follower->transformObject = moved->transform();
      follower->mSpeed = 2.0f;
      for (Transform* p : path) follower->path.push_back(p);
      follower->_tweenEvent = c.event;
    }
    StepFrames(1);
    EXPECT_EQ(moved->transform()->position(), Vec3(0.0f)) << "placed on the first point";
    Step(1.0f);
    // Checks both ways: a moving case must be more than 1 unit from the start, the others must not
    // be.
    EXPECT_EQ(glm::distance(moved->transform()->position(), Vec3(0.0f)) > 1.0f, c.moves);
    // Five seconds in all. ON_COMPLETE expects the whole 20-unit path done by now, which a plain 2
    // units a second would not manage.
    Step(4.0f);
    EXPECT_EQ(Debug::CountContaining("OnPathComplete"), c.completions);
    // Only this event has a settled end point to compare; LOOP keeps going, and the other two stay
    // at the start.
    if (c.event == TWEEN_EVENT::ON_COMPLETE) {
      EXPECT_LT(glm::distance(moved->transform()->position(), Vec3(10, 0, 10)), 1e-3f);
    }
    engine->DestroyImmediate(moved);
  }
}

}  // namespace
}  // namespace rx::test
