// The ground's baked shade on a small built world: a house and a tree over the ground, the track and a
// platform slab lying on it, the ground itself; the map reaches the scene when it wakes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "effects/Tiling.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/RenderSettings.h"
#include "scenes/LevelLightMap.h"
#include "scenes/LevelMeshes.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

constexpr float kGroundY = 2.0f;

class GroundLightMapTest : public EngineFixture {
 protected:
  GameObject* Solid(const std::string& name, const std::function<void(MeshBuilder&)>& build) {
    MeshBuilder m;
    build(m);
    return MakeMeshObject(name, world, m.Build(name));
  }

  void BuildWorld(bool withCasters) {
    BuildScope scope;
    world = Make("World")->transform();
    ground = MakeMeshObject("Ground", world, Meshes::Plane(Vec2(600.0f, 600.0f)))->GetComponent<MeshRenderer>();
    ground->transform()->SetPosition(Vec3(0.0f, kGroundY, 0.0f));
    // On the ground: the track along x at z = 0 and a platform slab beside it.
    Solid("Track_1", [](MeshBuilder& m) { m.Box(Vec3(0, kGroundY + 0.5f, 0), Vec3(200, 1, 4), Vec4(0.5f)); });
    Solid("Platform_1", [](MeshBuilder& m) { m.Box(Vec3(0, kGroundY + 0.5f, -8), Vec3(60, 1, 6), Vec4(0.7f)); });
    if (withCasters) {
      // A house whose roof hangs 3 … 4 units up over x, z in 40 … 50; a tree (a group) at (-30, 20).
      Solid("Houses_1", [](MeshBuilder& m) { m.Box(Vec3(45, kGroundY + 3.5f, 45), Vec3(10, 1, 10), Vec4(0.8f)); });
      Solid("Trees_1", [](MeshBuilder& m) {
        m.BeginGroup(Vec3(-30, kGroundY, 20));
        m.Box(Vec3(-30, kGroundY + 1.5f, 20), Vec3(0.4f, 3, 0.4f), Vec4(0.4f));
        m.Box(Vec3(-30, kGroundY + 5.0f, 20), Vec3(7, 4, 7), Vec4(0.2f, 0.5f, 0.2f, 1));
      });
    }
    placed = PlaceGroundLightMap(world, kGroundY);
  }

  // The map's light (0 … 1) at world x, z, as the lit shader reads it (nearest texel).
  float LightAt(float x, float z) const {
    const Vec4 s = ground->lightmapScaleOffset;
    const Texture& t = *RenderSettings::Current().lightmaps.at(static_cast<size_t>(ground->lightmapIndex));
    const int ix = static_cast<int>(std::floor((x * s.x + s.z) * static_cast<float>(t.width)));
    const int iz = static_cast<int>(std::floor((z * s.y + s.w) * static_cast<float>(t.height)));
    if (ix < 0 || iz < 0 || ix >= t.width || iz >= t.height) return 1.0f;  // read clamped: the white border
    return t.rgba[(static_cast<size_t>(iz) * static_cast<size_t>(t.width) + static_cast<size_t>(ix)) * 4u] / 255.0f;
  }

  Transform* world = nullptr;
  MeshRenderer* ground = nullptr;
  GameObject* placed = nullptr;
};

TEST_F(GroundLightMapTest, ShadeFallsUnderWhatHangsOverTheGroundAndReachesTheSceneWhenItWakes) {
  RenderSettings::Current().lightmaps.push_back(std::make_shared<Texture>());  // a map the scene has already
  BuildWorld(true);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(ground->lightmapIndex, -1);  // not before the scene wakes
  StepFrames(1);
  ASSERT_EQ(RenderSettings::Current().lightmaps.size(), 2u);
  EXPECT_EQ(ground->lightmapIndex, 1);
  const auto* tiling = ground->GetComponent<Tiling>();
  ASSERT_NE(tiling, nullptr);
  EXPECT_EQ(ground->lightmapScaleOffset, tiling->lightmapScaleOffset);
  const Texture& map = *RenderSettings::Current().lightmaps[1];
  EXPECT_FALSE(map.repeat);

  EXPECT_LT(LightAt(45, 45), 0.85f);   // under the roof
  EXPECT_LT(LightAt(-30, 20), 0.9f);   // under the crown
  EXPECT_EQ(LightAt(0, 0), 1.0f);      // the track casts none …
  EXPECT_EQ(LightAt(20, -12), 1.0f);   // … nor does the slab beside its edge
  EXPECT_EQ(LightAt(10, 80), 1.0f);    // open ground
  EXPECT_EQ(LightAt(300, 300), 1.0f);  // beyond the map
  // The border is white all round, so the clamped read leaves the ground beyond it lit.
  for (int x = 0; x < map.width; ++x) {
    EXPECT_EQ(map.rgba[static_cast<size_t>(x) * 4u], 255);
    EXPECT_EQ(map.rgba[(static_cast<size_t>(map.height - 1) * static_cast<size_t>(map.width) + static_cast<size_t>(x)) * 4u], 255);
  }
}

TEST_F(GroundLightMapTest, NothingOverTheGroundBakesNothing) {
  BuildWorld(false);
  EXPECT_EQ(placed, nullptr);
  StepFrames(1);
  EXPECT_TRUE(RenderSettings::Current().lightmaps.empty());
  EXPECT_EQ(ground->lightmapIndex, -1);
}

}  // namespace
}  // namespace rx::test
