// Where the level's effects go: on a small world of two open-water pieces (water and shore colours in
// one mesh, as the level builder sweeps them), a station stop zone and something else, and the sky's
// cloud layer around a camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects/AnimatedUVs.h"
#include "effects/UVMapping.h"
#include "effects/camfollow.h"
#include "effects/glowingA.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/core/Screen.h"
#include "scenes/LevelEffects.h"
#include "scenes/MenuEffects.h"
#include "scenes/LevelTheme.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

const Vec4 kWater{0.16f, 0.4f, 0.6f, 1.0f};
const Vec4 kShore{0.9f, 0.85f, 0.65f, 1.0f};

// A strip of two quads along x, 10 units each: the first of `first`, the second of `second` colour.
std::shared_ptr<Mesh> TwoQuads(const Vec4& first, const Vec4& second) {
  auto m = std::make_shared<Mesh>();
  for (int q = 0; q < 2; ++q) {
    const float x = 10.0f * static_cast<float>(q);
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    for (Vec3 p : {Vec3(x, 0, 0), Vec3(x, 0, 10), Vec3(x + 10, 0, 10), Vec3(x + 10, 0, 0)}) {
      Vertex v;
      v.position = p;
      v.color = q == 0 ? first : second;
      m->vertices.push_back(v);
    }
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  m->RecalculateBounds();
  return m;
}

class EffectPlacementTest : public EngineFixture {
 protected:
  EffectPlacementTest() { theme.waterColor = kWater; }

  // Builds the world and places the effects on it within one build, as a level scene does.
  void BuildAndPlace() {
    BuildScope scope;
    world = Make("World")->transform();
    for (int k = 0; k < 2; ++k) {
      GameObject* piece = Make("Water_" + std::to_string(k + 1), world);
      piece->transform()->SetPosition(Vec3(100.0f + 20.0f * static_cast<float>(k), 0.0f, 40.0f));
      piece->AddComponent<MeshRenderer>(TwoQuads(kShore, kWater), nullptr);
    }
    // A bridge's river: its own colour, banks of another.
    GameObject* river = Make("River_1", world);
    river->transform()->SetPosition(Vec3(-60.0f, 0.0f, 0.0f));
    river->AddComponent<MeshRenderer>(TwoQuads(kShore, kRiverColour), nullptr);
    GameObject* stop = Make("StationStopPoint_1", world);
    stop->AddComponent<MeshRenderer>(TwoQuads(Vec4(1.0f), Vec4(1.0f)), MakeMaterial(Vec4(1.0f, 0.9f, 0.2f, 0.8f), "StopZone"));
    Make("Platform_1", world)->AddComponent<MeshRenderer>(TwoQuads(kWater, kWater), nullptr);
    PlaceWorldEffects(world, theme);
  }

  ThemeDef theme;
  Transform* world = nullptr;
};

TEST_F(EffectPlacementTest, WaterSurfaceScrollsSeamlesslyAndTheShoreStays) {
  BuildAndPlace();
  StepFrames(1);
  std::vector<MeshRenderer*> surfaces;
  for (const char* name : {"Water_1", "Water_2", "River_1"}) {
    Transform* piece = world->Find(name);
    const Mesh& shore = *piece->gameObject()->GetComponent<MeshRenderer>()->mesh;
    ASSERT_EQ(shore.triangleCount(), 2u);
    for (std::uint32_t i : shore.indices) EXPECT_EQ(shore.vertices[i].color, kShore);
    Transform* surface = piece->Find("WaterSurface");
    ASSERT_NE(surface, nullptr);
    surfaces.push_back(surface->gameObject()->GetComponent<MeshRenderer>());
  }
  // Texture coordinates follow the ground plane: over all pieces (their water at x = 110 … 120,
  // 130 … 140 and -50 … -40) one scale maps world x and z alike, so the ripples run on across the seams.
  float scale = 0.0f;
  for (MeshRenderer* r : surfaces) {
    ASSERT_EQ(r->mesh->triangleCount(), 2u);
    const Mat4 toWorld = r->transform()->localToWorldMatrix();
    for (const Vertex& v : r->mesh->vertices) {
      EXPECT_EQ(v.color, r == surfaces.back() ? kRiverColour : kWater);
      const Vec3 p = Vec3(toWorld * Vec4(v.position, 1.0f));
      if (scale == 0.0f) scale = v.uv.x / p.x;
      EXPECT_NEAR(v.uv.x, p.x * scale, 1e-4f);
      EXPECT_NEAR(v.uv.y, p.z * scale, 1e-4f);
    }
  }
  EXPECT_GT(scale, 0.0f);
  // All share one material and one flow, so the pieces scroll as one.
  ASSERT_EQ(surfaces[0]->material, surfaces[1]->material);
  ASSERT_EQ(surfaces[0]->material, surfaces[2]->material);
  ASSERT_TRUE(surfaces[0]->material->mainTexture);
  EXPECT_TRUE(surfaces[0]->material->mainTexture->repeat);
  std::vector<UVMapping*> flows = world->gameObject()->GetComponentsInChildren<UVMapping>();
  ASSERT_EQ(flows.size(), 1u);
  EXPECT_EQ(flows[0]->_Material, surfaces[0]->material);
  const Vec2 before = surfaces[0]->material->mainTextureOffset;
  Step(1.0f);
  const Vec2 moved = surfaces[0]->material->mainTextureOffset - before;
  EXPECT_GT(moved.x, 0.0f);
  EXPECT_GT(moved.y, 0.0f);
  // What is not open water keeps its colour whatever it is.
  EXPECT_EQ(world->Find("Platform_1")->gameObject()->GetComponent<MeshRenderer>()->mesh->triangleCount(), 4u);
}

TEST_F(EffectPlacementTest, StopZoneGlowsBetweenItsOwnColourAndABrighterOne) {
  BuildAndPlace();
  GameObject* stop = world->Find("StationStopPoint_1")->gameObject();
  auto* glow = stop->GetComponent<glowingA>();
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->_color1, Vec4(1.0f, 0.9f, 0.2f, 0.8f));
  const MaterialPtr material = stop->GetComponent<MeshRenderer>()->material;
  StepFrames(1);
  EXPECT_EQ(material->color, glow->_color2);
  Step(0.5f);
  EXPECT_EQ(material->color, glow->_color1);
  EXPECT_EQ(world->Find("Platform_1")->gameObject()->GetComponent<glowingA>(), nullptr);
}

