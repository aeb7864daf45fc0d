// Effects that act once: self-removal after its time, the themes and paths switched on, light maps
// brought along, a target's score, and the frame-rate probe.
#include <gtest/gtest.h>

#include <memory>

#include "effects/AutoDestruct.h"
#include "effects/FPSHUD.h"
#include "effects/LightMapScript.h"
#include "effects/ScoreManager.h"
#include "effects/ThemesHandler.h"
#include "effects/ThemesPathEnable.h"
#include "effects/ballDestroy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

// Sets component fields on objects made by the fixture, advances simulated time with Step or
// StepFrames, and reads back the objects, statics and stored values that changed. Fields are
// filled in after AddComponent and before the first frame, so a component has to wait for that
// frame to read them. Time scale and the ScoreManager statics are shared by the whole process and
// are reset around each test. Settings written to PlayerPrefs and RenderSettings are set by the
// tests that need them.
class EffectLifetimeTest : public EngineFixture {
 protected:
  EffectLifetimeTest() {
    Time::SetTimeScale(1.0f);
    ScoreManager::ResetStatics();
  }
  // The destructor also runs when a failed ASSERT leaves a test early, so a clock stopped at scale
  // 0 cannot carry over into the next test.
  ~EffectLifetimeTest() override {
    Time::SetTimeScale(1.0f);
    ScoreManager::ResetStatics();
  }
};

TEST_F(EffectLifetimeTest, RemovesItselfAfterItsTimeByDestroyingOrDeactivating) {
  for (bool onlyDeactivate : {false, true}) {
    SCOPED_TRACE(onlyDeactivate);
    GameObject* go = Make("Sparks");
    auto* self = go->AddComponent<AutoDestruct>();
    self->aliveTime = 1.0f;
    self->OnlyDeactivate = onlyDeactivate;
    // The Ref tells whether the object still exists; the raw pointer may dangle after destruction,
    // so go is read only once the Ref has been found set.
    Ref<GameObject> ref(go);
    Step(0.9f);
    ASSERT_TRUE(ref.get());
    EXPECT_TRUE(go->activeSelf());
    // 0.9 s and then 1.1 s in total bracket the 1 s life, with a margin of several frames on both
    // sides.
    Step(0.2f);
    if (onlyDeactivate) {
      ASSERT_TRUE(ref.get());
      EXPECT_FALSE(go->activeSelf());
    } else {
      EXPECT_FALSE(ref.get());
    }
  }
}

TEST_F(EffectLifetimeTest, RemovalWaitsOnScaledTime) {
  GameObject* go = Make("Label");
  go->AddComponent<AutoDestruct>()->aliveTime = 0.5f;
  Ref<GameObject> ref(go);
  // One frame at normal speed lets the component start its wait before the clock is stopped.
  StepFrames(1);
  Time::SetTimeScale(0.0f);
  // Two seconds is four times the life of 0.5 s, so a wait on real time would have removed the
  // object here.
  Step(2.0f);
  EXPECT_TRUE(ref.get());
  Time::SetTimeScale(1.0f);
  Step(0.6f);
  EXPECT_FALSE(ref.get());
}

TEST_F(EffectLifetimeTest, FirstThemeAndFirstPathAreSwitchedOn) {
  GameObject* themes[3];
  GameObject* paths[2];
  // All start inactive, so one found active later can only have been switched on by its handler.
  for (GameObject*& t : themes) (t = Make("Theme"))->SetActive(false);
  for (GameObject*& p : paths) (p = Make("Path"))->SetActive(false);
  auto* handler = Make("Themes")->AddComponent<ThemesHandler>();
  handler->Themes.assign(std::begin(themes), std::end(themes));
  auto* pathEnable = Make("Paths")->AddComponent<ThemesPathEnable>();
  pathEnable->Paths.assign(std::begin(paths), std::end(paths));
  Make("Empty")->AddComponent<ThemesHandler>();  // none to switch on: nothing happens
  StepFrames(1);
  EXPECT_TRUE(themes[0]->activeSelf());
  EXPECT_FALSE(themes[1]->activeSelf());
  EXPECT_FALSE(themes[2]->activeSelf());
  EXPECT_TRUE(paths[0]->activeSelf());
  EXPECT_FALSE(paths[1]->activeSelf());
}

