/*
 * Checks the state that rendering draws from: the look of the current scene, the lists of live
 * render components, the sky gradient, motion blur and the per-frame overlay. Components enter the
 * lists when they wake and leave when destroyed, and most of these changes are seen only after the
 * engine has stepped a frame.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

class RenderSystemTest : public test::EngineFixture {
 protected:
  RenderSystemTest() {
    // The registry is static, so scenes are cleared here and again in the destructor to keep them
    // from reaching other tests.
    SceneRegistry::Clear();
    SceneRegistry::Register("Night", [](Scene& s) {
      RenderSettings::Current().fogColor = Vec4(0, 0, 0, 1);
      RenderSettings::Current().skybox->zenithColor = Vec4(0, 0, 0.1f, 1);
      s.Create("moon")->AddComponent<MeshRenderer>(Meshes::Sphere(), MakeMaterial(Vec4(1)));
    });
    SceneRegistry::Register("Day", [](Scene&) {});
  }
  ~RenderSystemTest() override { SceneRegistry::Clear(); }
};

TEST_F(RenderSystemTest, EachSceneStartsFromTheDefaultLook) {
  ASSERT_TRUE(engine->LoadSceneNow("Night"));
  EXPECT_EQ(RenderSettings::Current().fogColor, Vec4(0, 0, 0, 1));
  EXPECT_EQ(RenderSystem::Current().meshRenderers().size(), 1u);
  SceneManager::LoadScene("Day");
  // LoadScene only asks for the change, unlike LoadSceneNow above; the new scene is in place after
  // the next frame.
  StepFrames(1);
  EXPECT_EQ(RenderSettings::Current().fogColor, RenderSettings{}.fogColor);
  // Night wrote through the skybox pointer, so this holds only if Day gets a sky of its own and
  // not the material Night changed.
  EXPECT_EQ(RenderSettings::Current().skybox->zenithColor, SkyMaterial{}.zenithColor);
  EXPECT_TRUE(RenderSystem::Current().meshRenderers().empty());  // the old scene's renderer left
}

TEST_F(RenderSystemTest, SkyGradientRunsFromGroundThroughHorizonToZenith) {
  SkyMaterial sky;
  EXPECT_EQ(sky.ColorAt(Vec3(0, 1, 0)), sky.zenithColor);
  EXPECT_EQ(sky.ColorAt(Vec3(1, 0, 0)), sky.horizonColor);
  // The direction has length 5, so the colour must depend on where it points and not on its
  // length.
  EXPECT_EQ(sky.ColorAt(Vec3(0, -5, 0)), sky.groundColor);
  Vec4 mid = sky.ColorAt(Vec3(1, 1, 0));
  EXPECT_GT(mid.b, std::min(sky.horizonColor.b, sky.zenithColor.b) - 1e-6f);
  EXPECT_LT(mid.r, sky.horizonColor.r);
}

TEST_F(RenderSystemTest, ComponentsRegisterWhenWokenAndLeaveWhenDestroyed) {
  RenderSystem& rs = RenderSystem::Current();
  GameObject* go = Make("thing");
  go->SetActive(false);
  go->AddComponent<Light>();
  go->AddComponent<SpriteRenderer>();
  EXPECT_TRUE(rs.lights().empty());  // not woken while inactive
  go->SetActive(true);
  EXPECT_EQ(rs.lights().size(), 1u);
  EXPECT_EQ(rs.spriteRenderers().size(), 1u);
  EXPECT_EQ(Light::sun(), rs.lights()[0]);
  rs.lights()[0]->type = LightType::Point;
  EXPECT_EQ(Light::sun(), nullptr);
  // Destruction is deferred, so a frame has to pass before the lists are empty.
  Destroy(go);
  StepFrames(1);
  EXPECT_TRUE(rs.lights().empty());
  EXPECT_TRUE(rs.spriteRenderers().empty());
}

TEST_F(RenderSystemTest, MotionBlurEasesInAndOutWithItsSwitch) {
  auto* blur = Make("cam")->AddComponent<MotionBlur>();
  blur->maximumBlur = 0.5f;
  StepFrames(1);
  // Each frame closes 1/6 of the gap at 60 frames a second (factor frame time × 10).
  EXPECT_NEAR(blur->blurAmount, 0.5f / 6.0f, 1e-4f);
  Step(2.0f);
  EXPECT_NEAR(blur->blurAmount, 0.5f, 1e-3f);
  EXPECT_NEAR(RenderSystem::Current().motionBlurAmount(), 0.5f, 1e-3f);
  blur->SetEnabled(false);
  StepFrames(1);
  // The amount falls from 0.5 to about 0.417 in one frame although the component is disabled, so
  // the easing must not rely on updates that only enabled components get.
  EXPECT_NEAR(blur->blurAmount, 0.5f * 5.0f / 6.0f, 1e-3f);
  Step(2.0f);
  EXPECT_NEAR(blur->blurAmount, 0.0f, 1e-3f);
}

TEST_F(RenderSystemTest, OverlayLastsOneFrameAndTheDrawHookRunsInTheDrawingPhase) {
  RenderSystem& rs = RenderSystem::Current();
  int draws = 0;
  size_t seen = 0;
  rs.SetDrawHook([&] {
    ++draws;
    seen = rs.overlay.cmds.size();
  });
  rs.overlay.cmds.push_back(DrawCmd2D{});  // before the frame: cleared as the frame begins
  StepFrames(1);
  // seen starts at 0 as well, so the check below proves the overlay was cleared only because this
  // one shows that the hook ran.
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(seen, 0u);
}

}  // namespace
}  // namespace rx
