// What the scenery costs to draw: swept track faces span a straight stretch instead of every sample,
// and the level's trees and woods carry stand-ins that the renderer can swap in cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/MeshClusters.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelMeshes.h"
#include "scenes/LevelRoute.h"
#include "scenes/SceneryStreamer.h"
#include "scenes/TrainCatalog.h"
#include "state/GlobalVariables.h"
#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

// The renderer's cluster cell (GlResources::kClusterCell).
constexpr float kCell = 40.0f;

LevelRoute Route(std::vector<TrackPieceDef> pieces) {
  RouteDef def;
  def.pieces = std::move(pieces);
  return LevelRoute(def);
}

TrackPieceDef Straight(float length, float grade = 0.0f) {
  TrackPieceDef p;
  p.kind = TrackPieceKind::Straight;
  p.length = length;
  p.grade = grade;
  return p;
}

TrackPieceDef Curve(float radius, float angle) {
  TrackPieceDef p;
  p.kind = TrackPieceKind::Curve;
  p.radius = radius;
  p.angle = angle;
  return p;
}

// How far the swept surface strays from the true cross-section at distances along the route: the
// largest distance from a point of the profile, placed on the route, to the mesh's nearest vertex
// pair line (the quads' long edges run along the route).
float LargestStray(const Mesh& m, const LevelRoute& route, const std::vector<Vec2>& profile) {
  float worst = 0.0f;
  for (float d = 1.0f; d < route.length() - 1.0f; d += 1.0f) {
    const RailPose pose = route.PoseAt(d);
    for (const Vec2& q : profile) {
      const Vec3 p = pose.position + pose.right * q.x + pose.up * q.y;
      float best = 1e9f;
      for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
          const Vec3 a = m.vertices[m.indices[t + static_cast<size_t>(e)]].position;
          const Vec3 b = m.vertices[m.indices[t + static_cast<size_t>((e + 1) % 3)]].position;
          const Vec3 ab = b - a;
          const float s = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
          best = std::min(best, glm::length(a + ab * s - p));
        }
      }
      worst = std::max(worst, best);
    }
  }
  return worst;
}

TEST(SweepProfileTest, AStraightStretchIsOneFaceAndACurveKeepsItsShape) {
  const std::vector<Vec2> profile{{-2.0f, 0.0f}, {0.0f, 0.5f}, {2.0f, 0.0f}};
  struct Case {
    const char* what;
    LevelRoute route;
    size_t mostQuads;
  };
  const Case cases[] = {
      {"straight", Route({Straight(300.0f)}), 2},
      {"straight uphill", Route({Straight(300.0f, 2.0f)}), 2},
      // 90 degrees at radius 200: about 314 units, sampled every 3; the samples stay.
      {"curve", Route({Curve(200.0f, 90.0f)}), 2 * 106},
      {"straight then curve", Route({Straight(150.0f), Curve(200.0f, 30.0f)}), 2 + 2 * 36},
  };
  for (const Case& c : cases) {
    MeshBuilder b;
    SweepProfile(b, c.route, 0.0f, c.route.length(), 3.0f, profile, Vec4(1.0f));
    MeshPtr m = b.Build("Swept");
    EXPECT_LE(m->indices.size() / 6, c.mostQuads) << c.what;
    EXPECT_GT(m->indices.size(), 0u) << c.what;
    EXPECT_LT(LargestStray(*m, c.route, profile), 0.1f) << c.what;
  }
}

class SceneryTest : public test::EngineFixture {};

TEST_F(SceneryTest, TreesAndWoodsHaveCheaperStandInsSplitLikeThem) {
  GlobalVariables::ResetToDefaults();
  RegisterLevelScenes();
  ASSERT_TRUE(engine->LoadSceneNow("Level1"));
  SceneryStreamer::BuildAllInScene();
  int withStandIn = 0;
  for (MeshRenderer* r : engine->FindObjectsOfType<MeshRenderer>(true)) {
    const std::string& name = r->gameObject()->name;
    const bool trees = name.rfind("Trees_", 0) == 0, woods = name.rfind("Woods_", 0) == 0;
    if (!trees && !woods) {
      EXPECT_EQ(r->lodMesh, nullptr) << name;
      continue;
    }
    ASSERT_NE(r->lodMesh, nullptr) << name;
    ++withStandIn;
    EXPECT_GT(r->lodDistance, 0.0f) << name;
    EXPECT_LT(r->lodMesh->triangleCount() * 2, r->mesh->triangleCount()) << name << ": a stand-in at most half the cost";
    EXPECT_EQ(r->castShadows, trees) << name << ": the woods stand too far off the line for their shadows to show";
    // Cell by cell the stand-in can take over: the same cells in the same order.
    const ClusteredIndices a = ClusterMesh(*r->mesh, kCell), b = ClusterMesh(*r->lodMesh, kCell);
    ASSERT_EQ(a.clusters.size(), b.clusters.size()) << name;
    for (size_t i = 0; i < a.clusters.size(); ++i) EXPECT_EQ(a.clusters[i].cell, b.clusters[i].cell) << name;
  }
  EXPECT_GT(withStandIn, 10);
  // The ground is a texture on a few squares, and neither it nor the hills cast shadows.
  GameObject* ground = GameObject::Find("Ground");
  ASSERT_NE(ground, nullptr);
  auto* g = ground->GetComponent<MeshRenderer>();
  EXPECT_LT(g->mesh->triangleCount(), 6000u);
  ASSERT_NE(g->material->mainTexture, nullptr);
  EXPECT_GT(g->material->mainTexture->width, 64);
  EXPECT_FALSE(g->castShadows);
  EXPECT_FALSE(GameObject::Find("Hills")->GetComponent<MeshRenderer>()->castShadows);
}

// Wires hang over the line only when the train is an electric one, and they cast no shadow.
TEST_F(SceneryTest, OverheadWiresHangOnlyOverAnElectricTrainsLine) {
  const TrainCatalog& trains = GameTrains();
  int electric = -1, other = -1;
  for (size_t i = 0; i < trains.trains.size(); ++i) {
    int& slot = trains.trains[i].train.engineShape == "electric" ? electric : other;
    if (slot < 0) slot = static_cast<int>(i);
  }
  ASSERT_GE(electric, 0);
  ASSERT_GE(other, 0);
  for (int train : {other, electric}) {
    GlobalVariables::ResetToDefaults();
    GlobalVariables::i_CurrentTrainSelected = train;
    RegisterLevelScenes();
    ASSERT_TRUE(engine->LoadSceneNow("Level2"));
    int wires = 0, masts = 0;
    for (MeshRenderer* r : engine->FindObjectsOfType<MeshRenderer>(true)) {
      const std::string& name = r->gameObject()->name;
      if (name.rfind("OverheadWires_", 0) == 0) {
        ++wires;
        EXPECT_FALSE(r->castShadows) << name;
      }
      if (name.rfind("OverheadMasts_", 0) == 0) ++masts;
    }
    EXPECT_EQ(wires > 0, train == electric) << "train " << train;
    EXPECT_EQ(masts > 0, train == electric) << "train " << train;
  }
}

}  // namespace
}  // namespace rx
