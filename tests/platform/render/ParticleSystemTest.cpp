/*
 * Runs particle effects without drawing them and checks emission, ageing, stopping and restarting
 * over simulated time. Each test builds an effect from a preset, overrides the fields it needs
 * fixed, steps the engine and then reads the live particles. Expected counts follow from rate and
 * elapsed time, so steps and field changes must keep their order.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

class ParticleSystemTest : public test::EngineFixture {
 protected:
  // The build scope lasts until the return, so the component wakes only then, with its preset and
  // playOnAwake already in place. Sparks therefore hold their burst as soon as the caller gets
  // them. Fields a caller sets afterwards change a system that is already awake.
  ParticleSystem* MakeEffect(ParticleKind kind, bool playOnAwake = true) {
    GameObject* go = Make("effect");
    go->transform()->SetPosition(Vec3(0, 10, 0));
    BuildScope scope;  // fields first, then wake, as a scene builder does
    auto* p = go->AddComponent<ParticleSystem>();
    p->ApplyPreset(kind);
    p->playOnAwake = playOnAwake;
    return p;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhileRunningHeadless) {
  ParticleSystem* p = MakeEffect(ParticleKind::Smoke);
  p->emissionRate = 30.0f;
  p->startLifetime = 10.0f;  // none die within the test
  Step(1.0f);
  // 30 a second for 1 second makes 30; the margin of one allows for a particle that falls just
  // before or after the last frame.
  EXPECT_NEAR(p->particleCount(), 30, 1);
  Step(1.0f);
  EXPECT_NEAR(p->particleCount(), 60, 1);
}

TEST_F(ParticleSystemTest, StopLetsTheLiveParticlesRunOut) {
  ParticleSystem* p = MakeEffect(ParticleKind::Smoke);
  Step(1.0f);
  ASSERT_GT(p->particleCount(), 0);
  p->Stop();
  // Stop ends emission only. The system counts as playing until its last particle has died, then
  // ends by itself without another call.
  EXPECT_TRUE(p->isPlaying());
  EXPECT_FALSE(p->isEmitting());
  const int before = p->particleCount();
  StepFrames(1);
  EXPECT_LE(p->particleCount(), before);
  Step(p->startLifetime * 1.25f);  // the longest a particle lives
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  Step(0.5f);
  EXPECT_GT(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EachKindMovesItsOwnWay) {
  struct Case {
    ParticleKind kind;
    float seconds;
    int sign;  // of the mean vertical velocity by then
  };
  // Sparks fly up first and then fall.
  for (Case c : {Case{ParticleKind::Rain, 0.4f, -1}, Case{ParticleKind::Snow, 0.4f, -1},
                 Case{ParticleKind::Smoke, 0.4f, +1}, Case{ParticleKind::Sparks, 0.05f, +1},
                 Case{ParticleKind::Sparks, 0.6f, -1}}) {
    ParticleSystem* p = MakeEffect(c.kind);
    Step(c.seconds);
    ASSERT_GT(p->particleCount(), 0) << static_cast<int>(c.kind);
    float vy = 0.0f;
    for (const Particle& q : p->particles()) vy += q.velocity.y;
    // The sum has the same sign as the mean, so no division is needed. An empty sum would count as
    // −1 and pass for rain, which is why the count is asserted first.
    EXPECT_EQ(vy > 0.0f ? 1 : -1, c.sign) << static_cast<int>(c.kind);
    engine->DestroyImmediate(p->gameObject());
  }
}

TEST_F(ParticleSystemTest, BurstsCapsAndTimeScale) {
  ParticleSystem* sparks = MakeEffect(ParticleKind::Sparks);
  EXPECT_EQ(sparks->particleCount(), sparks->burstCount);  // the burst comes with Play
  Step(2.0f);
  EXPECT_EQ(sparks->particleCount(), 0);  // a one-off effect is over
  EXPECT_FALSE(sparks->isPlaying());

  ParticleSystem* rain = MakeEffect(ParticleKind::Rain);
  rain->maxParticles = 50;
  Step(1.0f);
  EXPECT_EQ(rain->particleCount(), 50);

  // Stepping goes on at scale 0 but the particles must not move at all, hence the exact
  // comparison. The scale is static state, so it is set back to 1 at the end.
  Time::SetTimeScale(0.0f);
  std::vector<Vec3> before;
  for (const Particle& q : rain->particles()) before.push_back(q.position);
  Step(1.0f);
  ASSERT_EQ(rain->particles().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(rain->particles()[i].position, before[i]);
  Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysAgain) {
  ParticleSystem* p = MakeEffect(ParticleKind::Snow);
  Step(0.5f);
  ASSERT_GT(p->particleCount(), 0);
  p->gameObject()->SetActive(false);
  EXPECT_EQ(p->particleCount(), 0);
  Step(0.5f);
  EXPECT_EQ(p->particleCount(), 0);
  p->gameObject()->SetActive(true);
  Step(0.5f);
  EXPECT_GT(p->particleCount(), 0);

  ParticleSystem* idle = MakeEffect(ParticleKind::Smoke, false);
  Step(1.0f);
  EXPECT_EQ(idle->particleCount(), 0);
  EXPECT_FALSE(idle->isPlaying());
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
  ParticleSystem* p = MakeEffect(ParticleKind::Smoke);
  // Without gravity, start speed or a spread-out source, particles are born at x 0 and stay there.
  // If they followed the emitter, the first would be at x 100 after the move.
  p->gravity = Vec3(0.0f);
  p->startSpeed = 0.0f;
  p->shapeSize = Vec3(0.0f);
  Step(0.2f);
  ASSERT_GT(p->particleCount(), 0);
  p->transform()->SetPosition(Vec3(100, 10, 0));
  StepFrames(1);
  EXPECT_NEAR(p->particles()[0].position.x, 0.0f, 1e-4f);
  // Colour and size follow age: smoke fades out and grows.
  Particle old = p->particles()[0];
  // Only this copy is aged to its end; the particle in the system keeps its own age.
  old.age = old.lifetime;
  EXPECT_NEAR(p->ColorOf(old).a, p->endColor.a, 1e-5f);
  EXPECT_NEAR(p->SizeOf(old), old.size * p->endSizeFactor, 1e-5f);
}

}  // namespace
}  // namespace rx
