// What the scenery costs to draw: swept track faces span a straight stretch instead of every sample,
// and the level's trees and woods carry stand-ins that the renderer can swap in cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "effects/LightMapScript.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshClusters.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelMeshes.h"
#include "scenes/LevelRoute.h"
#include "scenes/LevelTheme.h"
#include "scenes/Scenery.h"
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

// The meshes along the line, built as they come into sight, come out as they do built all at once, and
// each piece keeps within the box the streamer judges its sight by.
class StreamedSceneryTest : public test::EngineFixture {
 protected:
  // Level `n`'s track world under a root of its own, its meshes along the line left to a streamer or
  // built now.
  Transform* BuildWorld(int n, const std::string& root, bool later) {
    const LevelDef def = *LoadGameLevel(n).level;
    const ThemeDef* theme = GameThemes().Find(def.theme);
    EXPECT_NE(theme, nullptr);
    if (!theme) return nullptr;
    Transform* parent = Make(root)->transform();
    BuildScope scope;
    return BuildLevelWorld(def, *theme, GameTrains(), parent, later).world;
  }

  // Level `n`'s scenery alone under a root of its own, left to a streamer on the root or built now.
  Transform* BuildSceneryOnly(int n, const std::string& root, bool later) {
    const LevelDef def = *LoadGameLevel(n).level;
    const ThemeDef* theme = GameThemes().Find(def.theme);
    EXPECT_NE(theme, nullptr);
    if (!theme) return nullptr;
    GameObject* go = Make(root);
    BuildScope scope;
    SceneryStreamer* streamer = later ? go->AddComponent<SceneryStreamer>() : nullptr;
    BuildScenery(LevelRoute(def.route), def, ThemeLook(def, *theme), {}, {}, go->transform(), streamer);
    return go->transform();
  }

  // The mesh-showing objects under `world` by name.
  static std::map<std::string, MeshRenderer*> Meshes(Transform* world) {
    std::map<std::string, MeshRenderer*> all;
    for (MeshRenderer* r : world->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) all[r->gameObject()->name] = r;
    return all;
  }
};

void ExpectSameMesh(const Mesh& a, const Mesh& b, const std::string& what) {
  ASSERT_EQ(a.vertices.size(), b.vertices.size()) << what;
  ASSERT_EQ(a.indices, b.indices) << what;
  ASSERT_EQ(a.groups.size(), b.groups.size()) << what;
  for (size_t i = 0; i < a.vertices.size(); ++i) {
    ASSERT_EQ(a.vertices[i].position, b.vertices[i].position) << what << " vertex " << i;
    ASSERT_EQ(a.vertices[i].normal, b.vertices[i].normal) << what << " vertex " << i;
    ASSERT_EQ(a.vertices[i].color, b.vertices[i].color) << what << " vertex " << i;
  }
  for (size_t i = 0; i < a.groups.size(); ++i) {
    EXPECT_EQ(a.groups[i].firstIndex, b.groups[i].firstIndex) << what;
    EXPECT_EQ(a.groups[i].anchor, b.groups[i].anchor) << what;
  }
}

