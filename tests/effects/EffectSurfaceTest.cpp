// Colour and texture effects: the blinking marker and the two scrolling textures, at their start,
// after one step, at their end and round their loop.
#include <gtest/gtest.h>

#include <vector>

#include "effects/AnimatedUVs.h"
#include "effects/UVMapping.h"
#include "effects/glowingA.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

class EffectSurfaceTest : public EngineFixture {
 protected:
  EffectSurfaceTest() { Time::SetTimeScale(1.0f); }
  MeshRenderer* Surface(const MaterialPtr& material) {
    return Make("Water")->AddComponent<MeshRenderer>(nullptr, material);
  }
};

TEST_F(EffectSurfaceTest, BlinkShowsEachColourForItsIntervalStartingWithTheSecond) {
  const Vec4 first(1, 0, 0, 1), second(0, 0, 1, 1);
  GameObject* go = Make("Marker");
  Image* image = go->AddComponent<Image>();
  auto* blink = go->AddComponent<glowingA>();
  blink->_color1 = first;
  blink->_color2 = second;
  blink->f_Targettimer = 0.5f;
  // Frame by frame over 2 s: the colour shown, and how many frames each showing lasted.
  std::vector<int> runs;
  Vec4 shown = second;
  int run = 0;
  StepFrames(1);
  EXPECT_EQ(image->color, second);  // start
  for (int i = 1; i < 120; ++i) {
    StepFrames(1);
    if (image->color == shown) {
      ++run;
      continue;
    }
    runs.push_back(run + 1);
    shown = image->color;
    run = 0;
  }
  ASSERT_GE(runs.size(), 3u);
  for (int r : runs) EXPECT_NEAR(r, 30, 1);  // half a second of 1/60 s frames, each colour in turn
  EXPECT_TRUE(image->color == first || image->color == second);
}

struct ScrollCase {
  bool x, y;
  Vec2 speed;
  Vec2 expectedAfterOneSecond;
};

TEST_F(EffectSurfaceTest, ScrollMovesTheOffsetOnTheAxesSwitchedOn) {
  const std::vector<ScrollCase> cases = {
      {true, false, {0.5f, 2.0f}, {0.75f, 0.1f}},
      {false, true, {0.5f, 2.0f}, {0.25f, 2.1f}},
      {true, true, {-0.25f, 0.5f}, {0.0f, 0.6f}},
      {false, false, {9.0f, 9.0f}, {0.25f, 0.1f}},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << c.y);
    MaterialPtr material = MakeMaterial(Vec4(1.0f));
    material->SetTextureOffset("_MainTex", Vec2(0.25f, 0.1f));  // the start is read, not assumed
    MeshRenderer* renderer = Surface(material);
    auto* scroll = renderer->gameObject()->AddComponent<UVMapping>();
    scroll->mb_IsXMovement = c.x;
    scroll->mb_IsYMovement = c.y;
    scroll->mf_XSpeed = c.speed.x;
    scroll->mf_YSpeed = c.speed.y;
    StepFrames(1);
    Vec2 afterOne = material->GetTextureOffset("_MainTex");
    EXPECT_NEAR(afterOne.x, 0.25f + (c.x ? c.speed.x * kFrame : 0.0f), 1e-5f);  // one step
    StepFrames(59);
    Vec2 end = material->GetTextureOffset("_MainTex");
    EXPECT_NEAR(end.x, c.expectedAfterOneSecond.x, 1e-3f);
    EXPECT_NEAR(end.y, c.expectedAfterOneSecond.y, 1e-3f);
    engine->DestroyImmediate(renderer->gameObject());
  }
}

TEST_F(EffectSurfaceTest, ScrollUsesTheGivenMaterialOverTheObjectsOwn) {
  MaterialPtr own = MakeMaterial(Vec4(1.0f));
  MaterialPtr given = MakeMaterial(Vec4(1.0f));
  auto* scroll = Surface(own)->gameObject()->AddComponent<UVMapping>();
  scroll->_Material = given;
  scroll->mb_IsYMovement = true;
  scroll->mf_YSpeed = 1.0f;
  Step(0.5f);
  EXPECT_NEAR(given->GetTextureOffset("_MainTex").y, 0.5f, 1e-3f);
  EXPECT_EQ(own->GetTextureOffset("_MainTex"), Vec2(0.0f));
}

TEST_F(EffectSurfaceTest, RunningTextureAdvancesEveryFrameAndShowsOnlyWhileDrawn) {
  MaterialPtr material = MakeMaterial(Vec4(1.0f));
  MeshRenderer* renderer = Surface(material);
  auto* uvs = renderer->gameObject()->AddComponent<AnimatedUVs>();
  uvs->uvAnimationDirection = Vec2(1.0f, 0.5f);
  uvs->uvSpeed = 0.6f;
  StepFrames(1);
  EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 0.6f * kFrame, 1e-6f);  // one step
  Step(1.0f - kFrame);
  EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 0.6f, 1e-3f);
  EXPECT_NEAR(material->GetTextureOffset("_MainTex").y, 0.3f, 1e-3f);
  // Hidden, the offset still runs on but is not written; shown again it jumps to where it has got.
  renderer->SetEnabled(false);
  Step(1.0f);
  EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 0.6f, 1e-3f);
  renderer->SetEnabled(true);
  StepFrames(1);
  EXPECT_NEAR(material->GetTextureOffset("_MainTex").x, 1.2f + 0.6f * kFrame, 1e-3f);
}

}  // namespace
}  // namespace rx::test
