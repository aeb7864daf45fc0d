/*
 * Runs tweens on real objects through simulated time and compares poses, callback counts and the
 * number of live tweens with values worked out by hand. A test makes objects with the fixture,
 * starts tweens through chained calls, advances the engine with Step (seconds) or StepFrames
 * (frames of 1/60 s), then reads the result. Tweens are picked up and timed by the running frames,
 * so most checks make sense only after a step. The time scale, the scene registry and the engine's
 * tween list are shared beyond a single object, which is why some tests restore or empty them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

using TweenTest = test::EngineFixture;

// Compares each component by itself with an absolute tolerance; the label tells the calls apart in
// a failure report.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// ---- Curves, loops and passes over time -------------------------------------------------------------

struct TimelineCase {
  const char* name;
  Ease ease;
  LoopType loop;
  // Times count from the start and must ascend, because the test steps by the difference between
  // neighbours.
  std::vector<std::pair<float, float>> xAt;  // (seconds since the tween was made, x)
  // Expected count after the last sample; looping tweens never complete, so theirs is 0.
  int completions;
};

// Samples a 1 s move from 0 to 10. For example, the ping-pong at 3.75 s is three quarters through
// its second return leg, so x is 10 * (1 - 0.75) = 2.5.
TEST_F(TweenTest, MoveFollowsItsEaseAndLoopTypeOverTime) {
  const TimelineCase cases[] = {
      {"once", Ease::Linear, LoopType::None, {{0.25f, 2.5f}, {0.5f, 5.0f}, {1.5f, 10.0f}, {3.0f, 10.0f}}, 1},
      {"eased", Ease::OutQuad, LoopType::None, {{0.5f, 7.5f}, {1.5f, 10.0f}}, 1},
      {"loop", Ease::Linear, LoopType::Loop, {{0.25f, 2.5f}, {1.25f, 2.5f}, {2.75f, 7.5f}}, 0},
      {"ping-pong", Ease::Linear, LoopType::PingPong, {{0.25f, 2.5f}, {1.25f, 7.5f}, {2.25f, 2.5f}, {3.75f, 2.5f}}, 0},
      // The return leg replays the curve backwards: half-way back an ease-in is where it was half-way out.
      {"eased ping-pong", Ease::InQuad, LoopType::PingPong, {{0.5f, 2.5f}, {1.5f, 2.5f}, {1.75f, 0.625f}}, 0},
  };
  for (const TimelineCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make(c.name);
    int completions = 0;
    // The returned handle is dropped at the end of the statement; the tween runs on without it.
    Tween::MoveTo(go, {10, 0, 0}, 1.0f).Ease(c.ease).Loop(c.loop).OnComplete([&] { ++completions; });
    float now = 0.0f;
    for (auto [at, x] : c.xAt) {
      // Advances only by what is still lacking: samples at 0.25 and 1.25 mean steps of 0.25 and
      // 1.0.
      Step(at - now);
      now = at;
      EXPECT_NEAR(go->transform()->position().x, x, 1e-3f) << "at " << at << " s";
    }
    EXPECT_EQ(completions, c.completions);
    // Ends the looping tweens, which would otherwise run on into the next cases with a callback
    // that refers to this pass's counter.
    Tween::Stop(go);
  }
}

// ---- What each maker does ---------------------------------------------------------------------------

struct ModeCase {
  const char* name;
  std::function<void(GameObject*)> setUp;  // pose before the tween
  std::function<Tween(GameObject*)> make;   // a 1 s linear tween
  // Chooses the property and the space to compare, which may differ from the space of the tween.
  // The world move under the parent goes from 100 to 5, so half-way it is at 52.5, read locally as
  // -47.5.
  std::function<Vec3(GameObject*)> read;
  // Seconds until the first check; must lie below the tween's length of 1 s.
  float t1;
  Vec3 at1;
  Vec3 atEnd;
};

Vec3 WorldPos(GameObject* go) { return go->transform()->position(); }
Vec3 LocalPos(GameObject* go) { return go->transform()->localPosition(); }
Vec3 Euler(GameObject* go) { return go->transform()->localEulerAngles(); }
Vec3 Scale(GameObject* go) { return go->transform()->localScale(); }

// The "from" makers end at the pose the object had before: move from -10 is at -5 half-way and
// finishes at 0. Axes that were not selected keep their old value, even when the target names
// another one, such as 99.
TEST_F(TweenTest, MakersReachTheirTargetsInTheirSpaceAndAxes) {
  GameObject* parent = Make("parent");
  // Far from the origin, so that mixing up local and world space shows as an error of about 100.
  parent->transform()->SetPosition({100, 0, 0});
  const ModeCase cases[] = {
      {"move by", [](GameObject* g) { g->transform()->SetPosition({1, 1, 1}); },
       [](GameObject* g) { return Tween::MoveBy(g, {1, 2, 3}, 1.0f); }, WorldPos, 0.5f, {1.5f, 2, 2.5f}, {2, 3, 4}},
      {"move from", [](GameObject*) {}, [](GameObject* g) { return Tween::MoveFrom(g, {-10, 0, 0}, 1.0f); }, WorldPos,
       0.5f, {-5, 0, 0}, {0, 0, 0}},
      {"move one axis", [](GameObject* g) { g->transform()->SetPosition({0, 7, 7}); },
       [](GameObject* g) { return Tween::MoveTo(g, {5, 99, 99}, 1.0f).Axes(Axis::X); }, WorldPos, 0.5f, {2.5f, 7, 7},
       {5, 7, 7}},
      {"move local", [&](GameObject* g) { g->transform()->SetParent(parent->transform(), false); },
       [](GameObject* g) { return Tween::MoveTo(g, {5, 0, 0}, 1.0f).Local(); }, WorldPos, 0.5f, {102.5f, 0, 0},
       {105, 0, 0}},
      {"move world under a parent", [&](GameObject* g) { g->transform()->SetParent(parent->transform(), false); },
       [](GameObject* g) { return Tween::MoveTo(g, {5, 0, 0}, 1.0f); }, LocalPos, 0.5f, {-47.5f, 0, 0},
       {-95, 0, 0}},
      // 310 to 0 turns the short way, up through 335, not back through 155.
      {"rotate to, short way", [](GameObject* g) { g->transform()->SetLocalEulerAngles({310, 0, 0}); },
       [](GameObject* g) { return Tween::RotateTo(g, {0, 0, 0}, 1.0f).Local(); }, Euler, 0.5f, {335, 0, 0},
       {0, 0, 0}},
      // By turns the full amount: two whole turns are at 288 after 0.4 of the time.
      {"rotate by", [](GameObject*) {}, [](GameObject* g) { return Tween::RotateBy(g, {0, 720, 0}, 1.0f); }, Euler,
       0.4f, {0, 288, 0}, {0, 0, 0}},
      {"rotate from", [](GameObject* g) { g->transform()->SetLocalEulerAngles({0, 0, 10}); },
       [](GameObject* g) { return Tween::RotateFrom(g, {0, 0, 350}, 1.0f).Local(); }, Euler, 0.5f, {0, 0, 0},
       {0, 0, 10}},
      {"scale by factors", [](GameObject*) {}, [](GameObject* g) { return Tween::ScaleBy(g, {2, 3, 1}, 1.0f); }, Scale,
       0.5f, {1.5f, 2, 1}, {2, 3, 1}},
      {"scale add", [](GameObject*) {}, [](GameObject* g) { return Tween::ScaleAdd(g, {-0.5f, -0.5f, 0}, 1.0f); },
       Scale, 0.5f, {0.75f, 0.75f, 1}, {0.5f, 0.5f, 1}},
      {"scale from", [](GameObject*) {}, [](GameObject* g) { return Tween::ScaleFrom(g, {0, 0, 0}, 1.0f); }, Scale,
       0.5f, {0.5f, 0.5f, 0.5f}, {1, 1, 1}},
      {"scale two axes", [](GameObject* g) { g->transform()->SetLocalScale({1, 1, 4}); },
       [](GameObject* g) { return Tween::ScaleTo(g, {3, 3, 3}, 1.0f).Axes(Axis::XY); }, Scale, 0.5f, {2, 2, 4},
       {3, 3, 4}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make(c.name);
    // The pose has to be set before the tween is made, as the tween takes its start or its end
    // from it.
    c.setUp(go);
    c.make(go);
    Step(c.t1);
    ExpectVec(c.read(go), c.at1, 0.02f, "part way");
    // Brings the total to 1.5 s, half a second past the end, so this also shows that the end pose
    // holds and that the finished tween is gone.
    Step(1.5f - c.t1);
    ExpectVec(c.read(go), c.atEnd, 0.02f, "at the end");
    EXPECT_EQ(Tween::Count(go), 0);
  }
}

TEST_F(TweenTest, ColourAndValueTweensHandTheirValueToTheirCallbacks) {
  GameObject* go = Make("image");
  Vec4 colour(0.0f);
  std::vector<float> values;
  int completions = 0;
  // Red fades to blue while alpha falls from 1 to 0, so a quarter of the way gives x = 0.75, z =
  // 0.25 and alpha = 0.75. It ping-pongs and so outlives the value tween below.
  Tween::ColorTo(go, {1, 0, 0, 1}, {0, 0, 1, 0}, 1.0f, [&](Vec4 c) { colour = c; }).Loop(LoopType::PingPong);
  Tween::ValueTo(go, 0.0f, 100.0f, 1.0f).OnUpdate([&](float v) { values.push_back(v); }).OnComplete([&] {
    ++completions;
  });
  Step(0.25f);
  EXPECT_NEAR(colour.x, 0.75f, 1e-3f);
  EXPECT_NEAR(colour.z, 0.25f, 1e-3f);
  EXPECT_NEAR(colour.w, 0.75f, 1e-3f);
  EXPECT_NEAR(values.back(), 25.0f, 0.01f);
  Step(1.0f);  // 1.25 s: the colour is on its way back
  EXPECT_NEAR(colour.x, 0.25f, 1e-3f);
  ASSERT_EQ(completions, 1);
  EXPECT_EQ(values.back(), 100.0f);  // the last step hands over exactly the end value
  // A linear tween from 0 to 100 must never hand over a smaller value than before.
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  // Remembered after completion, to show that a finished tween sends no more updates.
  const size_t updates = values.size();
  Step(1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(values.size(), updates);
  EXPECT_EQ(Tween::Count(go), 1);  // the ping-pong colour runs on
}

// ---- Timing -----------------------------------------------------------------------------------------

TEST_F(TweenTest, DelayedToTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  GameObject* go = Make("door");
  Tween::MoveTo(go, {10, 0, 0}, 1.0f).Delay(0.5f);
  Step(0.25f);
  EXPECT_EQ(go->transform()->position().x, 0.0f);
  go->transform()->SetPosition({2, 0, 0});  // moved by something else during the delay
  Step(0.75f);                              // 0.5 s into the motion
  EXPECT_NEAR(go->transform()->position().x, 6.0f, 1e-3f);
  Step(0.6f);
  EXPECT_EQ(go->transform()->position().x, 10.0f);
}

// Unlike a "to" tween, a "from" tween sets its start pose in the first frame, delay or not, so the
// object isn't seen at full size before it starts growing.
TEST_F(TweenTest, DelayedFromTweenJumpsAtOnceAndHoldsThroughTheDelay) {
  GameObject* go = Make("popup");
  go->transform()->SetLocalScale(Vec3(1.0f));
  Tween::ScaleFrom(go, Vec3(0.0f), 1.0f).Delay(0.5f);
  StepFrames(1);
  ExpectVec(go->transform()->localScale(), Vec3(0.0f), 1e-6f, "after the first frame");
  // About 0.42 s in all, still inside the delay of 0.5 s.
  Step(0.4f);
  ExpectVec(go->transform()->localScale(), Vec3(0.0f), 1e-6f, "still waiting");
  Step(1.2f);
  ExpectVec(go->transform()->localScale(), Vec3(1.0f), 1e-6f, "back at its scale");
}

TEST_F(TweenTest, IgnoringTheTimeScaleRunsWhileTheGameIsPaused) {
  GameObject* hand = Make("hand");
  GameObject* train = Make("train");
  GameObject* button = Make("button");
  // Set before the tweens are made, so all three begin with scaled time standing still.
  Time::SetTimeScale(0.0f);
  Tween::MoveTo(hand, {10, 0, 0}, 1.0f).IgnoreTimeScale();
  Tween::MoveTo(train, {10, 0, 0}, 1.0f).Delay(0.1f);
  Tween::ScaleTo(button, Vec3(0.9f), 0.0f);  // no duration: applied at once, even standing still
  Step(0.5f);
  EXPECT_NEAR(hand->transform()->position().x, 5.0f, 1e-3f);
  // Its delay counts scaled time, which has not moved.
  EXPECT_EQ(train->transform()->position().x, 0.0f);
  ExpectVec(button->transform()->localScale(), Vec3(0.9f), 1e-6f, "zero-length tween");
  // The train needs scaled time running again. The hand's clock never stopped, so the same step
  // takes it past its 1 s.
  Time::SetTimeScale(1.0f);
  Step(0.6f);  // the delay of 0.1 s, then 0.5 s of motion
  EXPECT_NEAR(train->transform()->position().x, 5.0f, 1e-3f);
  EXPECT_EQ(hand->transform()->position().x, 10.0f);
}

// A component that starts tweens in its first Update and looks at them in the same frame's LateUpdate.
class StartsTweens : public Behaviour {
 public:
  GameObject* mover = nullptr;
  GameObject* button = nullptr;
  // Counted up in Update and read in LateUpdate, which relies on Update having run first in the
  // same frame.
  int frame = 0;
  // Starts at a value the test never expects, so a LateUpdate that didn't run can't pass for a
  // result of 0.
  float moverXInLateUpdate = -1.0f;
  Vec3 buttonScaleInLateUpdate{-1.0f};
  void Update() override {
    if (++frame != 1) return;
    Tween::MoveTo(mover, {10, 0, 0}, 1.0f);
    Tween::ScaleTo(button, Vec3(0.9f), 0.0f);
  }
  void LateUpdate() override {
    if (frame != 1) return;
    moverXInLateUpdate = mover->transform()->position().x;
    buttonScaleInLateUpdate = button->transform()->localScale();
  }
};

// Covers tweens made inside a frame, not between frames. The mover has gained no time yet when
// LateUpdate looks, but the zero-length scale is already in place.
TEST_F(TweenTest, TweenMadeInUpdateIsAppliedBeforeLateUpdateAndTimedFromThatFrame) {
  auto* c = Make("controller")->AddComponent<StartsTweens>();
  // Both pointers must be set before the first frame, since Update hands them straight to the
  // tween makers.
  c->mover = Make("mover");
  c->button = Make("button");
  StepFrames(1);
  EXPECT_EQ(c->moverXInLateUpdate, 0.0f);  // its clock starts at this frame's time
  ExpectVec(c->buttonScaleInLateUpdate, Vec3(0.9f), 1e-6f, "zero-length tween in the same frame");
  // Thirty frames are 0.5 s, giving x = 5. Had the creating frame counted too, 31 frames would
  // give about 5.17.
  StepFrames(30);
  EXPECT_NEAR(c->mover->transform()->position().x, 5.0f, 1e-3f);
}

// ---- Replacement --------------------------------------------------------------------------------------

struct ReplaceCase {
  const char* name;
  std::function<Tween(GameObject*)> first;
  std::function<Tween(GameObject*)> second;
  // Whether the second tween is expected to end the first; if not, both must be alive at once.
  bool firstReplaced;
};

// The callback does nothing, because only the tween's existence matters to the replacement cases.
Tween Colour(GameObject* g) {
  return Tween::ColorTo(g, Vec4(0.0f), Vec4(1.0f), 1.0f, [](Vec4) {});
}

// The axes selected count, not the distances: a move by (0, 1, 0) still replaces a move along x,
// because neither narrows its axes. A path counts as a move. Rotations replace each other even on
// different axes, while value tweens live side by side.
TEST_F(TweenTest, NewTweenReplacesARunningOneOfTheSameKindOnTheSameAxes) {
  const ReplaceCase cases[] = {
      {"move, move", [](GameObject* g) { return Tween::MoveTo(g, {10, 0, 0}, 1.0f); },
       [](GameObject* g) { return Tween::MoveBy(g, {0, 1, 0}, 1.0f); }, true},
      {"move, path", [](GameObject* g) { return Tween::MoveTo(g, {10, 0, 0}, 1.0f); },
       [](GameObject* g) { return Tween::MovePath(g, {{0, 0, 0}, {0, 0, 5}}, 1.0f); }, true},
      {"move x, move y", [](GameObject* g) { return Tween::MoveTo(g, {10, 0, 0}, 1.0f).Axes(Axis::X); },
       [](GameObject* g) { return Tween::MoveTo(g, {0, 10, 0}, 1.0f).Axes(Axis::Y); }, false},
      {"scale, scale", [](GameObject* g) { return Tween::ScaleTo(g, Vec3(2.0f), 1.0f); },
       [](GameObject* g) { return Tween::ScaleBy(g, Vec3(2.0f), 1.0f); }, true},
      {"rotate x, rotate z", [](GameObject* g) { return Tween::RotateTo(g, {30, 0, 0}, 1.0f).Axes(Axis::X); },
       [](GameObject* g) { return Tween::RotateTo(g, {0, 0, 30}, 1.0f).Axes(Axis::Z); }, true},
      {"colour, colour", Colour, Colour, true},
      {"move, scale", [](GameObject* g) { return Tween::MoveTo(g, {10, 0, 0}, 1.0f); },
       [](GameObject* g) { return Tween::ScaleTo(g, Vec3(2.0f), 1.0f); }, false},
      {"scale, rotate", [](GameObject* g) { return Tween::ScaleTo(g, Vec3(2.0f), 1.0f); },
       [](GameObject* g) { return Tween::RotateTo(g, {0, 90, 0}, 1.0f); }, false},
      {"value, value", [](GameObject* g) { return Tween::ValueTo(g, 0, 1, 1.0f); },
       [](GameObject* g) { return Tween::ValueTo(g, 0, 5, 1.0f); }, false},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Make(c.name);
    Tween first = c.first(go);
    Tween second = c.second(go);
    // Replacement takes place when the second tween starts, so frames have to run before the
    // handles are asked.
    StepFrames(2);
    EXPECT_EQ(first.IsAlive(), !c.firstReplaced);
    EXPECT_TRUE(second.IsAlive());
    EXPECT_EQ(Tween::Count(go), c.firstReplaced ? 1 : 2);
  }
}

// Covers two tweens started together, then one whose delay ends while another is under way.
TEST_F(TweenTest, ReplacementHappensWhenTheNewTweenStarts) {
  GameObject* go = Make("leaf");
  Tween::MoveTo(go, {10, 0, 0}, 1.0f);
  Tween::MoveTo(go, {-10, 0, 0}, 1.0f);
  StepFrames(1);
  // Made in the same frame: the first never moved, the second started from the origin.
  EXPECT_NEAR(go->transform()->position().x, -10.0f / 60.0f, 1e-5f);
  // Clears the second tween, so that the next part begins with none on this object.
  Tween::Stop(go);

  go->transform()->SetPosition({0, 0, 0});
  Tween running = Tween::MoveTo(go, {10, 0, 0}, 1.0f);
  Tween::MoveTo(go, {-10, 0, 0}, 1.0f).Delay(0.51f);
  Step(0.25f);
  EXPECT_TRUE(running.IsAlive());  // a tween waiting out its delay replaces nothing yet
  EXPECT_NEAR(go->transform()->position().x, 2.5f, 1e-3f);
  Step(0.5f);  // the second started in the frame ending at 0.5167 s, from x = 5, and ran 0.24 s towards -10
  EXPECT_FALSE(running.IsAlive());
  // Works out as 1.4. Motion is timed from the end of the delay at 0.51 s; timing it from the
  // frame's end at 0.5167 s would give 1.5, well outside the tolerance.
  EXPECT_NEAR(go->transform()->position().x, 5.0f - 15.0f * 0.24f, 1e-3f);
}

// ---- Callbacks, stopping and lifetime -----------------------------------------------------------------

TEST_F(TweenTest, CompletionRunsOnceAndMayStartTheNextTween) {
  GameObject* star1 = Make("star1");
  GameObject* star2 = Make("star2");
  int firstDone = 0;
  int secondDone = 0;
  // The next tween is made from inside a completion callback, while the engine is in the middle of
  // a frame.
  Tween::ScaleTo(star1, Vec3(2.0f), 0.5f).OnComplete([&] {
    ++firstDone;
    Tween::ScaleTo(star2, Vec3(2.0f), 0.5f).OnComplete([&] { ++secondDone; });
  });
  Step(0.6f);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 0);
  // At most about 0.1 s of the second tween's 0.5 s has passed, so its scale is near 1.2; the
  // bound only rules out a jump to the end.
  EXPECT_LT(star2->transform()->localScale().x, 1.5f);
  Step(1.0f);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 1);
  ExpectVec(star2->transform()->localScale(), Vec3(2.0f), 1e-6f, "second star");
  // Nothing may linger in the system once both tweens are done.
  EXPECT_EQ(Engine::Current().System<TweenSystem>().activeCount(), 0u);
}

TEST_F(TweenTest, StopRemovesTheObjectsTweensOnlyAndCallsNothing) {
  GameObject* hand = Make("hand");
  GameObject* other = Make("other");
  int calls = 0;
  Tween::MoveTo(hand, {10, 0, 0}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  Tween::ScaleTo(hand, Vec3(0.8f), 0.25f).Loop(LoopType::PingPong);
  Tween::RotateTo(hand, {0, 0, 30}, 1.0f).Delay(5.0f);
  Tween::MoveTo(other, {10, 0, 0}, 1.0f);
  Step(0.5f);
  // The tween waiting out its 5 s delay counts as well.
  EXPECT_EQ(Tween::Count(hand), 3);
  Tween::Stop(hand, TweenKind::Scale);
  EXPECT_EQ(Tween::Count(hand), 2);
  Tween::Stop(hand);
  EXPECT_EQ(Tween::Count(hand), 0);
  // Updates have already raised the counter, so what matters is that neither an update nor a
  // completion adds to it after the stop.
  const int callsAtStop = calls;
  const Vec3 handAtStop = hand->transform()->position();
  Step(1.0f);
  EXPECT_EQ(calls, callsAtStop);
  EXPECT_EQ(hand->transform()->position(), handAtStop);
  EXPECT_EQ(other->transform()->position().x, 10.0f);

  Tween cancelled = Tween::MoveTo(other, {0, 0, 0}, 1.0f);
  cancelled.Cancel();
  EXPECT_FALSE(cancelled.IsAlive());
  // The chained calls on a cancelled handle must neither crash nor bring the tween back, hence the
  // count of 0 below.
  cancelled.Delay(1.0f).Ease(Ease::OutBack);  // a dead handle ignores calls
  EXPECT_EQ(Tween::Count(other), 0);
}

// An empty component, needed only as something that can own callbacks and be destroyed.
class Controller : public Behaviour {};

// Target and owner play different parts: losing the target ends the tween, while losing the owner
// only mutes its callbacks.
TEST_F(TweenTest, DestroyedTargetDropsItsTweensAndAGoneOwnerSilencesCallbacks) {
  GameObject* passenger = Make("passenger");
  int calls = 0;
  Tween::MoveTo(passenger, {10, 0, 0}, 1.0f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  Step(0.25f);
  engine->Destroy(passenger);
  StepFrames(1);  // destroyed at the end of this frame
  // Read after the frame of the destruction, because the tween may still update during it.
  const int callsAtDestroy = calls;
  Step(1.0f);
  EXPECT_EQ(calls, callsAtDestroy);
  EXPECT_EQ(Engine::Current().System<TweenSystem>().activeCount(), 0u);

  GameObject* mover = Make("mover");
  auto* owner = Make("controller")->AddComponent<Controller>();
  int ownedCalls = 0;
  int ownerlessCalls = 0;
  Tween::MoveTo(mover, {10, 0, 0}, 1.0f).Owner(owner).OnUpdate([&] { ++ownedCalls; }).OnComplete([&] {
    ++ownedCalls;
  });
  // Same target but no owner, as a control: its updates must go on after the owner is gone.
  Tween::ValueTo(mover, 0, 1, 1.0f).OnUpdate([&] { ++ownerlessCalls; });
  Step(0.25f);
  EXPECT_GT(ownedCalls, 0);
  // Takes effect at once, unlike Destroy above, so the counters can be read without running a
  // frame.
  engine->DestroyImmediate(owner->gameObject());
  const int ownedBefore = ownedCalls;
  const int ownerlessBefore = ownerlessCalls;
  Step(1.0f);
  EXPECT_EQ(mover->transform()->position().x, 10.0f);  // the motion carries on
  EXPECT_EQ(ownedCalls, ownedBefore);
  EXPECT_GT(ownerlessCalls, ownerlessBefore);
}

// Time spent inactive doesn't count. The move stops at 2.5, skips a whole second and goes on to 5;
// a clock that kept running would have put it at 10.
TEST_F(TweenTest, TweenOnAnInactiveObjectWaitsUntilItIsActiveAgain) {
  GameObject* figure = Make("figure");
  Tween::MoveTo(figure, {10, 0, 0}, 1.0f);
  Step(0.25f);
  figure->SetActive(false);
  Step(1.0f);
  EXPECT_NEAR(figure->transform()->position().x, 2.5f, 1e-3f);
  figure->SetActive(true);
  Step(0.25f);
  EXPECT_NEAR(figure->transform()->position().x, 5.0f, 1e-3f);
}

class TweenSceneTest : public test::EngineFixture {
 protected:
  // The registry is static and outlives a single test, so it is emptied before registering and
  // again in the destructor. Each scene creates one object under a different name, which the test
  // looks up.
  TweenSceneTest() {
    SceneRegistry::Clear();
    SceneRegistry::Register("TweenFirst", [](Scene& s) { s.Create("mover"); });
    SceneRegistry::Register("TweenSecond", [](Scene& s) { s.Create("other"); });
  }
  ~TweenSceneTest() override { SceneRegistry::Clear(); }
};

TEST_F(TweenSceneTest, SceneChangeDropsTheScenesTweensAndKeepsThoseOfKeptObjects) {
  ASSERT_TRUE(engine->LoadSceneNow("TweenFirst"));
  GameObject* mover = GameObject::Find("mover");
  ASSERT_NE(mover, nullptr);
  GameObject* kept = Make("manager");
  // Must come before the scene change, or this object would go with the old scene and its tween
  // with it.
  DontDestroyOnLoad(kept);
  int sceneCalls = 0;
  int keptCompletions = 0;
  Tween::MoveTo(mover, {10, 0, 0}, 1.0f).OnUpdate([&] { ++sceneCalls; });
  Tween::MoveTo(kept, {10, 0, 0}, 1.0f).OnComplete([&] { ++keptCompletions; });
  Step(0.25f);
  ASSERT_TRUE(SceneManager::LoadScene("TweenSecond"));
  // LoadScene only asks for the change; it is carried out in the course of this frame.
  StepFrames(1);
  ASSERT_EQ(SceneManager::GetActiveSceneName(), "TweenSecond");
  // The one left belongs to the kept object, which then completes as if no scene had changed.
  EXPECT_EQ(Engine::Current().System<TweenSystem>().activeCount(), 1u);
  const int callsAtChange = sceneCalls;
  Step(1.0f);
  EXPECT_EQ(sceneCalls, callsAtChange);
  EXPECT_EQ(keptCompletions, 1);
  EXPECT_EQ(kept->transform()->position().x, 10.0f);

  // Loading at once (between frames) drops them too.
  Tween::MoveTo(GameObject::Find("other"), {1, 0, 0}, 1.0f);
  ASSERT_TRUE(engine->LoadSceneNow("TweenFirst"));
  // Checked before a frame has run: the immediate load must itself have dropped the tween.
  EXPECT_EQ(Engine::Current().System<TweenSystem>().activeCount(), 0u);
  // Lets frames run in the new scene after the drop.
  StepFrames(2);
}

// ---- Paths and facing ---------------------------------------------------------------------------------

Vec3 Forward(GameObject* go) { return go->transform()->forward(); }

// Progress goes by length: two legs of 10 in 2 s put the corner at 1 s. Checks along the first leg
// are loose, so the path needn't be perfectly straight there.
TEST_F(TweenTest, PathMoveRunsThroughItsPointsFacingTheWayItTravels) {
  GameObject* car = Make("car");
  int completions = 0;
  Tween::MovePath(car, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 2.0f)
      .OrientToPath()
      .LookAhead(0.1f)
      .OnComplete([&] { ++completions; });
  Step(0.5f);  // a quarter of the way: along the first leg, heading +X
  EXPECT_NEAR(car->transform()->position().x, 5.0f, 0.2f);
  EXPECT_LT(std::fabs(car->transform()->position().z), 1.0f);
  // A dot product above 0.95 allows about 18 degrees off the axis.
  EXPECT_GT(glm::dot(Forward(car), Vectors::right), 0.95f);
  Step(0.5f);  // half the length: at the corner
  ExpectVec(car->transform()->position(), {10, 0, 0}, 0.05f, "corner");
  Step(0.6f);  // on the second leg, heading +Z
  EXPECT_GT(glm::dot(Forward(car), Vectors::forward), 0.95f);
  // Passes the 2 s mark; the object must land exactly on the last point and keep its heading, not
  // snap back.
  Step(0.5f);
  EXPECT_EQ(car->transform()->position(), Vec3(10, 0, 10));
  EXPECT_GT(glm::dot(Forward(car), Vectors::forward), 0.95f);
  EXPECT_EQ(completions, 1);
  Step(1.0f);
  EXPECT_EQ(completions, 1);
}

// The path gains a stretch from the object to its first point: from z = -5 to 5 is 10 units in 1
// s, or 10/60 in the first frame.
TEST_F(TweenTest, PathStartsWhereTheObjectIsAndPingPongMoveFacesBackOnTheReturn) {
  GameObject* walker = Make("walker");
  walker->transform()->SetPosition({0, 0, -5});
  Tween::MovePath(walker, {{0, 0, 0}, {0, 0, 5}}, 1.0f);
  StepFrames(1);
  EXPECT_NEAR(walker->transform()->position().z, -5.0f + 10.0f / 60.0f, 1e-3f);  // no jump to the first point
  Step(1.0f);
  EXPECT_EQ(walker->transform()->position(), Vec3(0, 0, 5));

  GameObject* figure = Make("figure");
  Tween::MoveTo(figure, {10, 0, 0}, 1.0f).Loop(LoopType::PingPong).OrientToPath();
  Step(0.5f);
  EXPECT_GT(glm::dot(Forward(figure), Vectors::right), 0.99f);
  // Reaches 1.5 s, the middle of the return leg, where the figure moves along -X and must have
  // turned round.
  Step(1.0f);
  EXPECT_GT(glm::dot(Forward(figure), Vectors::left), 0.99f);
}

}  // namespace
}  // namespace rx