TEST_F(EffectPlacementTest, CloudsFollowTheCameraInsideTheFogAndFadeAtTheHorizon) {
  RenderSettings& look = RenderSettings::Current();
  look.fog = true;
  look.fogStartDistance = 150.0f;
  look.fogEndDistance = 700.0f;
  GameObject* cam = Make("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->farClipPlane = 1600.0f;
  GameObject* clouds = nullptr;
  {
    BuildScope scope;
    clouds = PlaceSkyClouds(theme);
  }
  cam->transform()->SetPosition(Vec3(300.0f, 12.0f, -40.0f));
  StepFrames(1);
  EXPECT_EQ(clouds->transform()->position(), cam->transform()->position());

  const Mesh& dome = *clouds->GetComponent<MeshRenderer>()->mesh;
  float lowest = 1e9f;
  float alphaLowest = 1.0f, alphaMost = 0.0f;
  for (const Vertex& v : dome.vertices) {
    const float r = glm::length(v.position);
    EXPECT_GT(r, 150.0f);
    EXPECT_LT(r, 700.0f);
    EXPECT_GT(v.position.y, 0.0f);  // all above the horizon
    if (v.position.y < lowest) {
      lowest = v.position.y;
      alphaLowest = v.color.a;
    }
    alphaMost = std::max(alphaMost, v.color.a);
  }
  EXPECT_EQ(alphaLowest, 0.0f);
  EXPECT_GT(alphaMost, 0.5f);
  EXPECT_TRUE(clouds->GetComponent<MeshRenderer>()->material->transparent());
  auto* drift = clouds->GetComponent<AnimatedUVs>();
  ASSERT_NE(drift, nullptr);
  Step(1.0f);
  EXPECT_GT(clouds->GetComponent<MeshRenderer>()->material->mainTextureOffset.x, 0.0f);
}

// The main menu's band across the top of the view: as wide as the view at every screen shape, its top
// edge on the view's, in front of everything else the camera sees.
TEST_F(EffectPlacementTest, TitleShadeSpansTheViewAtEveryScreenShape) {
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2340, 1080}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Screen::SetSize(w, h);
    auto* camera = Make("Main Camera")->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    GameObject* band = nullptr;
    {
      BuildScope scope;
      band = PlaceTitleShade(camera);
    }
    StepFrames(1);
    const Transform* t = band->transform();
    const float d = t->localPosition().z;
    const float viewHeight = 2.0f * d * std::tan(25.0f * kDeg2Rad);
    EXPECT_GT(d, camera->nearClipPlane);
    EXPECT_NEAR(t->localScale().x, viewHeight * static_cast<float>(w) / static_cast<float>(h), 1e-4f);
    EXPECT_NEAR(t->localPosition().y, viewHeight * 0.5f, 1e-4f);
    EXPECT_NEAR(t->localScale().y, viewHeight * kTitleShadeDepth, 1e-4f);
  }
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace rx::test
