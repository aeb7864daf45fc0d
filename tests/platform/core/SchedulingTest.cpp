/*
 * Checks delayed calls, repeating calls and coroutines against simulated time, then the frame
 * clock, seeded random numbers and the captured log. The timing tests put a Timed component on a
 * new object, queue work on it and advance the engine with Step or StepFrames, so results show up
 * as counters and time stamps. Queued work moves only while the engine is stepped, except that a
 * coroutine runs to its first wait inside StartCoroutine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

class Timed : public Behaviour {
 public:
  int calls = 0;
  int repeats = 0;
  // One entry for each stretch of Waiter that has run, so the size tells how far it got: 1 at
  // start, 2 after the timed wait, 3 one frame later.
  std::vector<float> routineTimes;
  void Fire() { ++calls; }
  void Tick() { ++repeats; }
  Routine Waiter() {
    routineTimes.push_back(Time::time());
    co_await WaitForSeconds{0.5f};
    routineTimes.push_back(Time::time());
    co_await NextFrame{};
    routineTimes.push_back(Time::time());
  }
  // Counts before it waits, so starting it adds one at once and each later frame adds one more. It
  // shares repeats with Tick.
  Routine Forever() {
    for (;;) {
      ++repeats;
      co_await NextFrame{};
    }
  }
};

using SchedulingTest = test::EngineFixture;

TEST_F(SchedulingTest, InvokeRunsOnceAfterItsDelay) {
  auto* t = Make("t")->AddComponent<Timed>();
  t->Invoke(&Timed::Fire, 0.5f);
  EXPECT_TRUE(t->IsInvoking(&Timed::Fire));
  EXPECT_FALSE(t->IsInvoking(&Timed::Tick));
  Step(0.45f);
  EXPECT_EQ(t->calls, 0);
  Step(0.1f);
  EXPECT_EQ(t->calls, 1);
  EXPECT_FALSE(t->IsInvoking(&Timed::Fire));
  Step(1.0f);
  EXPECT_EQ(t->calls, 1);
}

TEST_F(SchedulingTest, InvokeRepeatingAndCancel) {
  auto* t = Make("t")->AddComponent<Timed>();
  t->InvokeRepeating(&Timed::Tick, 0.0f, 0.25f);
  Step(1.0f);  // at 0, 0.25, 0.5, 0.75, 1.0
  EXPECT_EQ(t->repeats, 5);
  t->CancelInvoke(&Timed::Tick);
  Step(1.0f);
  EXPECT_EQ(t->repeats, 5);
}

TEST_F(SchedulingTest, TimeScaleZeroFreezesDelayedCallsAndRoutines) {
  auto* t = Make("t")->AddComponent<Timed>();
  t->Invoke(&Timed::Fire, 0.2f);
  t->StartCoroutine(t->Waiter());
  Time::SetTimeScale(0.0f);
  Step(2.0f);
  EXPECT_EQ(t->calls, 0);
  EXPECT_EQ(t->routineTimes.size(), 1u);
  Time::SetTimeScale(1.0f);
  // 0.6 s covers the 0.2 s call, the 0.5 s wait and the extra frame after it.
  Step(0.6f);
  EXPECT_EQ(t->calls, 1);
  EXPECT_EQ(t->routineTimes.size(), 3u);
}

TEST_F(SchedulingTest, RoutineWaitsScaledSecondsThenOneFrame) {
  auto* t = Make("t")->AddComponent<Timed>();
  StepFrames(1);
  t->StartCoroutine(t->Waiter());
  ASSERT_EQ(t->routineTimes.size(), 1u);  // ran up to its first wait at once
  Step(0.5f);
  ASSERT_EQ(t->routineTimes.size(), 2u);
  // A wait can only end on a frame boundary, so it may overshoot by up to one frame of 1/60 s.
  EXPECT_NEAR(t->routineTimes[1] - t->routineTimes[0], 0.5f, 1.0f / 60.0f + 1e-4f);
  StepFrames(1);
  ASSERT_EQ(t->routineTimes.size(), 3u);
  EXPECT_NEAR(t->routineTimes[2] - t->routineTimes[1], 1.0f / 60.0f, 1e-4f);
}

TEST_F(SchedulingTest, RoutinesStopOnDeactivationAndDelayedCallsSurviveIt) {
  GameObject* go = Make("t");
  auto* t = go->AddComponent<Timed>();
  t->StartCoroutine(t->Forever());
  t->Invoke(&Timed::Fire, 0.1f);
  // Three frames are about 0.05 s, so the 0.1 s call is still pending when the object is
  // deactivated.
  StepFrames(3);
  int before = t->repeats;
  go->SetActive(false);
  Step(0.5f);
  go->SetActive(true);
  Step(0.5f);
  EXPECT_EQ(t->repeats, before);  // the routine is gone for good
  EXPECT_EQ(t->calls, 1);         // the delayed call ran while the object was inactive
}

TEST_F(SchedulingTest, StopCoroutineStopsOnlyThatRoutine) {
  auto* t = Make("t")->AddComponent<Timed>();
  Coroutine a = t->StartCoroutine(t->Forever());
  t->StartCoroutine(t->Forever());
  StepFrames(1);
  int afterOne = t->repeats;  // 2 starts + 2 resumes
  t->StopCoroutine(a);
  StepFrames(1);
  EXPECT_EQ(t->repeats, afterOne + 1);
}

TEST_F(SchedulingTest, WorkOfADestroyedOwnerNeverRuns) {
  auto* t = Make("t")->AddComponent<Timed>();
  int ran = 0;
  t->ScheduleInvoke("k", [&] { ++ran; }, 0.1f, -1.0f);
  Destroy(t->gameObject());
  Step(1.0f);
  EXPECT_EQ(ran, 0);
  // The entry itself must be gone, not just skipped when it falls due.
  EXPECT_EQ(engine->pendingInvokeCount(), 0u);
}

TEST_F(SchedulingTest, FrameDeltaIsClampedAndFixedStepsCapped) {
  int fixedSteps = 0;
  // A local class cannot use the test's local variables, so the count is reached through a
  // pointer, which must be set before the first tick.
  struct Counter : Behaviour {
    int* n = nullptr;
    void FixedUpdate() override { ++*n; }
  };
  Make("c")->AddComponent<Counter>()->n = &fixedSteps;
  engine->Tick(5.0f);  // a long stall counts as 0.333 s
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.333f);
  // Fixed steps are 0.02 s long: 0.333 / 0.02 = 16.65, which leaves 16 whole steps.
  EXPECT_EQ(fixedSteps, 16);
  EXPECT_LE(fixedSteps, engine->time().maxFixedStepsPerFrame);
}

TEST_F(SchedulingTest, RandomRangeIncludesBothEndsAndRepeatsWithTheSeed) {
  std::vector<int> seen(4, 0);
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(1, 3);
    // These must be fatal checks, because v indexes the vector just below.
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    ++seen[static_cast<size_t>(v)];
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[3], 0);
  Random::InitState(7);
  int a = Random::Range(0, 1000000);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST_F(SchedulingTest, LogLinesAreCaptured) {
  Debug::Log("Station Reached");
  Debug::LogWarning("careful");
  EXPECT_EQ(Debug::CountContaining("Station"), 1);
  EXPECT_EQ(Debug::Captured().back(), "careful");
}

}  // namespace
}  // namespace rx