TEST_F(EffectLifetimeTest, LightMapsAreAppendedAndIndicesShiftedPastTheScenesOwn) {
  auto& maps = RenderSettings::Current().lightmaps;
  maps.assign(2, std::make_shared<Texture>());  // the scene's own two
  MeshRenderer* a = Make("Rock")->AddComponent<MeshRenderer>();
  MeshRenderer* b = Make("Barn")->AddComponent<MeshRenderer>();
  auto* script = Make("Chunk")->AddComponent<LightMapScript>();
  script->J_Lightmap = {std::make_shared<Texture>(), std::make_shared<Texture>()};
  // The indices count within the script's own two textures: with two already in the scene, 0
  // becomes 2 and 1 becomes 3.
  script->records = {{a, 0, Vec4(0.5f, 0.5f, 0.0f, 0.0f)}, {b, 1, Vec4(0.25f, 0.25f, 0.5f, 0.5f)}};
  auto* empty = Make("Bare")->AddComponent<LightMapScript>();
  empty->J_Lightmap = {std::make_shared<Texture>()};  // no records: its textures are not added
  StepFrames(1);
  // Two plus two; a fifth entry would mean the script without records had added its texture. It is
  // an ASSERT because maps[2] is read next.
  ASSERT_EQ(maps.size(), 4u);
  EXPECT_EQ(maps[2], script->J_Lightmap[0]);
  EXPECT_EQ(a->lightmapIndex, 2);
  EXPECT_EQ(b->lightmapIndex, 3);
  EXPECT_EQ(b->lightmapScaleOffset, Vec4(0.25f, 0.25f, 0.5f, 0.5f));
}

TEST_F(EffectLifetimeTest, TargetsScoreByTheirLevelIntoTheRunningAndStoredScore) {
  // The running score starts at 0 and the stored one at 5, so adding 10 and 20 gives 30 and 35,
  // which shows that the stored score is added to, not overwritten.
  PlayerPrefs::SetInt("Score", 5);
  auto* plain = Make("Ball")->AddComponent<ballDestroy>();
  auto* gold = Make("Ball")->AddComponent<ballDestroy>();
  gold->level = 2;
  StepFrames(1);
  EXPECT_EQ(plain->score(), 10);
  EXPECT_EQ(gold->score(), 20);
  plain->ScoreOnDestroy();
  gold->ScoreOnDestroy();
  EXPECT_EQ(ScoreManager::score, 30);
  EXPECT_EQ(PlayerPrefs::GetInt("Score"), 35);
}

TEST_F(EffectLifetimeTest, FrameRateProbeReadsTheMeanEveryIntervalEvenWhenPaused) {
  GameObject* go = Make("FPS");
  Text* label = go->AddComponent<Text>();
  auto* probe = go->AddComponent<FPSHUD>();
  probe->label = label;
  Step(0.25f);
  EXPECT_EQ(probe->fps(), 0.0f);  // not yet half a second
  Step(0.3f);
  EXPECT_NEAR(probe->fps(), 60.0f, 0.5f);
  EXPECT_EQ(label->text, "FPS 60");
  Time::SetTimeScale(0.0f);
  // 40 frames of 1/30 s make about 1.33 s, enough to finish the mixed interval and then a whole
  // one at the new rate. With the time scale at 0, only unscaled time can bring the probe there.
  for (int i = 0; i < 40; ++i) engine->Tick(1.0f / 30.0f);  // past the interval that mixed both rates
  EXPECT_NEAR(probe->fps(), 30.0f, 0.5f);
  EXPECT_EQ(label->text, "FPS 30");
}

// Following the stored "ShowFps" setting the read-out shows only while it is 1, taking a change within
// one interval; asked for outright (--fps) it shows whatever the setting says.
TEST_F(EffectLifetimeTest, FrameRateReadOutFollowsTheStoredSettingUnlessAskedForOutright) {
  Time::SetTimeScale(1.0f);
  auto probeWithLabel = [this](bool follow) {
    GameObject* go = Make(follow ? "FollowingFPS" : "ForcedFPS");
    auto* probe = go->AddComponent<FPSHUD>();
    probe->label = go->AddComponent<Text>();
    probe->followSetting = follow;
    return probe;
  };
  FPSHUD* following = probeWithLabel(true);
  FPSHUD* forced = probeWithLabel(false);
  Step(0.6f);
  // This needs the key to be unset when the test begins; a 1 left in the store would switch the
  // label on.
  EXPECT_FALSE(following->label->enabled());  // absent: off
  EXPECT_EQ(following->label->text, "");
  EXPECT_TRUE(forced->label->enabled());
  PlayerPrefs::SetInt(FPSHUD::kShowFpsKey, 1);
  // The checks fall at about 0.6, 1.1 and 1.6 s, each just past a half-second reading, so each
  // change of the setting has had one reading to take effect.
  Step(0.5f);
  EXPECT_TRUE(following->label->enabled());
  EXPECT_EQ(following->label->text, "FPS 60");
  PlayerPrefs::SetInt(FPSHUD::kShowFpsKey, 0);
  Step(0.5f);
  EXPECT_FALSE(following->label->enabled());
  EXPECT_TRUE(forced->label->enabled());
}

}  // namespace
}  // namespace rx::test
