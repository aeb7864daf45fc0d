#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/ui/Animator.h"
#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

// Moves its object along +x every frame, as a path mover would.
class Mover : public Behaviour {
 public:
  void Update() override {
    Vec3 p = transform()->localPosition();
    p.x += 1.0f;
    transform()->SetLocalPosition(p);
  }
};

class AnimatorTest : public test::EngineFixture {};

TEST_F(AnimatorTest, ParametersChooseTheClipAndItsMotionRidesOnOtherMovement) {
  GameObject* figure = Make("Passenger");
  figure->AddComponent<Mover>();
  auto* anim = figure->AddComponent<Animator>();
  anim->states = Animator::Character();
  StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Idle");

  anim->SetBool("Walk", true);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 120; ++i) {
    StepFrames(1);
    const Vec3 p = figure->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.x, static_cast<float>(i + 2));  // the mover's motion is untouched
    lowest = std::min(lowest, p.y);
    highest = std::max(highest, p.y);
  }
  EXPECT_EQ(anim->currentState(), "Walk");
  EXPECT_NEAR(lowest, 0.0f, 1e-3f);  // the step bounce stays about the mover's height, never drifts
  EXPECT_NEAR(highest, 0.05f, 2e-3f);

  // A higher state in the list wins; turning the animator off takes its pose away.
  anim->SetBool("Dead", true);
  StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Dead");
  EXPECT_NEAR(figure->transform()->localEulerAngles().x, 270.0f, 1e-2f);
  anim->SetEnabled(false);
  EXPECT_NEAR(AngleBetween(figure->transform()->localRotation(), QuatIdentity()), 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, TriggerPlaysOnceAndUnscaledClipsRunWhilePaused) {
  GameObject* button = Make("LevelButton");
  auto* anim = button->AddComponent<Animator>();
  ProceduralClip pop;
  pop.kind = ProceduralClip::Kind::Pulse;
  pop.amplitude = 0.5f;
  pop.axis = Vec3(1.0f);
  anim->states = {{"Pop", pop, {{"Pop", AnimatorCondition::Test::Trigger, 0.0f}}, 0.5f}};
  auto pulse = Animator::Pulse(0.2f, 1.0f);
  anim->states.insert(anim->states.end(), pulse.begin(), pulse.end());

  anim->SetTrigger("Pop");
  StepFrames(1);
  EXPECT_EQ(anim->currentState(), "Pop");
  Step(0.4f);
  EXPECT_EQ(anim->currentState(), "Pop");  // plays its half second although the trigger is spent
  Step(0.2f);
  EXPECT_EQ(anim->currentState(), "Pulse");

  // With time stopped only an animator on unscaled time keeps moving.
  Time::SetTimeScale(0.0f);
  const Vec3 before = button->transform()->localScale();
  Step(0.25f);
  EXPECT_EQ(button->transform()->localScale(), before);
  anim->unscaledTime = true;
  Step(0.25f);
  EXPECT_NE(button->transform()->localScale(), before);
  Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace rx
