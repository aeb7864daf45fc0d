// Audio coaching on a small fixture: a straight track with one platform zone and two speed limits,
// the engine's collider moved by hand, a bare train whose speed and limit the test writes.
#include <gtest/gtest.h>

#include <cmath>

#include "level/AudioCoach.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/PlayerPrefs.h"
#include "state/GlobalVariables.h"
#include "tests/support/GameFixture.h"
#include "train/TrainMovementScript.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx::test {
namespace {

constexpr float kZoneStart = 600.0f;  // the platform zone runs from here to +120 along +Z
constexpr float kZoneLength = 120.0f;
constexpr float kEngineLength = 20.0f;

using Cue = AudioCoach::Cue;

class AudioCoachTest : public GameFixture {
 protected:
  void Build(bool settingOn = true) {
    if (settingOn) PlayerPrefs::SetInt(AudioCoach::kSettingKey, 1);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    BuildScope scope;
    zone = Volume("StationStop", kZoneStart + 0.5f * kZoneLength, kZoneLength, eTRIGGER_STATE::StationStop);
    GameObject* nose = Make("Engine");
    engine = nose->AddComponent<BoxCollider>();
    engine->size = Vec3(3.0f, 3.5f, kEngineLength);
    train = Make("Train")->AddComponent<TrainMovementScript>();
    train->m_fTrainSpeed = 40.0f;
    train->m_iSpeedLimiterValue = 60;
    coach = Make("AudioCoach")->AddComponent<AudioCoach>();
    coach->engine = engine;
  }
  BoxCollider* Volume(const std::string& name, float at, float length, eTRIGGER_STATE kind, int limit = 0) {
    GameObject* go = Make(name);
    go->transform()->SetPosition(Vec3(0.0f, 0.0f, at));
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(6.0f, 10.0f, length);
    auto* props = go->AddComponent<TriggerPropertiesForTrain>();
    props->mTriggerState = kind;
    props->SpeedLimit = limit;
    return box;
  }
  // The engine's front `gap` units short of the zone (negative: that far into it).
  void NoseShortOfZone(float gap) {
    engine->transform()->SetPosition(Vec3(0.0f, 0.0f, kZoneStart - gap - 0.5f * kEngineLength));
  }

  BoxCollider* zone = nullptr;
  BoxCollider* engine = nullptr;
  TrainMovementScript* train = nullptr;
  AudioCoach* coach = nullptr;
};

TEST_F(AudioCoachTest, TheTickQuickensAsTheZoneNears) {
  Build();
  StepFrames(1);
  struct Case {
    float gap;
    float seconds;  // expected between ticks; 0: no ticks
  };
  const Case cases[] = {{450.0f, 0.0f}, {400.0f, 1.2f}, {200.0f, 0.66f}, {100.0f, 0.39f}, {10.0f, 0.147f}, {0.5f, 0.12f}};
  constexpr float kListen = 6.0f;
  for (const Case& c : cases) {
    NoseShortOfZone(c.gap);
    StepFrames(1);
    EXPECT_NEAR(AudioCoach::Gap(*zone, *engine), c.gap, 0.01f);
    const int before = coach->count(Cue::Tick);
    Step(kListen);
    const int ticks = coach->count(Cue::Tick) - before;
    const float expected = c.seconds > 0.0f ? kListen / c.seconds : 0.0f;
    EXPECT_NEAR(static_cast<float>(ticks), expected, 1.0f + 0.05f * expected) << "at " << c.gap;
    EXPECT_EQ(coach->count(Cue::Zone), 0) << "at " << c.gap;
  }
}

TEST_F(AudioCoachTest, TheToneChangesWhenTheEngineReachesTheZoneAndStopsWhenTheTrainStandsOrTheStationIsDone) {
  Build();
  NoseShortOfZone(0.05f);
  Step(1.0f);
  EXPECT_EQ(coach->lastCue(), Cue::Tick);
  EXPECT_EQ(coach->count(Cue::Zone), 0);

  NoseShortOfZone(-0.05f);
  Step(AudioCoach::kZoneInterval + 0.05f);
  EXPECT_EQ(coach->lastCue(), Cue::Zone);
  const int ticks = coach->count(Cue::Tick);
  Step(2.0f);
  EXPECT_EQ(coach->count(Cue::Tick), ticks) << "no ticks inside the zone";
  EXPECT_NEAR(coach->count(Cue::Zone), 2.5f / AudioCoach::kZoneInterval, 1.5f);

  // Still inside at the far end, with the engine's rear on the zone's last metre.
  engine->transform()->SetPosition(Vec3(0.0f, 0.0f, kZoneStart + kZoneLength + 0.5f * kEngineLength - 0.5f));
  int zoneTones = coach->count(Cue::Zone);
  Step(1.0f);
  EXPECT_GT(coach->count(Cue::Zone), zoneTones);

  train->m_fTrainSpeed = 0.0f;  // standing in the zone: the station takes over
  zoneTones = coach->count(Cue::Zone);
  Step(2.0f);
  EXPECT_EQ(coach->count(Cue::Zone), zoneTones);

  train->m_fTrainSpeed = 30.0f;
  zone->SetEnabled(false);  // served: its volume is off, and nothing else is near
  zoneTones = coach->count(Cue::Zone);
  Step(2.0f);
  EXPECT_EQ(coach->count(Cue::Zone), zoneTones);
}

TEST_F(AudioCoachTest, ALimitAheadIsAnnouncedOnceAsLowerOrHigher) {
  Build();
  // The engine's centre stands at z = 0, facing +Z.
  {
    BuildScope scope;
    Volume("Limit40", 250.0f, 4.0f, eTRIGGER_STATE::SpeedLimiter, 40);    // lower, ahead within reach
    Volume("Limit80", 280.0f, 4.0f, eTRIGGER_STATE::SpeedLimiter, 80);    // higher, ahead within reach
    Volume("Limit60", 200.0f, 4.0f, eTRIGGER_STATE::SpeedLimiter, 60);    // the limit in force: nothing
    Volume("Limit25", -150.0f, 4.0f, eTRIGGER_STATE::SpeedLimiter, 25);   // behind
    Volume("Limit30", 900.0f, 4.0f, eTRIGGER_STATE::SpeedLimiter, 30);    // too far yet
  }
  // The coach looks for its volumes when it starts: build it after them.
  coach->SetEnabled(false);
  AudioCoach* fresh = Make("AudioCoach2")->AddComponent<AudioCoach>();
  fresh->engine = engine;
  engine->transform()->SetPosition(Vec3(0.0f));
  Step(3.0f);
  EXPECT_EQ(fresh->count(Cue::LimitDown), 1);
  EXPECT_EQ(fresh->count(Cue::LimitUp), 1);

  engine->transform()->SetPosition(Vec3(0.0f, 0.0f, 650.0f));  // the far limit now 250 ahead
  Step(1.0f);
  EXPECT_EQ(fresh->count(Cue::LimitDown), 2);
  EXPECT_EQ(fresh->count(Cue::LimitUp), 1);
}

TEST_F(AudioCoachTest, OffByDefault) {
  Build(false);
  NoseShortOfZone(10.0f);
  Step(2.0f);
  EXPECT_FALSE(coach->enabled());
  EXPECT_EQ(coach->lastCue(), std::nullopt);
}

}  // namespace
}  // namespace rx::test
