// Motion effects on a bare object: the slide-in, the grow-in with its rocking, the pulse and the
// swing, each at its start, after one step, at its end and round its loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/MoveEffectHandler.h"
#include "effects/PingPong.h"
#include "effects/ScaleEffectHandler.h"
#include "effects/pingPongMove.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Animator.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

// Runs each effect for a counted number of 1/60 s frames and compares the transform with values
// worked out by hand, within tolerances that allow for about a frame of movement. The slide and
// the grow-in act as soon as they are enabled, so their objects stay inactive until the fields are
// set. The pulse and the swing are set up on active objects before the first frame. The swing's
// blend is first checked alone as a static function and then serves as the reference for the
// moving object.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class EffectMotionTest : public EngineFixture {
 protected:
  EffectMotionTest() { Time::SetTimeScale(1.0f); }
  // The position is set before an effect is added, so the effect finds it as its home.
  GameObject* Element(const Vec3& home) {
    GameObject* go = Make("Element");
    go->transform()->SetLocalPosition(home);
    return go;
  }
};

struct SlideCase {
  eMOVE_MODE mode;
  Vec3 offset;  // where the slide starts, relative to home
};

TEST_F(EffectMotionTest, SlideStartsOffsetInTheModesDirectionAndEndsHome) {
  const Vec3 home(100.0f, 50.0f, 0.0f);
  const std::vector<SlideCase> cases = {{eMOVE_MODE::Up, {0, 1000, 0}},
                                        {eMOVE_MODE::Down, {0, -1000, 0}},
                                        {eMOVE_MODE::Left, {-1000, 0, 0}},
                                        {eMOVE_MODE::Right, {1000, 0, 0}}};
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    GameObject* go = Element(home);
    go->SetActive(false);
    auto* slide = go->AddComponent<MoveEffectHandler>();
    slide->_moveMode = c.mode;
    slide->moveTime = 0.5f;
    slide->ease = Ease::Linear;
    go->SetActive(true);
    // 0.5 s of linear slide: each 1/60 s frame covers 1/30 of the way.
    StepFrames(1);
    // For Up this is y = 50 + 1000 * 29/30, about 1016.7: the first frame already moves the
    // object, so the full offset is not seen here.
    ExpectNear(go->transform()->localPosition(), home + c.offset * (29.0f / 30.0f), 0.5f);  // start
    // 15 frames in all are 0.25 s, half of the slide.
    StepFrames(14);
    ExpectNear(go->transform()->localPosition(), home + c.offset * 0.5f, 0.5f);  // half way
    // This runs 0.25 s past the end, so it also shows that the slide stops at home and does not
    // overshoot.
    Step(0.5f);
    ExpectNear(go->transform()->localPosition(), home);  // end
    engine->DestroyImmediate(go);
  }
}

TEST_F(EffectMotionTest, SlideEnabledAgainStartsFromItsFirstHomeNotWhereItWasLeft) {
  GameObject* go = Element(Vec3(10.0f, 20.0f, 0.0f));
  go->SetActive(false);
  auto* slide = go->AddComponent<MoveEffectHandler>();
  slide->_moveMode = eMOVE_MODE::Right;
  slide->moveTime = 1.0f;
  slide->ease = Ease::Linear;
  go->SetActive(true);
  Step(0.3f);  // cut short, somewhere off home
  go->SetActive(false);
  // Moved while inactive: a slide that took its home afresh on enabling would now end at x = -500.
  go->transform()->SetLocalPosition(Vec3(-500.0f, 0.0f, 0.0f));
  go->SetActive(true);
  StepFrames(1);
  // A one-second slide covers 1/60 in its first frame, so x is about 993.3, measured from the
  // first home at 10.
  ExpectNear(go->transform()->localPosition(), Vec3(10.0f + 1000.0f * 59.0f / 60.0f, 20.0f, 0.0f), 0.05f);
  Step(1.1f);
  ExpectNear(go->transform()->localPosition(), Vec3(10.0f, 20.0f, 0.0f));
  EXPECT_EQ(slide->_InitialPosition, Vec3(10.0f, 20.0f, 0.0f));
}