TEST_F(StreamedSceneryTest, BuiltLaterTheLineLooksAsBuiltAtOnce) {
  GlobalVariables::ResetToDefaults();
  // A harbour by day (windows in the houses' walls, cranes, junction branches, a crossing line) and a
  // city at night (lit windows); the scenery alone, and the track world. Under the sanitizers, the
  // harbour only.
#ifdef RX_LEVEL_SAMPLE
  for (int n : {6}) {
#else
  for (int n : {6, 9}) {
#endif
    for (bool sceneryOnly : {true, false}) {
      SCOPED_TRACE("level " + std::to_string(n) + (sceneryOnly ? ", the scenery" : ", the track world"));
      const std::string tag = std::to_string(n) + (sceneryOnly ? "Scenery" : "World");
      Transform* now = sceneryOnly ? BuildSceneryOnly(n, "Now" + tag, false) : BuildWorld(n, "Now" + tag, false);
      Transform* later = sceneryOnly ? BuildSceneryOnly(n, "Later" + tag, true) : BuildWorld(n, "Later" + tag, true);
      ASSERT_NE(now, nullptr);
      ASSERT_NE(later, nullptr);
      EXPECT_EQ(now->gameObject()->GetComponent<SceneryStreamer>(), nullptr);
      auto* streamer = later->gameObject()->GetComponent<SceneryStreamer>();
      ASSERT_NE(streamer, nullptr);
      EXPECT_GT(streamer->pendingCount(), 20u);
      // Built in another order than along the line: each piece is its own.
      for (size_t i = streamer->pieceCount(); i-- > 0;) streamer->Build(i);
      EXPECT_EQ(streamer->pendingCount(), 0u);

      // The ground's baked shade, worked out before the trees were built, is the same to the texel.
      if (!sceneryOnly) {
        auto shade = [](Transform* world) -> const LightMapScript* {
          Transform* t = world->Find("GroundLightMap");
          return t ? t->gameObject()->GetComponent<LightMapScript>() : nullptr;
        };
        const LightMapScript *x = shade(now), *y = shade(later);
        ASSERT_NE(x, nullptr);
        ASSERT_NE(y, nullptr);
        ASSERT_EQ(x->J_Lightmap.size(), 1u);
        ASSERT_EQ(y->J_Lightmap.size(), 1u);
        EXPECT_EQ(x->J_Lightmap[0]->width, y->J_Lightmap[0]->width);
        EXPECT_EQ(x->J_Lightmap[0]->rgba, y->J_Lightmap[0]->rgba);
        ASSERT_EQ(x->records.size(), 1u);
        ASSERT_EQ(y->records.size(), 1u);
        EXPECT_EQ(x->records[0].lightmapScaleOffset, y->records[0].lightmapScaleOffset);
      }

      const auto a = Meshes(now), b = Meshes(later);
      ASSERT_EQ(a.size(), b.size());
      for (const auto& [name, r] : a) {
        auto it = b.find(name);
        ASSERT_NE(it, b.end()) << name;
        const MeshRenderer* o = it->second;
        EXPECT_EQ(r->gameObject()->layer, o->gameObject()->layer) << name;
        EXPECT_EQ(r->castShadows, o->castShadows) << name;
        ASSERT_EQ(r->material == nullptr, o->material == nullptr) << name;
        if (r->material) {
          EXPECT_EQ(r->material->name, o->material->name) << name;
        }
        EXPECT_EQ(r->lodDistance, o->lodDistance) << name;
        ExpectSameMesh(*r->mesh, *o->mesh, name);
        ASSERT_EQ(r->lodMesh == nullptr, o->lodMesh == nullptr) << name;
        if (r->lodMesh) ExpectSameMesh(*r->lodMesh, *o->lodMesh, name + " stand-in");
      }
    }
  }
}

TEST_F(StreamedSceneryTest, PiecesInSightAreBuiltFirstThenTheNearestFewAFrame) {
  GlobalVariables::ResetToDefaults();
  RenderSettings::Current().fog = true;
  RenderSettings::Current().fogEndDistance = 300.0f;
  const float reach = 300.0f + SceneryStreamer::kMargin;
  const LevelDef def = *LoadGameLevel(6).level;
  const LevelRoute route(def.route);
  // The scenery alone, and the track world.
  for (bool sceneryOnly : {true, false}) {
    SCOPED_TRACE(sceneryOnly ? "the scenery" : "the track world");
    auto make = [&](const std::string& root) {
      return sceneryOnly ? BuildSceneryOnly(6, root + "Scenery", true) : BuildWorld(6, root + "World", true);
    };
    Transform* world = make("Level");
    ASSERT_NE(world, nullptr);
    auto* streamer = world->gameObject()->GetComponent<SceneryStreamer>();
    ASSERT_NE(streamer, nullptr);
    const size_t pieces = streamer->pieceCount();

    // Each piece's objects keep within its box.
    for (size_t i = 0; i < pieces; ++i) {
      const int made = world->childCount();
      streamer->Build(i);
      ASSERT_GT(world->childCount(), made) << "piece " << i << " made nothing";
      const Bounds box = streamer->PieceBounds(i);
      for (int c = made; c < world->childCount(); ++c) {
        auto* r = world->GetChild(c)->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        for (const MeshPtr& m : {r->mesh, r->lodMesh}) {
          if (!m) continue;
          const Bounds b = m->bounds().Transformed(r->transform()->localToWorldMatrix());
          EXPECT_TRUE(glm::all(glm::lessThanEqual(box.min(), b.min() + Vec3(1e-3f))) &&
                      glm::all(glm::greaterThanEqual(box.max(), b.max() - Vec3(1e-3f))))
              << r->gameObject()->name << " reaches out of piece " << i << "'s box";
        }
      }
    }

    // Afresh: what a point at the start sees is built at once, nothing else.
    world = make("Again");
    streamer = world->gameObject()->GetComponent<SceneryStreamer>();
    const Vec3 start = route.PointAt(StartDistance(def), 0.0f, 2.0f);
    streamer->BuildInSight({start});
    for (size_t i = 0; i < pieces; ++i) {
      EXPECT_EQ(streamer->built(i), streamer->PieceBounds(i).DistanceTo(start) <= reach) << "piece " << i;
    }
    ASSERT_GT(streamer->pendingCount(), 10u);

    // A camera far down the line: in its first frame everything it sees is there; over the next frames
    // the rest follows, a few pieces a frame, the nearest first.
    Camera* cam = Make(std::string("Camera") + (sceneryOnly ? "1" : "2"))->AddComponent<Camera>();
    const Vec3 eye = route.PointAt(route.length() * 0.8f, 0.0f, 5.0f);
    cam->transform()->SetPosition(eye);
    int frames = 0;
    while (streamer->pendingCount() > 0 && frames < static_cast<int>(pieces)) {
      std::vector<bool> before(pieces);
      for (size_t i = 0; i < pieces; ++i) before[i] = streamer->built(i);
      StepFrames(1);
      ++frames;
      float nearestPending = 1e9f, farthestNew = 0.0f;
      for (size_t i = 0; i < pieces; ++i) {
        const float gap = streamer->PieceBounds(i).DistanceTo(eye);
        if (gap <= reach) {
          EXPECT_TRUE(streamer->built(i)) << "piece " << i << " in sight in frame " << frames;
        }
        if (!streamer->built(i)) nearestPending = std::min(nearestPending, gap);
        if (streamer->built(i) && !before[i] && gap > reach) farthestNew = std::max(farthestNew, gap);
      }
      EXPECT_LE(farthestNew, nearestPending) << "frame " << frames;
    }
    EXPECT_GT(frames, 2);
    EXPECT_EQ(streamer->pendingCount(), 0u);
  }
}

// A builder that puts its parts off and adds them a share at a time makes the mesh adding them at once
// does: groups, mirrored parts and quads included, whatever the shares.
TEST(MeshBuilderTest, PartsPutOffAndAddedInSharesMakeTheSameMesh) {
  auto fill = [](MeshBuilder& b) {
    for (int k = 0; k < 6; ++k) {
      const Vec3 at(3.0f * static_cast<float>(k), 0.0f, 1.0f);
      b.BeginGroup(at);
      b.Add(UnitTube(), TRS(at, AngleAxis(20.0f * static_cast<float>(k), Vectors::up), Vec3(0.3f, 4.0f, 0.3f)), Vec4(0.4f, 0.3f, 0.2f, 1.0f));
      b.Add(UnitSphere(), TRS(at + Vec3(0, 4, 0), QuatIdentity(), Vec3(2.0f)), Vec4(0.2f, 0.6f, 0.2f, 1.0f));
      b.Box(TRS(at, QuatIdentity(), Vec3(-1.0f, 0.5f, 1.0f)), Vec4(0.9f));  // mirrored: turned round
    }
    b.Quad(Vec3(0, 0, 0), Vec3(0, 0, 4), Vec3(4, 0, 4), Vec3(4, 0, 0), Vectors::up, Vec4(0.5f));
  };
  MeshBuilder now;
  fill(now);
  const MeshPtr expected = now.Build("Now");
  for (size_t share : {size_t{1}, size_t{30}, size_t{500}, std::numeric_limits<size_t>::max()}) {
    SCOPED_TRACE("shares of " + std::to_string(share));
    MeshBuilder later = MeshBuilder::Deferred();
    fill(later);
    EXPECT_EQ(later.vertexCount(), expected->vertices.size());
    EXPECT_EQ(later.indexCount(), expected->indices.size());
    int calls = 0;
    for (bool done = false; !done && calls < 10000; ++calls) {
      size_t budget = share;
      done = later.Flush(budget);
      EXPECT_TRUE(done || budget == 0);
      EXPECT_EQ(later.vertexCount(), expected->vertices.size()) << "after call " << calls;
    }
    if (share == 1) {
      EXPECT_GT(calls, 10);
    }
    ExpectSameMesh(*expected, *later.Build("Later"), "shares of " + std::to_string(share));
  }
}

// A piece out of sight is built a share at a time over several frames; so built, or finished at once
// after it was begun, it comes out as built at once.
TEST_F(StreamedSceneryTest, APieceBuiltOverSeveralFramesLooksAsBuiltAtOnce) {
  GlobalVariables::ResetToDefaults();
  Transform* now = BuildSceneryOnly(6, "NowSteps", false);
  Transform* later = BuildSceneryOnly(6, "LaterSteps", true);
  ASSERT_NE(now, nullptr);
  ASSERT_NE(later, nullptr);
  auto* streamer = later->gameObject()->GetComponent<SceneryStreamer>();
  ASSERT_NE(streamer, nullptr);
  // A camera far off the level: nothing is in its sight, every piece comes through the frames' budget.
  Camera* cam = Make("FarCamera")->AddComponent<Camera>();
  cam->transform()->SetPosition(Vec3(0.0f, 0.0f, 1e6f));
  // Frames until one finishes no piece (one is half built), and a few more; then the rest at once.
  int idle = 0;
  for (int frame = 0; frame < 1000 && idle < 3 && streamer->pendingCount() > 0; ++frame) {
    const size_t before = streamer->pendingCount();
    StepFrames(1);
    if (streamer->pendingCount() == before) ++idle;
  }
  EXPECT_GT(idle, 0) << "no piece took more than a frame";
  ASSERT_GT(streamer->pendingCount(), 0u);
  streamer->BuildAll();
  EXPECT_EQ(streamer->pendingCount(), 0u);
  const auto a = Meshes(now), b = Meshes(later);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, r] : a) {
    auto it = b.find(name);
    ASSERT_NE(it, b.end()) << name;
    ExpectSameMesh(*r->mesh, *it->second->mesh, name);
    ASSERT_EQ(r->lodMesh == nullptr, it->second->lodMesh == nullptr) << name;
    if (r->lodMesh) ExpectSameMesh(*r->lodMesh, *it->second->lodMesh, name + " stand-in");
  }
}

