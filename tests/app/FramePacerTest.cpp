// The window loop's pacing: how long it waits after each frame, fed with made-up frame times.
#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace rx::app {
namespace {

constexpr double kFrame60 = 1.0 / 60.0;

// Runs `frames` frames of `busy` seconds each from t = 0, waiting as the pacer says; returns the
// time at the end.
double RunFrames(FramePacer& pacer, int frames, double busy, FramePacer::Frame frame = {}, double start = 0.0) {
  double now = start;
  frame.busySeconds = busy;
  for (int i = 0; i < frames; ++i) {
    now += busy;
    now += pacer.WaitAfter(frame, now);
  }
  return now;
}

TEST(FramePacerTest, WithoutVsyncAFastLoopKeepsToSixtyFramesASecond) {
  FramePacer pacer({});
  const double end = RunFrames(pacer, 121, 0.002);
  EXPECT_NEAR(end, 120 * kFrame60 + 0.002, 1e-6);  // the first frame sets the clock going
  EXPECT_NEAR(pacer.period(), kFrame60, 1e-12);
}

TEST(FramePacerTest, ALateFrameIsNotMadeUpByHurryingTheNext) {
  FramePacer pacer({});
  double now = RunFrames(pacer, 10, 0.002);
  FramePacer::Frame slow;
  slow.busySeconds = 0.050;
  now += 0.050;
  EXPECT_EQ(pacer.WaitAfter(slow, now), 0.0);
  // The next short frame waits out a whole period from the late one's end, not less.
  FramePacer::Frame quick;
  quick.busySeconds = 0.002;
  now += 0.002;
  EXPECT_NEAR(pacer.WaitAfter(quick, now), kFrame60 - 0.002, 1e-9);
}

TEST(FramePacerTest, TheLimitIsASettingAndZeroMeansNone) {
  struct Case {
    int maxFps;
    double period;
  };
  for (const Case& c : {Case{30, 1.0 / 30.0}, Case{144, 1.0 / 144.0}, Case{0, 0.0}}) {
    FramePacer::Settings s;
    s.maxFps = c.maxFps;
    FramePacer pacer(s);
    RunFrames(pacer, 5, 0.001);
    EXPECT_NEAR(pacer.period(), c.period, 1e-12) << c.maxFps;
  }
}

TEST(FramePacerTest, WorkingVsyncNeedsNoWaitButAVsyncThatDoesNotHoldGetsOne) {
  FramePacer::Settings s;
  s.vsyncRequested = true;
  s.refreshRate = 60;
  {
    // The swaps wait for the display: every frame takes the loop a whole refresh.
    FramePacer pacer(s);
    RunFrames(pacer, 20, kFrame60);
    EXPECT_TRUE(pacer.vsyncHolds());
    EXPECT_EQ(pacer.period(), 0.0);
  }
  {
    // Asked for, but the swaps return at once (Xvfb, the offscreen driver).
    FramePacer pacer(s);
    RunFrames(pacer, 20, 0.001);
    EXPECT_FALSE(pacer.vsyncHolds());
    EXPECT_NEAR(pacer.period(), kFrame60, 1e-12);
  }
}

TEST(FramePacerTest, MinimisedOrPausedInTheBackgroundItBarelyRuns) {
  struct Case {
    const char* what;
    bool minimized, focused, paused;
    double period;
  };
  const Case cases[] = {
      {"minimised", true, true, false, FramePacer::kMinimizedPeriod},
      {"paused, unfocused", false, false, true, FramePacer::kBackgroundPeriod},
      {"unfocused, playing", false, false, false, kFrame60},
      {"paused, at the window, just touched", false, true, true, kFrame60},
  };
  for (const Case& c : cases) {
    FramePacer pacer({});
    FramePacer::Frame f;
    f.minimized = c.minimized;
    f.focused = c.focused;
    f.paused = c.paused;
    f.input = true;
    RunFrames(pacer, 3, 0.002, f);
    EXPECT_NEAR(pacer.period(), c.period, 1e-12) << c.what;
  }
}

TEST(FramePacerTest, APausedGameLeftAloneSlowsDownAndWakesOnInput) {
  FramePacer pacer({});
  FramePacer::Frame f;
  f.paused = true;
  f.input = true;
  double now = RunFrames(pacer, 1, 0.002, f);
  f.input = false;
  now = RunFrames(pacer, 30, 0.002, f, now);  // half a second: still at full rate
  EXPECT_NEAR(pacer.period(), kFrame60, 1e-12);
  EXPECT_FALSE(pacer.idle());
  now = RunFrames(pacer, 40, 0.002, f, now);  // past a second without input: its world stands still
  EXPECT_NEAR(pacer.period(), FramePacer::kBackgroundPeriod, 1e-12);
  EXPECT_TRUE(pacer.idle());
  f.input = true;
  RunFrames(pacer, 1, 0.002, f, now);
  EXPECT_NEAR(pacer.period(), kFrame60, 1e-12);
  EXPECT_FALSE(pacer.idle());
}

}  // namespace
}  // namespace rx::app