TEST_F(EffectMotionTest, GrowInHoldsTheAnimatorOffUntilFullSizeAndRocksWhenAsked) {
  GameObject* go = Element(Vec3(0.0f));
  go->SetActive(false);
  Animator* animator = go->AddComponent<Animator>();
  auto* grow = go->AddComponent<ScaleEffectHandler>();
  grow->myAnimator = animator;
  grow->scaleTime = 0.5f;
  grow->scaleDelay = 0.1f;
  grow->ease = Ease::Linear;
  grow->NeedLoopAnim = true;
  go->SetActive(true);
  // Checked before any frame has run: enabling alone must switch the animator off.
  EXPECT_FALSE(animator->enabled());
  StepFrames(1);
  ExpectNear(go->transform()->localScale(), Vec3(0.0f));  // start
  // The rock starts at once at +10, while the growth is still held back by its delay.
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 10.0f, 0.5f);
  // With the first frame this is about 0.367 s; less the 0.1 s delay, 0.267 of 0.5 s gives a scale
  // near 0.53, inside the tolerance.
  Step(0.1f + 0.25f);
  EXPECT_NEAR(go->transform()->localScale().x, 0.5f, 0.05f);  // one step in
  EXPECT_FALSE(animator->enabled());
  Step(0.3f);
  ExpectNear(go->transform()->localScale(), Vec3(1.0f));  // end
  EXPECT_TRUE(animator->enabled());
  // The rock runs +10 → −10 in a second and back in the next.
  float z = go->transform()->localEulerAngles().z;
  // Euler angles are read in 0 to 360, so a roll of -4 comes back as 356 and is folded to a signed
  // value before comparing.
  float rollAtStart = z > 180.0f ? z - 360.0f : z;
  EXPECT_LT(rollAtStart, 0.0f);
  // The first reading, near 0.67 s, is on the way down past the middle; one second later the rock
  // is on its way up. Had it stopped at -10, the second reading would be the lower one.
  Step(1.0f);
  z = go->transform()->localEulerAngles().z;
  EXPECT_GT(z > 180.0f ? z - 360.0f : z, rollAtStart);  // on its way back up: a loop, not a stop
}

TEST_F(EffectMotionTest, PulseGrowsByItsFactorsAndComesBackWithoutEnd) {
  GameObject* go = Element(Vec3(0.0f));
  go->transform()->SetLocalScale(Vec3(2.0f, 2.0f, 1.0f));
  auto* pulse = go->AddComponent<PingPong>();
  pulse->time = 0.5f;
  StepFrames(1);
  ExpectNear(go->transform()->localScale(), Vec3(2.0f, 2.0f, 1.0f), 0.05f);  // start
  Step(0.5f);
  // The factors multiply the starting scale: 2 * 1.3 = 2.6 in x and y, while z stays at 1.
  ExpectNear(go->transform()->localScale(), Vec3(2.6f, 2.6f, 1.0f), 0.05f);  // end of the way out
  Step(0.5f);
  ExpectNear(go->transform()->localScale(), Vec3(2.0f, 2.0f, 1.0f), 0.05f);  // back
  Step(0.25f);
  EXPECT_GT(go->transform()->localScale().x, 2.1f);  // and out again
}

struct SwingCase {
  float factor;
  float low, high;  // the range of the blend over a whole period
};

TEST_F(EffectMotionTest, SwingReachesItsEndsOnlyAtFullFactor) {
  // The blend swings about 0.5 by half the factor: 0.5 gives 0.25 to 0.75, and 3 would give -1 to
  // 2 but is clamped to 0 to 1.
  const std::vector<SwingCase> cases = {{1.0f, 0.0f, 1.0f}, {0.5f, 0.25f, 0.75f}, {3.0f, 0.0f, 1.0f}};
  for (const SwingCase& c : cases) {
    SCOPED_TRACE(c.factor);
    // Low and high start at the opposite ends, so the first sample replaces or matches them and
    // the range comes from the samples.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
      float t = pingPongMove::Blend(static_cast<float>(i) * 0.01f, 1.5f, c.factor);
      low = std::min(low, t);
      high = std::max(high, t);
    }
    EXPECT_NEAR(low, c.low, 1e-3f);
    EXPECT_NEAR(high, c.high, 1e-3f);
  }
}

TEST_F(EffectMotionTest, SwingMovesBetweenItsPointsAndWaitsForItsTrigger) {
  GameObject* go = Element(Vec3(1.0f, 2.0f, 3.0f));
  auto* swing = go->AddComponent<pingPongMove>();
  swing->startPos = Vec3(0.0f);
  swing->endPos = Vec3(0.0f, 2.0f, 0.0f);
  swing->isTriggerControled = true;
  Step(1.0f);
  ExpectNear(go->transform()->localPosition(), Vec3(1.0f, 2.0f, 3.0f));  // waits
  swing->AfterDelya();
  StepFrames(1);
  // The points are offsets from where the object stood, so y runs from 2 to 4. The blend follows
  // the global clock, not the time since the trigger, and is read after the frame to use the same
  // time as the component. The arguments 1.5 and 1 must match the component's defaults, which this
  // test leaves untouched.
  float expected = 2.0f + 2.0f * pingPongMove::Blend(Time::time(), 1.5f, 1.0f);
  EXPECT_NEAR(go->transform()->localPosition().y, expected, 1e-3f);
  EXPECT_NEAR(go->transform()->localPosition().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace rx::test