// The open water of a coast seen from above: the sea covers every spot beside the line from its
// edge out (the inside of a curve too, where the water's cross-sections cross), and the ground lies
// well under the far water, so the two never show through each other in the distance.
TEST_F(SceneryTest, TheSeaCoversTheWaterSideAndTheGroundLiesWellUnderIt) {
  GlobalVariables::ResetToDefaults();
  RegisterLevelScenes();
  const LevelLoad load = LoadGameLevel(4);
  ASSERT_TRUE(load.ok());
  const ThemeDef* theme = GameThemes().Find(load.level->theme);
  ASSERT_NE(theme, nullptr);
  ASSERT_TRUE(theme->water);
  ASSERT_TRUE(engine->LoadSceneNow("Level4"));
  struct Triangle {
    Vec3 a, b, c;
  };
  auto triangles = [&](const std::string& prefix) {
    std::vector<Triangle> out;
    for (MeshRenderer* r : engine->FindObjectsOfType<MeshRenderer>(true)) {
      if (r->gameObject()->name.rfind(prefix, 0) != 0) continue;
      const Mesh& m = *r->mesh;
      auto at = [&](size_t i) { return r->transform()->TransformPoint(m.vertices[m.indices[i]].position); };
      for (size_t t = 0; t + 2 < m.indices.size(); t += 3) out.push_back({at(t), at(t + 1), at(t + 2)});
    }
    return out;
  };
  // The height of the first triangle over `p` (seen from above, so facing up), if any.
  auto heightOver = [](const std::vector<Triangle>& tris, const Vec3& p, float& y) {
    for (const Triangle& t : tris) {
      const float area = glm::cross(t.b - t.a, t.c - t.a).y;
      if (area <= 1e-6f) continue;
      const float u = glm::cross(t.c - t.b, p - t.b).y / area, v = glm::cross(t.a - t.c, p - t.c).y / area;
      const float w = 1.0f - u - v;
      if (u < -1e-4f || v < -1e-4f || w < -1e-4f) continue;
      y = u * t.a.y + v * t.b.y + w * t.c.y;
      return true;
    }
    return false;
  };
  // The sea's pieces and their rippling surfaces.
  const std::vector<Triangle> water = triangles("Water"), ground = triangles("Ground");
  ASSERT_FALSE(water.empty());
  const LevelRoute route(load.level->route);
  const float side = static_cast<float>(theme->waterSide);
  // Between the places the water's cross-sections are laid (every 20 units along the line).
  for (float d = 10.0f; d <= route.length(); d += 40.0f) {
    const RailPose pose = route.PoseAt(d);
    const Vec3 flatRight = glm::normalize(Vec3(pose.right.x, 0.0f, pose.right.z));
    for (float out : {5.0f, 150.0f, 400.0f, 800.0f, 1300.0f}) {
      const Vec3 p = pose.position + flatRight * (side * (theme->waterFrom + out));
      float sea = 0.0f, land = 0.0f;
      ASSERT_TRUE(heightOver(water, p, sea)) << "no water at " << d << ", " << out << " out";
      ASSERT_TRUE(heightOver(ground, p, land)) << d << ", " << out;
      EXPECT_GT(sea, land) << d << ", " << out;
      if (out >= 400.0f) {
        EXPECT_GT(sea - land, 2.0f) << d << ", " << out;
      }
    }
  }
}

}  // namespace
}  // namespace rx
