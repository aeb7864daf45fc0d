#include "scenes/Scenery.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Texture.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelLightMap.h"
#include "scenes/LevelMeshes.h"
#include "scenes/LevelRoute.h"
#include "scenes/LevelTheme.h"
#include "scenes/SceneryStreamer.h"
#include "scenes/SignLettering.h"
#include "scenes/ThemeProps.h"

namespace rx {

namespace {

constexpr float kChunk = 100.0f;  // route length per merged scenery mesh
constexpr float kTreeReach = 7.0f;   // how far a tree's crown can spread from its trunk
constexpr float kHouseReach = 8.0f;  // half a house's diagonal, eaves included
// No trunk nearer the line than this: the chase and free-hand views circle the engine 10 units out and
// 7.5 … 14 up, so a crown (up to kTreeReach across) never reaches into their path.
constexpr float kTreeNearest = 18.0f;
constexpr float kWoodsLateral = 110.0f;  // trees further off the line are the woods (layer 0, no shadows)
// Trees further from the camera than this are drawn as stand-ins with a third of the triangles; at
// that distance a crown is some fifty pixels across and its outline differs by a pixel or two.
constexpr float kStandInDistance = 100.0f;

const Vec4 kWhite{0.95f, 0.95f, 0.93f, 1.0f};
const Vec4 kBlack{0.06f, 0.06f, 0.07f, 1.0f};
const Vec4 kRed{0.82f, 0.1f, 0.08f, 1.0f};
const Vec4 kGrey{0.45f, 0.46f, 0.48f, 1.0f};
const Vec4 kWood{0.42f, 0.3f, 0.2f, 1.0f};
const Vec4 kGlass{0.3f, 0.42f, 0.5f, 1.0f};

float Uniform(SceneryRng& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
int Pick(SceneryRng& rng, size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(rng); }
template <class T>
const T& PickFrom(SceneryRng& rng, const std::vector<T>& v) {
  return v[static_cast<size_t>(Pick(rng, v.size()))];
}

float Luminance(const Vec4& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
bool SnowyGround(const ThemeDef& t) { return Luminance(t.ground) > 0.85f; }

// Smooth value noise in the plane, 0 … 1, for ground colour and tree clusters.
float Hash(int x, int z, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}
float Noise(float x, float z, std::uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x));
  int z0 = static_cast<int>(std::floor(z));
  float fx = x - static_cast<float>(x0);
  float fz = z - static_cast<float>(z0);
  fx = fx * fx * (3.0f - 2.0f * fx);
  fz = fz * fz * (3.0f - 2.0f * fz);
  float a = Hash(x0, z0, seed), b = Hash(x0 + 1, z0, seed), c = Hash(x0, z0 + 1, seed), d = Hash(x0 + 1, z0 + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fz;
}

void Post(MeshBuilder& b, const Mat4& at, float height, const Vec4& color = kGrey, float thickness = 0.1f) {
  b.Add(UnitCylinder(), at * TRS(Vec3(0, height * 0.5f, 0), QuatIdentity(), Vec3(thickness, height, thickness)), color);
}

// ---- Ground and hills ----

// The ground: the theme's colour in broad soft patches with a fine grain, held in a texture of one
// texel every 24 units or so, laid over a few large flat squares. Drawn, it costs a handful of
// triangles wherever it is seen (the renderer culls the squares out of view), not a vertex per texel.
// It reaches `margin` beyond the route all round, except beyond an open end (an endless section's),
// where the next section's ground begins: there it stops square with the rails' end, which runs across
// the track (sections start and end heading along +Z).
struct Ground {
  MeshPtr mesh;
  MaterialPtr material;
  Vec3 centre;
};

// How far the ground lies under a theme's open water: 0 on land, on the shore and for the first
// stretch under the water, then deep enough that the water's surface (a few centimetres over the
// ground plane) never fights the ground for the same pixels, however far off it is seen. The ground's
// squares are up to about 140 units across their diagonal, so the dip starts well out from the
// water's edge: a square that slopes down lies wholly under the water. The water runs on 700 units
// past both ends of the route; the dip stops short of that. The route is sampled once, every 20 units
// (and straight on past its ends), for all the ground's points.
class SeaFloor {
 public:
  SeaFloor(const LevelRoute& route, const ThemeDef& theme) : theme_(theme) {
    if (!theme.water) return;
    for (float d = -kPastEnds; d <= route.length() + kPastEnds; d += kStep) {
      const float dd = std::clamp(d, 0.0f, route.length());
      const RailPose pose = route.PoseAt(dd);
      const Vec3 flatFwd = glm::normalize(Vec3(pose.forward.x, 0.0f, pose.forward.z));
      samples_.push_back({pose.position + flatFwd * (d - dd), flatFwd, std::fabs(d - dd)});
    }
  }

  // The depth under the ground plane at `p` (a point on it).
  float Depth(const Vec3& p) const {
    float best = 1e30f, lateral = 0.0f;
    for (const Sample& s : samples_) {
      const Vec2 gap(p.x - s.at.x, p.z - s.at.z);
      const float dist = glm::dot(gap, gap);
      if (dist >= best) continue;
      best = dist;
      // Off the ends the nearest point may lie before or after the water: only beside it counts.
      const float along = gap.x * s.forward.x + gap.y * s.forward.z;
      const bool beside = s.pastEnd < kPastEnds - kStep || std::fabs(along) < kStep;
      lateral = beside ? gap.x * s.forward.z - gap.y * s.forward.x : 0.0f;
    }
    return lateral * static_cast<float>(theme_.waterSide) > theme_.waterFrom + kDipFrom ? kDepth : 0.0f;
  }

 private:
  static constexpr float kDipFrom = 160.0f;  // beyond the water's edge
  static constexpr float kDepth = 8.0f;
  static constexpr float kPastEnds = 600.0f;
  static constexpr float kStep = 20.0f;
  struct Sample {
    Vec3 at;
    Vec3 forward;   // level
    float pastEnd;  // how far beyond an end of the route, 0 along it
  };
  const ThemeDef& theme_;
  std::vector<Sample> samples_;
};

Ground GroundMesh(const LevelRoute& route, const LevelDef& level, const ThemeDef& theme, std::uint32_t seed) {
  Vec3 lo(1e9f), hi(-1e9f);
  for (float d = 0.0f; d <= route.length(); d += 50.0f) {
    Vec3 p = route.PoseAt(d).position;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const float margin = 1600.0f;
  const float zLo = level.openStart ? route.PoseAt(0.0f).position.z : lo.z - margin;
  const float zHi = level.openEnd ? route.PoseAt(route.length()).position.z : hi.z + margin;
  const float sizeX = (hi.x - lo.x) + margin * 2.0f;
  const float sizeZ = zHi - zLo;
  Ground ground;
  ground.centre = Vec3((lo.x + hi.x) * 0.5f, route.groundY(), (zLo + zHi) * 0.5f);
  const Vec3& centre = ground.centre;

  // One texel per grid point: texel (ix, iz) shows the ground at x = -sizeX / 2 + sizeX * ix / nx.
  const int nx = std::clamp(static_cast<int>(sizeX / 24.0f), 8, 220);
  const int nz = std::clamp(static_cast<int>(sizeZ / 24.0f), 8, 260);
  auto texture = std::make_shared<Texture>();
  texture->name = "Ground";
  texture->mipmaps = false;  // a texel spans 24 units: even at the fog's end it is never smaller than a pixel
  texture->width = nx + 1;
  texture->height = nz + 1;
  texture->rgba.resize(static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4);
  std::vector<Vec4> patches = theme.groundPatches;
  if (patches.empty()) patches.push_back(theme.ground);
  for (int iz = 0; iz <= nz; ++iz) {
    for (int ix = 0; ix <= nx; ++ix) {
      float wx = -sizeX * 0.5f + sizeX * static_cast<float>(ix) / static_cast<float>(nx) + centre.x;
      float wz = -sizeZ * 0.5f + sizeZ * static_cast<float>(iz) / static_cast<float>(nz) + centre.z;
      // Broad soft patches of the theme's colours, with fine grain on top.
      float n = Noise(wx / 140.0f, wz / 140.0f, seed);
      float pick = Noise(wx / 260.0f + 17.0f, wz / 260.0f, seed + 7u) * static_cast<float>(patches.size());
      const Vec4& patch = patches[static_cast<size_t>(std::min<int>(static_cast<int>(pick), static_cast<int>(patches.size()) - 1))];
      Vec4 c = Mix(theme.ground, patch, std::clamp(n * 1.4f - 0.2f, 0.0f, 1.0f));
      float grain = 0.94f + 0.12f * Hash(ix, iz, seed + 3u);
      const Vec4 shaded = Shade(c, grain);
      std::uint8_t* px = &texture->rgba[(static_cast<size_t>(iz) * static_cast<size_t>(texture->width) + static_cast<size_t>(ix)) * 4];
      for (int k = 0; k < 3; ++k) px[k] = static_cast<std::uint8_t>(std::lround(std::clamp(shaded[k], 0.0f, 1.0f) * 255.0f));
      px[3] = 255;
    }
  }
  ++texture->version;

  // Squares of about 100 units: few triangles, small enough to cull.
  const int gx = std::max(1, static_cast<int>(std::ceil(sizeX / 100.0f)));
  const int gz = std::max(1, static_cast<int>(std::ceil(sizeZ / 100.0f)));
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Ground";
  const SeaFloor seaFloor(route, theme);
  for (int iz = 0; iz <= gz; ++iz) {
    for (int ix = 0; ix <= gx; ++ix) {
      const float fx = static_cast<float>(ix) / static_cast<float>(gx);
      const float fz = static_cast<float>(iz) / static_cast<float>(gz);
      Vertex v;
      v.position = Vec3(-sizeX * 0.5f + sizeX * fx, 0.0f, -sizeZ * 0.5f + sizeZ * fz);
      v.position.y = -seaFloor.Depth(v.position + centre);
      v.normal = Vectors::up;
      // Texel centres on the grid points; the lit shader reads v from the top (1 - v).
      v.uv = Vec2((fx * static_cast<float>(nx) + 0.5f) / static_cast<float>(nx + 1),
                  1.0f - (fz * static_cast<float>(nz) + 0.5f) / static_cast<float>(nz + 1));
      mesh->vertices.push_back(v);
    }
  }
  auto index = [&](int ix, int iz) { return static_cast<std::uint32_t>(iz * (gx + 1) + ix); };
  for (int iz = 0; iz < gz; ++iz) {
    for (int ix = 0; ix < gx; ++ix) {
      // Facing up: cross(b - a, c - a) points +Y for a = (x, z), b = (x, z + 1), c = (x + 1, z).
      std::uint32_t a = index(ix, iz), bq = index(ix, iz + 1), c = index(ix + 1, iz), d = index(ix + 1, iz + 1);
      mesh->indices.insert(mesh->indices.end(), {a, bq, c, c, bq, d});
    }
  }
  mesh->RecalculateBounds();
  ++mesh->version;
  ground.mesh = mesh;
  ground.material = MakeMaterial(Vec4(1.0f), "Ground");
  ground.material->mainTexture = texture;
  ground.material->smoothness = VertexColourMaterial()->smoothness;
  return ground;
}

void Hills(MeshBuilder& b, const LevelRoute& route, const LevelDef& level, const ThemeDef& theme, SceneryRng& rng) {
  // Two rows of rolling hills on each side and a few across both ends close the horizon; an open end
  // has the next section's track beyond it, so its hills stop short of it.
  const float first = level.openStart ? 0.0f : -400.0f;
  const float last = level.openEnd ? route.length() : route.length() + 400.0f;
  for (float d = first; d <= last; d += Uniform(rng, 160.0f, 260.0f)) {
    for (float side : {-1.0f, 1.0f}) {
      for (int row = 0; row < 2; ++row) {
        float radius = Uniform(rng, 160.0f, 340.0f) * (row == 0 ? 0.8f : 1.3f);
        float lateral = side * (radius + Uniform(rng, 160.0f, 320.0f) + static_cast<float>(row) * 380.0f);
        float height = Uniform(rng, 35.0f, 95.0f) * (row == 0 ? 0.8f : 1.4f) * theme.hillHeight;
        // Open water has no hills on its side, only the horizon.
        if (theme.water && side * static_cast<float>(theme.waterSide) > 0.0f) continue;
        float dd = std::clamp(d, 0.0f, route.length());
        RailPose pose = route.PoseAt(dd);
        Vec3 flatRight = glm::normalize(Vec3(pose.right.x, 0.0f, pose.right.z));
        Vec3 flatFwd = glm::normalize(Vec3(pose.forward.x, 0.0f, pose.forward.z));
        Vec3 p = pose.position + flatRight * lateral + flatFwd * (d - dd);
        p.y = route.groundY() - height * 0.35f;
        Quat yaw = AngleAxis(Uniform(rng, 0.0f, 360.0f), Vectors::up);
        Vec4 c = Shade(PickFrom(rng, theme.hills), Uniform(rng, 0.92f, 1.06f));
        b.Add(UnitSphere(), TRS(p, yaw, Vec3(radius * 2.0f, height * 2.0f, radius * 1.6f)), c);
      }
    }
  }
  for (float end : {-1.0f, 1.0f}) {
    if ((end < 0.0f && level.openStart) || (end > 0.0f && level.openEnd)) continue;
    float d = end < 0.0f ? 0.0f : route.length();
    RailPose pose = route.PoseAt(d);
    Vec3 flatFwd = glm::normalize(Vec3(pose.forward.x, 0.0f, pose.forward.z));
    Vec3 flatRight = glm::normalize(Vec3(pose.right.x, 0.0f, pose.right.z));
    for (int k = -3; k <= 3; ++k) {
      float radius = Uniform(rng, 220.0f, 380.0f);
      Vec3 p = pose.position + flatFwd * (end * Uniform(rng, 700.0f, 1000.0f)) + flatRight * (static_cast<float>(k) * 380.0f);
      float height = Uniform(rng, 60.0f, 130.0f) * theme.hillHeight;
      p.y = route.groundY() - height * 0.35f;
      b.Add(UnitSphere(), TRS(p, QuatIdentity(), Vec3(radius * 2.0f, height * 2.0f, radius * 1.8f)),
            Shade(PickFrom(rng, theme.hills), Uniform(rng, 0.9f, 1.05f)));
    }
  }
}

bool IsClear(const std::vector<KeepClear>& keep, float d, float lateral, float margin) {
  for (const KeepClear& k : keep) {
    if (d < k.from - margin || d > k.to + margin) continue;
    if (lateral < 0.0f && -lateral < k.left + margin) return false;
    if (lateral >= 0.0f && lateral < k.right + margin) return false;
  }
  return true;
}

// Whether a prop reaching `reach` units round its foot at `p` keeps clear of every spot.
bool ClearOfSpots(const std::vector<KeepClearSpot>& spots, const Vec3& p, float reach) {
  for (const KeepClearSpot& s : spots) {
    const Vec2 gap(p.x - s.at.x, p.z - s.at.z);
    if (glm::length(gap) < s.radius + reach) return false;
  }
  return true;
}

// Whether something reaching `reach` units round its foot `lateral` units beside the line would stand
// in a theme's open water or on its shore.
bool InWater(const ThemeDef& theme, float lateral, float reach) {
  constexpr float kShore = 16.0f;  // the shore strip and a little more
  return theme.water && lateral * static_cast<float>(theme.waterSide) > 0.0f &&
         std::fabs(lateral) + reach > theme.waterFrom - kShore;
}


// A point beside the route on the ground (not on an embankment's top).
Vec3 GroundPoint(const LevelRoute& route, float d, float lateral) {
  Vec3 p = route.PointAt(d, lateral);
  p.y = route.groundY();
  return p;
}
// The same from the route's pose there (LevelRoute::PointAt's sum, without working the pose out again).
Vec3 GroundPoint(const LevelRoute& route, const RailPose& pose, float lateral) {
  Vec3 p = pose.position + pose.right * lateral + pose.up * 0.0f;
  p.y = route.groundY();
  return p;
}

}  // namespace

// ---- Props -------------------------------------------------------------------------------------------

void AddTree(MeshBuilder& b, const std::string& kind, const Mat4& at, const ThemeDef& theme, SceneryRng& rng,
             MeshBuilder* standIn, bool farOff) {
  // Every part goes into the tree and, with fewer facets, into its stand-in: the same draws for both.
  auto part = [&](const Mesh& near, const Mesh& far, const Mat4& m, const Vec4& color) {
    b.Add(near, m, color);
    if (!standIn) return;
    const Mesh& coarse = !farOff                ? far
                         : &near == &UnitSphere() ? UnitSphereFarthest()
                         : &near == &UnitCone()   ? UnitConeFarthest()
                                                  : UnitCylinderFarthest();
    standIn->Add(coarse, m, color);
  };
  auto box = [&](const Mat4& m, const Vec4& color) {
    b.Box(m, color);
    if (standIn) standIn->Box(m, color);
  };
  const Vec3 foot(at[3]);
  b.BeginGroup(foot);
  if (standIn) standIn->BeginGroup(foot);
  const float h = Uniform(rng, 6.0f, 12.0f);
  const Vec4 leaf = Shade(PickFrom(rng, theme.leaves), Uniform(rng, 0.88f, 1.1f));
  const Vec4 trunk = Shade(theme.trunk, Uniform(rng, 0.9f, 1.1f));
  const bool snow = SnowyGround(theme);
  // Pine and broadleaf trunks stand in the ground and end inside the crown: no caps.
  if (kind == "pine") {
    part(UnitTube(), UnitCylinderFar(),
         at * TRS(Vec3(0, h * 0.15f, 0), QuatIdentity(), Vec3(h * 0.06f, h * 0.3f, h * 0.06f)),
         trunk);
    for (int i = 0; i < 3; ++i) {
      float y = h * (0.3f + 0.22f * static_cast<float>(i));
      float r = h * (0.36f - 0.09f * static_cast<float>(i));
      part(UnitCone(), UnitConeFar(),
           at * TRS(Vec3(0, y + h * 0.17f, 0), QuatIdentity(), Vec3(r * 2.0f, h * 0.36f, r * 2.0f)),
           leaf);
      if (snow) {
        part(UnitCone(), UnitConeFar(),
             at * TRS(Vec3(0, y + h * 0.27f, 0), QuatIdentity(), Vec3(r * 1.1f, h * 0.17f, r * 1.1f)),
             kWhite);
      }
    }
  } else if (kind == "palm") {
    float lean = Uniform(rng, -8.0f, 8.0f);
    Mat4 trunkAt = at * TRS(Vec3(0), AngleAxis(lean, Vectors::forward));
    part(UnitCylinder(), UnitCylinderFar(),
         trunkAt * TRS(Vec3(0, h * 0.42f, 0), QuatIdentity(), Vec3(h * 0.05f, h * 0.84f, h * 0.05f)),
         trunk);
    for (int i = 0; i < 6; ++i) {
      Quat q = AngleAxis(60.0f * static_cast<float>(i), Vectors::up) * AngleAxis(28.0f, Vectors::right);
      box(trunkAt * TRS(Vec3(0, h * 0.84f, 0), q) * TRS(Vec3(0, 0, h * 0.2f), QuatIdentity(), Vec3(h * 0.09f, 0.05f, h * 0.4f)),
          leaf);
    }
  } else if (kind == "bare") {
    part(UnitCylinder(), UnitCylinderFar(),
         at * TRS(Vec3(0, h * 0.35f, 0), QuatIdentity(), Vec3(h * 0.05f, h * 0.7f, h * 0.05f)),
         trunk);
    for (int i = 0; i < 4; ++i) {
      Quat q = AngleAxis(90.0f * static_cast<float>(i) + 20.0f, Vectors::up) * AngleAxis(40.0f, Vectors::right);
      part(UnitCylinder(), UnitCylinderFar(),
           at * TRS(Vec3(0, h * (0.45f + 0.08f * static_cast<float>(i)), 0), q) *
               TRS(Vec3(0, h * 0.15f, 0), QuatIdentity(), Vec3(h * 0.025f, h * 0.3f, h * 0.025f)),
           trunk);
    }
  } else if (kind == "cactus") {
    const Vec4 green = Shade(leaf, 0.9f);
    float ch = h * 0.45f;
    part(UnitCylinder(), UnitCylinderFar(),
         at * TRS(Vec3(0, ch * 0.5f, 0), QuatIdentity(), Vec3(0.55f, ch, 0.55f)),
         green);
    part(UnitSphere(), UnitSphereFar(), at * TRS(Vec3(0, ch, 0), QuatIdentity(), Vec3(0.55f)), green);
    for (float side : {-1.0f, 1.0f}) {
      float y = ch * Uniform(rng, 0.35f, 0.6f);
      box(at * TRS(Vec3(side * 0.55f, y, 0), QuatIdentity(), Vec3(0.7f, 0.32f, 0.32f)), green);
      part(UnitCylinder(), UnitCylinderFar(),
           at * TRS(Vec3(side * 0.85f, y + 0.6f, 0), QuatIdentity(), Vec3(0.34f, 1.2f, 0.34f)),
           green);
    }
  } else {  // broadleaf
    part(UnitTube(), UnitCylinderFar(),
         at * TRS(Vec3(0, h * 0.25f, 0), QuatIdentity(), Vec3(h * 0.07f, h * 0.5f, h * 0.07f)),
         trunk);
    float r = h * 0.3f;
    part(UnitSphere(), UnitSphereFar(),
         at * TRS(Vec3(0, h * 0.62f, 0), QuatIdentity(), Vec3(r * 2.2f, r * 1.9f, r * 2.2f)),
         leaf);
    part(UnitSphere(), UnitSphereFar(),
         at * TRS(Vec3(r * 0.5f, h * 0.74f, r * 0.3f), QuatIdentity(), Vec3(r * 1.5f)), Shade(leaf,
         1.08f));
    part(UnitSphere(), UnitSphereFar(),
         at * TRS(Vec3(-r * 0.45f, h * 0.7f, -r * 0.35f), QuatIdentity(), Vec3(r * 1.4f)), Shade(leaf,
         0.93f));
  }
}

void AddHouse(MeshBuilder& b, const Mat4& at, const ThemeDef& theme, SceneryRng& rng) {
  const float w = Uniform(rng, 6.5f, 10.0f);
  const float d = Uniform(rng, 6.0f, 8.5f);
  const float floors = Uniform(rng, 0.0f, 1.0f) < 0.4f ? 2.0f : 1.0f;
  const float wallH = 2.9f * floors + 0.4f;
  const Vec4 wall = Shade(PickFrom(rng, theme.walls), Uniform(rng, 0.92f, 1.05f));
  const Vec4 roof = Shade(PickFrom(rng, theme.roofs), Uniform(rng, 0.9f, 1.08f));
  b.Box(at * TRS(Vec3(0, wallH * 0.5f, 0), QuatIdentity(), Vec3(w, wallH, d)), wall);
  b.Box(at * TRS(Vec3(0, 0.2f, 0), QuatIdentity(), Vec3(w + 0.2f, 0.4f, d + 0.2f)), Shade(wall, 0.7f));
  const float roofH = Uniform(rng, 2.2f, 3.4f);
  const Vec2 gable[] = {{-w * 0.5f - 0.45f, 0.0f}, {w * 0.5f + 0.45f, 0.0f}, {0.0f, roofH}};
  MeshPtr prism = Meshes::Extrude(gable, d + 0.7f);
  b.Add(*prism, at * TRS(Vec3(0, wallH, 0)), roof);
  // Door and windows on the front, windows on the back and the gable ends.
  b.Box(at * TRS(Vec3(w * 0.18f, 1.05f, d * 0.5f + 0.02f), QuatIdentity(), Vec3(1.0f, 2.1f, 0.06f)), Shade(kWood, 0.8f));
  for (float f = 0.0f; f < floors; f += 1.0f) {
    float y = 1.6f + f * 2.9f;
    for (float x : {-w * 0.28f, w * 0.34f}) {
      if (f == 0.0f && x > 0.0f) continue;
      b.Box(at * TRS(Vec3(x, y, d * 0.5f + 0.02f), QuatIdentity(), Vec3(1.1f, 1.0f, 0.05f)), kGlass);
      b.Box(at * TRS(Vec3(x, y, -d * 0.5f - 0.02f), QuatIdentity(), Vec3(1.1f, 1.0f, 0.05f)), kGlass);
    }
    for (float side : {-1.0f, 1.0f}) {
      b.Box(at * TRS(Vec3(side * (w * 0.5f + 0.02f), y, 0), QuatIdentity(), Vec3(0.05f, 1.0f, 1.1f)), kGlass);
    }
  }
  b.Box(at * TRS(Vec3(w * 0.25f, wallH + roofH * 0.75f, -d * 0.15f), QuatIdentity(), Vec3(0.7f, roofH, 0.7f)),
        Shade(wall, 0.65f));
}

namespace {

enum class StationStyle { Country, Chalet, Adobe, Brick, Stilts };

bool Lists(const std::vector<std::string>& kinds, const char* kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

StationStyle StyleOf(const ThemeDef& theme) {
  if (Lists(theme.buildingKinds, "hut")) return StationStyle::Stilts;
  if (Lists(theme.treeKinds, "cactus")) return StationStyle::Adobe;
  if (Lists(theme.buildingKinds, "block") || Lists(theme.buildingKinds, "tower") || Lists(theme.buildingKinds, "warehouse")) {
    return StationStyle::Brick;
  }
  const auto pines = std::count(theme.treeKinds.begin(), theme.treeKinds.end(), std::string("pine"));
  if (SnowyGround(theme) || pines >= 2) return StationStyle::Chalet;
  return StationStyle::Country;
}

// A window in the front (+Z, `face` the wall's z) or back (-Z) wall: a light frame, the glass set in
// it, a sill and a glazing bar.
void FramedWindow(MeshBuilder& b, const Mat4& at, float x, float y, float face, float w, float h, const Vec4& frame) {
  const float out = face > 0.0f ? 1.0f : -1.0f;
  b.Box(at * TRS(Vec3(x, y, face + out * 0.04f), QuatIdentity(), Vec3(w + 0.24f, h + 0.24f, 0.08f)), frame);
  b.Box(at * TRS(Vec3(x, y, face + out * 0.05f), QuatIdentity(), Vec3(w, h, 0.08f)), kGlass);
  b.Box(at * TRS(Vec3(x, y - h * 0.5f - 0.14f, face + out * 0.1f), QuatIdentity(), Vec3(w + 0.4f, 0.1f, 0.2f)), frame);
  b.Box(at * TRS(Vec3(x, y + h * 0.12f, face + out * 0.095f), QuatIdentity(), Vec3(w, 0.06f, 0.02f)), frame);
}

// A board with the station's name on the front wall (+Z), centred at (0, y).
void FrontNameBoard(MeshBuilder& b, const Mat4& at, const std::string& name, float y, float face, float maxWidth,
                    const Vec4& panel, const Vec4& ink) {
  if (name.empty()) return;
  float letters = 0.6f;
  float width = LetteringWidth(name, letters) + 0.9f;
  if (width > maxWidth) {
    letters *= (maxWidth - 0.9f) / (width - 0.9f);
    width = maxWidth;
  }
  b.Box(at * TRS(Vec3(0, y, face + 0.06f), QuatIdentity(), Vec3(width, letters + 0.5f, 0.12f)), panel);
  // Read from the front: the lettering's -Z face turned to +Z.
  AddLettering(b, at * TRS(Vec3(0, y, face + 0.125f), AngleAxis(180.0f, Vectors::up)), name, letters, ink);
}

// Windows in both end walls (x = ±w / 2), at the heights listed, two to a floor.
void EndWindows(MeshBuilder& b, const Mat4& at, float w, float d, std::initializer_list<float> heights, float width,
                float height, const Vec4& frame) {
  for (float side : {-1.0f, 1.0f}) {
    // Turned a quarter round, the end wall is the front (+Z) of this frame.
    const Mat4 end = at * TRS(Vec3(0.0f), AngleAxis(side * 90.0f, Vectors::up));
    for (float y : heights) {
      for (float x : {-d * 0.25f, d * 0.25f}) FramedWindow(b, end, x, y, w * 0.5f, width, height, frame);
    }
  }
}

void GableRoof(MeshBuilder& b, const Mat4& at, float y, float w, float d, float rise, float overhang, const Vec4& roof) {
  const Vec2 gable[] = {{-d * 0.5f - overhang, 0.0f}, {d * 0.5f + overhang, 0.0f}, {0.0f, rise}};
  MeshPtr prism = Meshes::Extrude(gable, w + overhang * 2.0f);
  // The ridge runs along the building's width: turn the prism a quarter round.
  b.Add(*prism, at * TRS(Vec3(0, y, 0), AngleAxis(90.0f, Vectors::up)), roof);
}

const Vec4 kStone{0.62f, 0.6f, 0.56f, 1.0f};
const Vec4 kSignPanel{0.1f, 0.17f, 0.36f, 1.0f};

}  // namespace

void AddNameBoard(MeshBuilder& b, const Mat4& at, const std::string& name, const ThemeDef& theme, float size, float middle) {
  const float k = size;
  float letters = 0.42f * k;
  float width = std::max(2.4f * k, LetteringWidth(name, letters) + 0.6f * k);
  if (width > 5.0f * k) {
    letters = 4.4f * k / LetteringWidth(name, 1.0f);
    width = 5.0f * k;
  }
  const float legs = middle - 0.25f * k;
  for (float x : {-width * 0.5f + 0.25f * k, width * 0.5f - 0.25f * k}) {
    b.Box(at * TRS(Vec3(x, legs * 0.5f, 0), QuatIdentity(), Vec3(0.1f * k, legs, 0.1f * k)), Vec4(0.25f, 0.25f, 0.28f, 1));
  }
  b.Box(at * TRS(Vec3(0, middle, 0), QuatIdentity(), Vec3(width + 0.12f * k, 0.82f * k, 0.08f * k)), theme.shelter);
  b.Box(at * TRS(Vec3(0, middle, 0), QuatIdentity(), Vec3(width - 0.04f * k, 0.68f * k, 0.1f * k)), kSignPanel);
  AddLettering(b, at * TRS(Vec3(0, middle, -0.055f * k)), name, letters, kWhite);
  AddLettering(b, at * TRS(Vec3(0, middle, 0.055f * k), AngleAxis(180.0f, Vectors::up)), name, letters, kWhite);
}

void AddStationBuilding(MeshBuilder& b, const Mat4& at, const ThemeDef& theme, const std::string& name, float width) {
  const Vec4 wallColour = theme.walls.empty() ? kWhite : theme.walls[0];
  const Vec4 roofColour = theme.roofs.empty() ? kRed : theme.roofs[0];
  const float w = std::clamp(width, 12.0f, 30.0f);
  const StationStyle style = StyleOf(theme);
  const float d = style == StationStyle::Brick ? 10.0f : 8.0f;
  const float front = d * 0.5f;
  // Window bays either side of the entrance, about 2.6 units apart.
  const int bays = std::max(2, static_cast<int>((w * 0.5f - 2.2f) / 2.6f));
  auto bayX = [&](int k, float side) { return side * (2.4f + 2.6f * static_cast<float>(k)); };

  switch (style) {
    case StationStyle::Country: {
      const float h = 5.2f;
      b.Box(at * TRS(Vec3(0, h * 0.5f, 0), QuatIdentity(), Vec3(w, h, d)), wallColour);
      b.Box(at * TRS(Vec3(0, 0.3f, 0), QuatIdentity(), Vec3(w + 0.3f, 0.6f, d + 0.3f)), Shade(wallColour, 0.62f));
      b.Box(at * TRS(Vec3(0, h - 0.15f, 0), QuatIdentity(), Vec3(w + 0.2f, 0.3f, d + 0.2f)), Shade(wallColour, 0.8f));
      GableRoof(b, at, h, w, d, 3.0f, 0.6f, roofColour);
      for (float x : {-w * 0.3f, w * 0.3f}) {
        b.Box(at * TRS(Vec3(x, h + 2.6f, -0.8f), QuatIdentity(), Vec3(0.8f, 2.2f, 0.8f)), Shade(wallColour, 0.6f));
      }
      for (int k = 0; k < bays; ++k) {
        for (float side : {-1.0f, 1.0f}) {
          FramedWindow(b, at, bayX(k, side), 2.3f, front, 1.2f, 1.8f, kWhite);
          FramedWindow(b, at, bayX(k, side), 2.3f, -front, 1.2f, 1.8f, kWhite);
        }
      }
      b.Box(at * TRS(Vec3(0, 1.5f, front + 0.04f), QuatIdentity(), Vec3(2.2f, 3.0f, 0.08f)), kWhite);
      b.Box(at * TRS(Vec3(0, 1.4f, front + 0.06f), QuatIdentity(), Vec3(1.8f, 2.8f, 0.08f)), Shade(kWood, 0.7f));
      b.Box(at * TRS(Vec3(0, 3.4f, front + 1.4f), AngleAxis(-5.0f, Vectors::right), Vec3(w * 0.7f, 0.18f, 2.8f)), Shade(roofColour, 0.85f));
      for (float x : {-w * 0.33f, w * 0.33f}) Post(b, at * TRS(Vec3(x, 0, front + 2.6f)), 3.3f, kGrey, 0.16f);
      EndWindows(b, at, w, d, {2.3f}, 1.2f, 1.8f, kWhite);
      FrontNameBoard(b, at, name, 4.35f, front, w * 0.6f, kSignPanel, kWhite);
      break;
    }
    case StationStyle::Chalet: {
      const float h = 4.6f;
      const Vec4 timber = Mix(kWood, wallColour, 0.25f);
      b.Box(at * TRS(Vec3(0, 0.6f, 0), QuatIdentity(), Vec3(w + 0.3f, 1.2f, d + 0.3f)), kStone);
      b.Box(at * TRS(Vec3(0, h * 0.5f + 0.6f, 0), QuatIdentity(), Vec3(w, h - 1.2f, d)), timber);
      // Corner posts and a rail at mid height: the timber frame.
      for (float x : {-w * 0.5f, w * 0.5f}) {
        for (float z : {-front, front}) {
          b.Box(at * TRS(Vec3(x, h * 0.5f + 0.6f, z), QuatIdentity(), Vec3(0.3f, h - 1.2f, 0.3f)), Shade(kWood, 0.6f));
        }
      }
      b.Box(at * TRS(Vec3(0, 3.7f, front + 0.03f), QuatIdentity(), Vec3(w, 0.18f, 0.08f)), Shade(kWood, 0.6f));
      GableRoof(b, at, h + 0.6f, w, d, 4.2f, 1.4f, roofColour);
      for (int k = 0; k < bays; ++k) {
        for (float side : {-1.0f, 1.0f}) {
          const float x = bayX(k, side);
          FramedWindow(b, at, x, 2.6f, front, 1.1f, 1.3f, kWhite);
          FramedWindow(b, at, x, 2.6f, -front, 1.1f, 1.3f, kWhite);
          for (float s : {-1.0f, 1.0f}) {
            b.Box(at * TRS(Vec3(x + s * 0.95f, 2.6f, front + 0.05f), QuatIdentity(), Vec3(0.5f, 1.5f, 0.1f)), theme.shelter);
          }
        }
      }
      b.Box(at * TRS(Vec3(0, 2.0f, front + 0.05f), QuatIdentity(), Vec3(1.9f, 2.8f, 0.1f)), Shade(kWood, 0.5f));
      b.Box(at * TRS(Vec3(0, 0.15f, front + 1.0f), QuatIdentity(), Vec3(3.2f, 0.3f, 1.6f)), kStone);  // steps
      EndWindows(b, at, w, d, {2.6f}, 1.1f, 1.3f, kWhite);
      FrontNameBoard(b, at, name, 4.35f, front, w * 0.55f, Shade(kWood, 0.45f), kWhite);
      break;
    }
    case StationStyle::Adobe: {
      const float h = 4.8f;
      b.Box(at * TRS(Vec3(0, h * 0.5f, 0), QuatIdentity(), Vec3(w, h, d)), wallColour);
      b.Box(at * TRS(Vec3(0, h + 0.35f, 0), QuatIdentity(), Vec3(w + 0.3f, 0.7f, d + 0.3f)), Shade(wallColour, 0.92f));
      b.Box(at * TRS(Vec3(0, 0.25f, 0), QuatIdentity(), Vec3(w + 0.2f, 0.5f, d + 0.2f)), Shade(wallColour, 0.75f));
      // The roof beams' ends under the parapet.
      for (float x = -w * 0.5f + 0.8f; x < w * 0.5f - 0.5f; x += 1.3f) {
        b.Box(at * TRS(Vec3(x, h - 0.35f, front + 0.3f), QuatIdentity(), Vec3(0.22f, 0.22f, 0.6f)), Shade(kWood, 0.8f));
      }
      // A raised middle bay with the arched entrance.
      b.Box(at * TRS(Vec3(0, h * 0.6f + 0.6f, front + 0.3f), QuatIdentity(), Vec3(5.2f, h * 1.2f + 1.2f, 0.6f)), Shade(wallColour, 1.04f));
      b.Box(at * TRS(Vec3(0, 1.3f, front + 0.62f), QuatIdentity(), Vec3(2.0f, 2.6f, 0.06f)), Shade(kWood, 0.55f));
      b.Add(UnitCylinder(), at * TRS(Vec3(0, 2.6f, front + 0.62f), AngleAxis(90.0f, Vectors::right), Vec3(2.0f, 0.06f, 2.0f)),
            Shade(kWood, 0.55f));
      for (int k = 0; k < bays; ++k) {
        for (float side : {-1.0f, 1.0f}) {
          const float x = bayX(k, side) + side * 1.0f;
          if (std::fabs(x) > w * 0.5f - 1.0f) continue;
          b.Box(at * TRS(Vec3(x, 2.4f, front + 0.03f), QuatIdentity(), Vec3(0.9f, 1.3f, 0.08f)), Shade(kGlass, 0.6f));
          b.Box(at * TRS(Vec3(x, 1.6f, front + 0.12f), QuatIdentity(), Vec3(1.3f, 0.12f, 0.26f)), Shade(wallColour, 0.8f));
          b.Box(at * TRS(Vec3(x, 2.4f, -front - 0.03f), QuatIdentity(), Vec3(0.9f, 1.3f, 0.08f)), Shade(kGlass, 0.6f));
        }
      }
      EndWindows(b, at, w, d, {2.4f}, 0.9f, 1.3f, Shade(wallColour, 0.8f));
      FrontNameBoard(b, at, name, h + 1.0f, front + 0.6f, 5.0f, theme.shelter, kWhite);
      break;
    }
    case StationStyle::Brick: {
      const float h = 7.2f;
      const Vec4 brick = Mix(Vec4(0.58f, 0.27f, 0.2f, 1.0f), wallColour, 0.2f);
      b.Box(at * TRS(Vec3(0, h * 0.5f, 0), QuatIdentity(), Vec3(w, h, d)), brick);
      b.Box(at * TRS(Vec3(0, 0.4f, 0), QuatIdentity(), Vec3(w + 0.3f, 0.8f, d + 0.3f)), kStone);
      b.Box(at * TRS(Vec3(0, h + 0.2f, 0), QuatIdentity(), Vec3(w + 0.5f, 0.4f, d + 0.5f)), kStone);  // cornice
      b.Box(at * TRS(Vec3(0, h * 0.5f, front + 0.02f), QuatIdentity(), Vec3(w, 0.25f, 0.06f)), kStone);  // string course
      for (float x : {-w * 0.5f, w * 0.5f}) {
        b.Box(at * TRS(Vec3(x, h * 0.5f, front), QuatIdentity(), Vec3(0.6f, h, 0.3f)), kStone);  // quoins
      }
      for (int k = 0; k < bays; ++k) {
        for (float side : {-1.0f, 1.0f}) {
          const float x = bayX(k, side) + side * 0.4f;
          if (std::fabs(x) > w * 0.5f - 1.2f) continue;
          FramedWindow(b, at, x, 2.1f, front, 1.3f, 2.2f, kStone);
          FramedWindow(b, at, x, 5.6f, front, 1.3f, 1.6f, kStone);
          FramedWindow(b, at, x, 2.1f, -front, 1.3f, 2.2f, kStone);
          FramedWindow(b, at, x, 5.6f, -front, 1.3f, 1.6f, kStone);
        }
      }
      // Glazed doors under a glass canopy, and the clock turret over them.
      b.Box(at * TRS(Vec3(0, 1.6f, front + 0.04f), QuatIdentity(), Vec3(3.4f, 3.2f, 0.08f)), kStone);
      b.Box(at * TRS(Vec3(0, 1.5f, front + 0.06f), QuatIdentity(), Vec3(3.0f, 3.0f, 0.08f)), kGlass);
      b.Box(at * TRS(Vec3(0, 3.6f, front + 1.6f), QuatIdentity(), Vec3(7.0f, 0.14f, 3.2f)), Vec4(0.45f, 0.55f, 0.6f, 1.0f));
      for (float x : {-3.2f, 3.2f}) Post(b, at * TRS(Vec3(x, 0, front + 3.0f)), 3.6f, Vec4(0.2f, 0.22f, 0.25f, 1.0f), 0.16f);
      b.Box(at * TRS(Vec3(0, h + 2.0f, front - 1.6f), QuatIdentity(), Vec3(3.2f, 4.0f, 3.2f)), brick);
      b.Add(UnitCone(), at * TRS(Vec3(0, h + 5.0f, front - 1.6f), QuatIdentity(), Vec3(3.8f, 2.0f, 3.8f)), roofColour);
      b.Add(UnitWheel(), at * TRS(Vec3(0, h + 2.4f, front + 0.02f), AngleAxis(90.0f, Vectors::up), Vec3(0.1f, 1.8f, 1.8f)), kWhite);
      b.Box(at * TRS(Vec3(0, h + 2.55f, front + 0.08f), QuatIdentity(), Vec3(0.08f, 0.55f, 0.03f)), kBlack);
      b.Box(at * TRS(Vec3(0.18f, h + 2.4f, front + 0.08f), QuatIdentity(), Vec3(0.45f, 0.08f, 0.03f)), kBlack);
      EndWindows(b, at, w, d, {2.1f, 5.6f}, 1.3f, 1.8f, kStone);
      FrontNameBoard(b, at, name, h + 0.95f, front, w * 0.7f, kSignPanel, kWhite);  // over the cornice
      break;
    }
    case StationStyle::Stilts: {
      const float deck = 1.4f, h = 3.4f;
      const Vec4 timber = Mix(kWood, wallColour, 0.4f);
      for (float x = -w * 0.5f + 0.3f; x <= w * 0.5f; x += w / 4.0f - 0.15f) {
        for (float z : {-front + 0.3f, front - 0.3f, front + 1.6f}) Post(b, at * TRS(Vec3(x, 0, z)), deck, Shade(kWood, 0.6f), 0.3f);
      }
      b.Box(at * TRS(Vec3(0, deck, 0.65f), QuatIdentity(), Vec3(w + 0.4f, 0.24f, d + 1.7f)), Shade(kWood, 0.8f));
      b.Box(at * TRS(Vec3(0, deck + h * 0.5f, 0), QuatIdentity(), Vec3(w, h, d)), timber);
      b.Box(at * TRS(Vec3(0, deck + 0.55f, front + 1.55f), QuatIdentity(), Vec3(w, 0.08f, 0.08f)), Shade(kWood, 0.6f));  // rail
      GableRoof(b, at, deck + h, w, d, 3.6f, 1.8f, Vec4(0.66f, 0.55f, 0.32f, 1.0f));  // thatch
      for (int k = 0; k < bays; ++k) {
        for (float side : {-1.0f, 1.0f}) {
          FramedWindow(b, at, bayX(k, side), deck + 1.9f, front, 1.3f, 1.1f, Shade(kWood, 0.55f));
        }
      }
      b.Box(at * TRS(Vec3(0, deck + 1.2f, front + 0.05f), QuatIdentity(), Vec3(1.8f, 2.4f, 0.1f)), Shade(kWood, 0.45f));
      for (int k = 0; k < 4; ++k) {  // steps down to the ground
        b.Box(at * TRS(Vec3(0, deck * (0.2f + 0.2f * static_cast<float>(k)), front + 3.4f - 0.35f * static_cast<float>(k)),
                       QuatIdentity(), Vec3(2.0f, 0.12f, 0.4f)),
              Shade(kWood, 0.8f));
      }
      FrontNameBoard(b, at, name, deck + 1.0f, front + 1.62f, std::min(6.0f, w * 0.45f), theme.shelter, kWhite);  // on the rail
      break;
    }
  }
}

void AddShelter(MeshBuilder& b, const Mat4& at, float length, const ThemeDef& theme) {
  const Vec4 frame = theme.shelter;
  const float depth = 3.2f, h = 3.1f;
  int posts = std::max(2, static_cast<int>(length / 6.0f) + 1);
  for (int i = 0; i < posts; ++i) {
    float z = -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(posts - 1);
    Post(b, at * TRS(Vec3(-depth * 0.5f + 0.2f, 0, z)), h, frame, 0.16f);
    Post(b, at * TRS(Vec3(depth * 0.5f - 0.2f, 0, z)), h - 0.3f, frame, 0.16f);
  }
  // Roof sloping down towards the track, the back wall and benches.
  b.Box(at * TRS(Vec3(0, h + 0.05f, 0), AngleAxis(-6.0f, Vectors::forward), Vec3(depth + 0.8f, 0.16f, length + 0.6f)),
        Shade(frame, 0.8f));
  b.Box(at * TRS(Vec3(-depth * 0.5f + 0.12f, 1.5f, 0), QuatIdentity(), Vec3(0.06f, 2.4f, length)), Vec4(0.55f, 0.7f, 0.78f, 1.0f));
  for (float z = -length * 0.5f + 2.0f; z < length * 0.5f - 1.5f; z += 4.5f) {
    b.Box(at * TRS(Vec3(-depth * 0.5f + 0.55f, 0.5f, z + 1.2f), QuatIdentity(), Vec3(0.55f, 0.08f, 2.2f)), kWood);
    b.Box(at * TRS(Vec3(-depth * 0.5f + 0.55f, 0.25f, z + 1.2f), QuatIdentity(), Vec3(0.1f, 0.5f, 2.0f)), kGrey);
  }
}

void AddLampPost(MeshBuilder& b, const Mat4& at) {
  const Vec4 iron{0.2f, 0.22f, 0.25f, 1.0f};
  Post(b, at, 4.2f, iron, 0.12f);
  b.Box(at * TRS(Vec3(0.45f, 4.15f, 0), QuatIdentity(), Vec3(0.9f, 0.08f, 0.08f)), iron);
  // The lantern hangs from the arm's end: a hood over the arm's tip, the glass under it.
  b.Box(at * TRS(Vec3(0.85f, 4.13f, 0), QuatIdentity(), Vec3(0.45f, 0.1f, 0.45f)), iron);
  b.Box(at * TRS(Vec3(0.85f, 3.98f, 0), QuatIdentity(), Vec3(0.35f, 0.2f, 0.35f)), Vec4(1.0f, 0.95f, 0.75f, 1.0f));
}

void AddLimitSign(MeshBuilder& b, const Mat4& at, int limit) {
  Post(b, at, 3.2f, kGrey, 0.14f);
  Mat4 face = at * TRS(Vec3(0, 3.2f, 0), AngleAxis(90.0f, Vectors::right));
  // A large disc (as a game's board must be, to be read from the driving views at a distance).
  b.Add(UnitCylinder(), face * TRS(Vec3(0), QuatIdentity(), Vec3(1.8f, 0.06f, 1.8f)), kRed);
  b.Add(UnitCylinder(), face * TRS(Vec3(0, -0.02f, 0), QuatIdentity(), Vec3(1.42f, 0.06f, 1.42f)), kWhite);
  // The figures on the face towards the train (-Z), as large as the white disc holds.
  const std::string text = std::to_string(std::clamp(limit, 0, 999));
  const float letters = std::min(0.72f, 1.15f / LetteringWidth(text, 1.0f));
  AddLettering(b, at * TRS(Vec3(0, 3.2f, -0.07f)), text, letters, kBlack);
}

void AddWhistleBoard(MeshBuilder& b, const Mat4& at) {
  Post(b, at, 2.6f);
  b.Box(at * TRS(Vec3(0, 2.6f, 0), QuatIdentity(), Vec3(1.0f, 1.0f, 0.05f)), kWhite);
  // A "W" in four strokes, on the face towards -Z.
  const float y = 2.6f;
  for (int i = 0; i < 4; ++i) {
    float x = -0.3f + 0.2f * static_cast<float>(i);
    float tilt = (i % 2 == 0) ? 14.0f : -14.0f;
    b.Box(at * TRS(Vec3(x, y, -0.04f), AngleAxis(tilt, Vectors::forward), Vec3(0.07f, 0.62f, 0.02f)), kBlack);
  }
}

void AddCountdownBoard(MeshBuilder& b, const Mat4& at, int stripes) {
  Post(b, at, 1.2f);
  b.Box(at * TRS(Vec3(0, 2.1f, 0), QuatIdentity(), Vec3(0.7f, 1.8f, 0.05f)), kWhite);
  for (int i = 0; i < stripes; ++i) {
    float y = 2.6f - 0.5f * static_cast<float>(i);
    b.Box(at * TRS(Vec3(0, y, -0.04f), AngleAxis(-30.0f, Vectors::forward), Vec3(0.75f, 0.14f, 0.02f)),
          Vec4(0.1f, 0.2f, 0.55f, 1.0f));
  }
}

void AddCrossbuck(MeshBuilder& b, const Mat4& at) {
  Post(b, at, 3.2f, kWhite);
  for (float a : {35.0f, -35.0f}) {
    b.Box(at * TRS(Vec3(0, 3.0f, -0.06f), AngleAxis(a, Vectors::forward), Vec3(1.6f, 0.24f, 0.04f)), kWhite);
    b.Box(at * TRS(Vec3(0, 3.0f, -0.09f), AngleAxis(a, Vectors::forward), Vec3(1.5f, 0.12f, 0.02f)), kRed);
  }
  b.Box(at * TRS(Vec3(0, 2.2f, -0.05f), QuatIdentity(), Vec3(0.5f, 0.26f, 0.08f)), kBlack);
  for (float x : {-0.13f, 0.13f}) {
    b.Add(UnitWheel(), at * TRS(Vec3(x, 2.2f, -0.1f), AngleAxis(90.0f, Vectors::up), Vec3(0.06f, 0.2f, 0.2f)), kRed);
  }
}

void AddGatePost(MeshBuilder& b, const Mat4& at) {
  Post(b, at, 1.4f, kWhite, 0.3f);
  b.Box(at * TRS(Vec3(0, 1.1f, 0), QuatIdentity(), Vec3(0.5f, 0.6f, 0.5f)), kGrey);
  b.Box(at * TRS(Vec3(0, 1.5f, -0.4f), QuatIdentity(), Vec3(0.2f, 0.2f, 0.9f)), kBlack);
}

MeshPtr GateArmMesh(float length) {
  MeshBuilder b;
  const int bands = std::max(3, static_cast<int>(length / 0.9f));
  for (int i = 0; i < bands; ++i) {
    float z0 = length * static_cast<float>(i) / static_cast<float>(bands);
    float z1 = length * static_cast<float>(i + 1) / static_cast<float>(bands);
    b.Box(Vec3(0, 0, (z0 + z1) * 0.5f), Vec3(0.14f, 0.14f, z1 - z0), i % 2 == 0 ? kRed : kWhite);
  }
  b.Box(Vec3(0, 0, -0.5f), Vec3(0.22f, 0.22f, 1.0f), kGrey);  // counterweight
  return b.Build("GateArm");
}

void AddStopBoard(MeshBuilder& b, const Mat4& at) {
  Post(b, at, 1.6f);
  b.Box(at * TRS(Vec3(0, 2.0f, 0), QuatIdentity(), Vec3(0.9f, 0.9f, 0.05f)), Vec4(1.0f, 0.82f, 0.1f, 1.0f));
  b.Box(at * TRS(Vec3(0, 2.0f, -0.04f), QuatIdentity(), Vec3(0.5f, 0.5f, 0.02f)), kBlack);
}

void AddBufferStop(MeshBuilder& b, const Mat4& at) {
  const Vec4 steel{0.3f, 0.3f, 0.32f, 1.0f};
  // The rails' ends bent up into a frame: an upright over each rail, braced by a raker running back
  // down to the rail, all on a few sleepers of its own.
  for (float x : {-0.72f, 0.72f}) {
    b.Box(at * TRS(Vec3(x, 0.62f, 0.32f), QuatIdentity(), Vec3(0.14f, 1.04f, 0.16f)), steel);
    b.Box(at * TRS(Vec3(x, 0.55f, 1.05f), AngleAxis(35.0f, Vectors::right), Vec3(0.12f, 0.14f, 1.8f)), steel);
  }
  for (float z : {0.2f, 0.9f, 1.6f}) b.Box(at * TRS(Vec3(0, -0.02f, z), QuatIdentity(), Vec3(2.6f, 0.16f, 0.26f)), kWood);
  // The beam, red with white bands, its buffers towards the train, and a red lamp on top.
  b.Box(at * TRS(Vec3(0, 1.0f, 0.25f), QuatIdentity(), Vec3(2.8f, 0.5f, 0.36f)), kRed);
  for (float x : {-0.95f, 0.0f, 0.95f}) {
    b.Box(at * TRS(Vec3(x, 1.0f, 0.06f), QuatIdentity(), Vec3(0.3f, 0.52f, 0.04f)), kWhite);
  }
  for (float x : {-0.85f, 0.85f}) {
    b.Add(UnitCylinder(), at * TRS(Vec3(x, 1.0f, -0.12f), AngleAxis(90.0f, Vectors::right), Vec3(0.26f, 0.36f, 0.26f)), steel);
    b.Add(UnitCylinder(), at * TRS(Vec3(x, 1.0f, -0.33f), AngleAxis(90.0f, Vectors::right), Vec3(0.5f, 0.06f, 0.5f)), kGrey);
  }
  b.Box(at * TRS(Vec3(0, 1.32f, 0.25f), QuatIdentity(), Vec3(0.12f, 0.14f, 0.12f)), kBlack);
  b.Box(at * TRS(Vec3(0, 1.5f, 0.2f), QuatIdentity(), Vec3(0.26f, 0.24f, 0.16f)), kBlack);
  b.Box(at * TRS(Vec3(0, 1.5f, 0.11f), QuatIdentity(), Vec3(0.16f, 0.16f, 0.02f)), Vec4(1.0f, 0.15f, 0.1f, 1.0f));
}

// ---- Placement ----------------------------------------------------------------------------------------

namespace {

// What the trees, houses and props along a route are placed from, kept so that any stretch of them can
// be built after the level was.
struct SceneryPlan {
  explicit SceneryPlan(const LevelRoute& line) : route(line) {}

  LevelRoute route;
  ThemeDef theme;
  std::vector<KeepClear> keepClear;
  std::vector<KeepClearSpot> spots;
  std::uint32_t seed = 0;  // of the noise that gathers the trees into woods
  // The route distances the scenery spans: beyond a closed end, not beyond an open one.
  float from = 0.0f;
  float to = 0.0f;
};

// One chunk of it: the scenery beside kChunk units of route from `from`, merged into a few meshes.
struct SceneryChunk {
  float from = 0.0f;
  int index = 0;  // its objects' names end in it ("Trees_3")
  std::shared_ptr<const SceneryRng> rng;  // the placement's random numbers as they stand at its start
  Bounds bounds;        // round everything it holds, in the space of the scenery's parent
  size_t vertices = 0;  // in its meshes, stand-ins included
  // What each mesh of it holds, so that its meshes are built without growing on the way.
  struct Size {
    size_t vertices = 0;
    size_t indices = 0;
  };
  std::vector<Size> sizes;
};

// What placing a chunk adds up to when it is only measured: the box round it, and what each of its
// builders holds.
struct ChunkMeasure {
  Vec3 lo{std::numeric_limits<float>::max()};
  Vec3 hi{std::numeric_limits<float>::lowest()};
  size_t vertices = 0;
  std::vector<SceneryChunk::Size> sizes;

  // Notes what `b` holds, and when it waits for later (`waits`), its box and vertices.
  void Take(const MeshBuilder& b, bool waits) {
    sizes.push_back({b.vertexCount(), b.indexCount()});
    if (!waits || b.empty()) return;
    const Bounds box = b.measuredBounds();
    lo = glm::min(lo, box.min());
    hi = glm::max(hi, box.max());
    vertices += b.vertexCount();
  }
};

// How a chunk is placed: all of it built now; only what must be there at once (the houses, windows and
// landmarks, which the ground's baked shade reads) built, the rest measured; or that rest built.
enum class ChunkPass { Now, Plan, Finish };

// The meshes of a chunk's trees, woods and poles (what waits for later), as placing it fills them.
struct WaitingMeshes {
  MeshBuilder trees, treesFar, woods, woodsFar, props;
};

// The objects showing a chunk's trees, woods and poles, under `parent`, their names ending in `suffix`.
void MakeWaitingObjects(WaitingMeshes& w, const std::string& suffix, Transform* parent) {
  if (!w.trees.empty()) {
    MakeSceneryObject("Trees_" + suffix, parent, w.trees.Build("Trees"), w.treesFar.Build("TreesFar"), kStandInDistance,
                      SceneryLayer::kTrees, true);
  }
  // The woods stand far off the line: their shadows never reach where shadows are seen.
  if (!w.woods.empty()) {
    MakeSceneryObject("Woods_" + suffix, parent, w.woods.Build("Woods"), w.woodsFar.Build("WoodsFar"), kStandInDistance,
                      0, false);
  }
}
void MakePoles(WaitingMeshes& w, const std::string& suffix, Transform* parent) {
  if (!w.props.empty()) MakeMeshObject("Poles_" + suffix, parent, w.props.Build("Poles"), nullptr, SceneryLayer::kProps);
}

// Places the scenery of the chunk from `c0` (kChunk units of route) under `parent`, drawing from `rng`,
// its objects' names ending in `index`; what the pass leaves for later is measured (with room made
// first for `sizes` when it is built), and with `casters` the chunk's shade casters are listed there.
// Given `keep` in the Finish pass, the trees, woods and poles go into its builders (deferred ones
// there note their parts) and no object is made: the caller makes them (MakeWaitingObjects,
// MakePoles).
ChunkMeasure PlaceChunk(const SceneryPlan& plan, float c0, int index, SceneryRng& rng, Transform* parent, ChunkPass pass,
                        const std::vector<SceneryChunk::Size>& sizes = {}, std::vector<SceneryCaster>* casters = nullptr,
                        WaitingMeshes* keep = nullptr) {
  const LevelRoute& route = plan.route;
  const ThemeDef& theme = plan.theme;
  const std::vector<KeepClear>& keepClear = plan.keepClear;
  const std::vector<KeepClearSpot>& spots = plan.spots;
  const std::uint32_t seed = plan.seed;
  const float treeStep = theme.treesPerKm > 0.0f ? 1000.0f / theme.treesPerKm : 1e9f;
  const float housesStep = theme.housesPerKm > 0.0f ? 1000.0f / theme.housesPerKm : 1e9f;
  // The trees, woods and poles wait in a plan; the stand-ins' groups are sampled for the baked shade.
  const bool later = pass == ChunkPass::Plan, first = pass == ChunkPass::Finish;
  auto waiting = [&](bool sampled = false) { return later ? MeshBuilder::Measuring(sampled) : MeshBuilder(); };
  // Finishing, the houses, windows and landmarks are there already: only their draws are gone through.
  auto atOnce = [&] { return first ? MeshBuilder::Discarding() : MeshBuilder(); };
  WaitingMeshes own;
  WaitingMeshes& w = keep && first ? *keep : own;
  if (&w == &own) own = {waiting(), waiting(true), waiting(), waiting(true), waiting()};
  MeshBuilder &trees = w.trees, &treesFar = w.treesFar;
  MeshBuilder &woods = w.woods, &woodsFar = w.woodsFar;
  MeshBuilder houses = atOnce(), windows = atOnce();
  MeshBuilder& props = w.props;
  MeshBuilder landmarks = atOnce();  // cranes and lighthouses, seen from afar
  MeshBuilder* const all[] = {&trees, &treesFar, &woods, &woodsFar, &houses, &windows, &props, &landmarks};
  if (sizes.size() == std::size(all)) {
    for (size_t k = 0; k < sizes.size(); ++k) {
      SceneryChunk::Size room = sizes[k];
      // By day the windows join the houses' mesh.
      if (all[k] == &houses && !theme.Dark()) {
        room.vertices += sizes[5].vertices;
        room.indices += sizes[5].indices;
      }
      all[k]->Reserve(room.vertices, room.indices);
    }
  }
  for (float d = c0; d < c0 + kChunk; d += treeStep * 0.5f) {
    for (float side : {-1.0f, 1.0f}) {
      float lateral = side * (kTreeNearest + std::pow(Uniform(rng, 0.0f, 1.0f), 1.6f) * 150.0f);
      float dd = d + Uniform(rng, -treeStep * 0.25f, treeStep * 0.25f);
      float density = Noise(dd / 90.0f, lateral / 70.0f, seed + 11u);
      if (Uniform(rng, 0.0f, 1.0f) > density * 1.5f - 0.1f) continue;
      float dc = std::clamp(dd, 0.0f, route.length());
      if (!IsClear(keepClear, dc, lateral, 4.0f) || InWater(theme, lateral, kTreeReach)) continue;
      const RailPose pose = route.PoseAt(dc);
      Vec3 p = GroundPoint(route, pose, lateral) + glm::normalize(Vec3(pose.forward.x, 0.0f, pose.forward.z)) * (dd - dc);
      if (!ClearOfSpots(spots, p, kTreeReach)) continue;
      Mat4 at = TRS(p, AngleAxis(Uniform(rng, 0.0f, 360.0f), Vectors::up), Vec3(Uniform(rng, 0.8f, 1.25f)));
      const std::string& kind = PickFrom(rng, theme.treeKinds);
      const bool wood = std::fabs(lateral) > kWoodsLateral;
      AddTree(wood ? woods : trees, kind, at, theme, rng, wood ? &woodsFar : &treesFar, wood);
    }
  }
  for (float d = c0 + Uniform(rng, 0.0f, housesStep); d < c0 + kChunk; d += housesStep) {
    const std::string& kind = PickFrom(rng, theme.buildingKinds);
    const float reach = BuildingReach(kind);
    float side = Uniform(rng, 0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
    float lateral = side * Uniform(rng, 20.0f + reach, 110.0f + reach);
    float dc = std::clamp(d, 0.0f, route.length());
    if (!IsClear(keepClear, dc, lateral, reach + 4.0f) || InWater(theme, lateral, reach)) continue;
    Vec3 p = GroundPoint(route, dc, lateral);
    if (!ClearOfSpots(spots, p, reach)) continue;
    // Buildings face the line, give or take.
    Quat face = route.UprightAt(dc) * AngleAxis(side > 0.0f ? -90.0f : 90.0f, Vectors::up) *
                AngleAxis(Uniform(rng, -20.0f, 20.0f), Vectors::up);
    AddBuilding(houses, windows, kind, TRS(p, face), theme, rng);
    if (kind != "house" && kind != "hut") continue;
    // A tree or two in the garden.
    for (int k = 0; k < 2; ++k) {
      Vec3 q = p + face * Vec3(Uniform(rng, -9.0f, 9.0f), 0.0f, Uniform(rng, -12.0f, -7.0f));
      if (ClearOfSpots(spots, q, kTreeReach)) AddTree(trees, PickFrom(rng, theme.treeKinds), TRS(q), theme, rng, &treesFar);
    }
  }
  // The theme's props between the buildings: rocks anywhere, containers and cranes along the quay and
  // lighthouses at the shore of a theme with open water.
  const float propsStep = theme.propsPerKm > 0.0f && !theme.propKinds.empty() ? 1000.0f / theme.propsPerKm : 1e9f;
  for (float d = c0 + Uniform(rng, 0.0f, propsStep); d < c0 + kChunk; d += propsStep) {
    const std::string& kind = PickFrom(rng, theme.propKinds);
    const float reach = PropReach(kind);
    const bool byTheWater = kind == "containers" || kind == "crane" || kind == "lighthouse";
    if (byTheWater && !theme.water) continue;
    float lateral = 0.0f;
    if (kind == "lighthouse") {
      lateral = static_cast<float>(theme.waterSide) * (theme.waterFrom - 17.0f - reach);
    } else if (byTheWater) {
      lateral = static_cast<float>(theme.waterSide) * (theme.waterFrom - 17.0f - reach - Uniform(rng, 0.0f, 30.0f));
    } else {
      lateral = (Uniform(rng, 0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f) * Uniform(rng, 14.0f + reach, 150.0f);
    }
    const float dc = std::clamp(d, 0.0f, route.length());
    if (!IsClear(keepClear, dc, lateral, reach + 2.0f) || InWater(theme, lateral, reach)) continue;
    const Vec3 p = GroundPoint(route, dc, lateral);
    if (!ClearOfSpots(spots, p, reach)) continue;
    // Cranes reach out over the water; the rest turn as they will.
    const Quat face = kind == "crane" ? route.UprightAt(dc) * AngleAxis(lateral > 0.0f ? 90.0f : -90.0f, Vectors::up)
                                      : AngleAxis(Uniform(rng, 0.0f, 360.0f), Vectors::up);
    const bool landmark = kind == "crane" || kind == "lighthouse";
    AddProp(landmark ? landmarks : houses, windows, kind, TRS(p, face), theme, rng);
  }
  // Telegraph poles along the left of the line.
  for (float d = std::ceil(c0 / 50.0f) * 50.0f; d < c0 + kChunk; d += 50.0f) {
    if (d < 0.0f || d > route.length() || !IsClear(keepClear, d, -5.0f, 2.0f)) continue;
    if (!ClearOfSpots(spots, GroundPoint(route, d, -5.2f), 1.0f)) continue;
    Mat4 at = TRS(GroundPoint(route, d, -5.2f), route.UprightAt(d));
    props.Add(UnitCylinder(), at * TRS(Vec3(0, 4.0f, 0), QuatIdentity(), Vec3(0.22f, 8.0f, 0.22f)), Shade(theme.trunk, 0.8f));
    props.Box(at * TRS(Vec3(0, 7.4f, 0), QuatIdentity(), Vec3(1.8f, 0.12f, 0.12f)), Shade(theme.trunk, 0.8f));
  }
  ChunkMeasure m;
  for (const MeshBuilder* b : all) m.Take(*b, b == &trees || b == &treesFar || b == &woods || b == &woodsFar || b == &props);
  if (later && casters) {
    if (!trees.empty()) casters->push_back({nullptr, trees.measuredBounds(), treesFar.Sampled()});
    if (!woods.empty()) casters->push_back({nullptr, woods.measuredBounds(), woodsFar.Sampled()});
  }
  const std::string suffix = std::to_string(index);
  const bool makeWaiting = !later && &w == &own;
  if (makeWaiting) MakeWaitingObjects(w, suffix, parent);
  // Windows: lit after dark, glass by day with the walls they are in.
  if (first) {
    // Built with the plan.
  } else if (!windows.empty() && theme.Dark()) {
    MeshBuilder lit;
    lit.Reserve(windows.vertexCount(), windows.indexCount());
    lit.Add(*windows.Build("Windows"), Mat4(1.0f), kWindowLit);
    GameObject* go = MakeMeshObject("Windows_" + suffix, parent, lit.Build("LitWindows"), GlowingVertexColourMaterial(), SceneryLayer::kHouses);
    if (auto* r = go->GetComponent<Renderer>()) r->castShadows = false;
  } else if (!windows.empty()) {
    houses.Add(*windows.Build("Windows"), Mat4(1.0f), kWindowGlass);
  }
  for (auto [b, name] : {std::pair{&houses, "Houses"}, std::pair{&landmarks, "Landmarks"}}) {
    if (first || b->empty()) continue;
    GameObject* go = MakeMeshObject(name + ("_" + suffix), parent, b->Build(name), nullptr, b == &houses ? SceneryLayer::kHouses : 0);
    if (later && casters) casters->push_back({go->GetComponent<MeshRenderer>(), {}, {}});
  }
  if (makeWaiting) MakePoles(w, suffix, parent);
  return m;
}

// Places every chunk of `plan` in turn, drawing from `rng` as building them would, and notes where
// each one's draws begin and what it holds; chunks that hold nothing are left out.
std::vector<SceneryChunk> PlanChunks(const SceneryPlan& plan, SceneryRng& rng, Transform* parent,
                                     std::vector<SceneryCaster>* casters) {
  std::vector<SceneryChunk> chunks;
  int index = 0;
  for (float c0 = plan.from; c0 < plan.to; c0 += kChunk, ++index) {
    SceneryChunk chunk;
    chunk.from = c0;
    chunk.index = index;
    chunk.rng = std::make_shared<const SceneryRng>(rng);
    const ChunkMeasure m = PlaceChunk(plan, c0, index, rng, parent, ChunkPass::Plan, {}, casters);
    if (m.vertices == 0) continue;
    chunk.bounds = Bounds::FromMinMax(m.lo, m.hi);
    chunk.vertices = m.vertices;
    chunk.sizes = std::move(m.sizes);
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

// Builds `chunk` of `plan` under `parent` a share at a time: the same objects building everything at
// once makes for it. The first step places it (its parts noted, not yet added), the next ones add the
// parts to its meshes while the budget lasts, and the last makes its objects.
class ChunkBuild {
 public:
  ChunkBuild(std::shared_ptr<const SceneryPlan> plan, SceneryChunk chunk) : plan_(std::move(plan)), chunk_(std::move(chunk)) {}

  // Goes on with the chunk while `budget` (vertices) lasts, taking off it what it did; true once the
  // chunk's objects are made.
  bool Step(Transform* parent, size_t& budget) {
    if (!meshes_) {
      // Built whole, the parts go straight into the meshes.
      const bool whole = budget == std::numeric_limits<size_t>::max();
      auto builder = [whole] { return whole ? MeshBuilder() : MeshBuilder::Deferred(); };
      meshes_ = std::make_unique<WaitingMeshes>(WaitingMeshes{builder(), builder(), builder(), builder(), builder()});
      SceneryRng rng = *chunk_.rng;
      PlaceChunk(*plan_, chunk_.from, chunk_.index, rng, parent, ChunkPass::Finish, chunk_.sizes, nullptr, meshes_.get());
      budget -= std::min(budget, chunk_.vertices / SceneryStreamer::kPlacingShare);
    }
    WaitingMeshes& w = *meshes_;
    for (MeshBuilder* b : {&w.trees, &w.treesFar, &w.woods, &w.woodsFar, &w.props}) {
      if (!b->Flush(budget)) return false;
    }
    const std::string suffix = std::to_string(chunk_.index);
    MakeWaitingObjects(w, suffix, parent);
    MakePoles(w, suffix, parent);
    meshes_.reset();
    return true;
  }

 private:
  std::shared_ptr<const SceneryPlan> plan_;
  SceneryChunk chunk_;
  std::unique_ptr<WaitingMeshes> meshes_;  // once placed, till its objects are made
};

}  // namespace

void BuildScenery(const LevelRoute& route, const LevelDef& level, const ThemeDef& theme,
                  const std::vector<KeepClear>& keepClear, const std::vector<KeepClearSpot>& spots,
                  Transform* parent, SceneryStreamer* later, std::vector<SceneryCaster>* casters) {
  SceneryRng rng(static_cast<std::uint32_t>(level.level * 7919 + level.seed));
  const auto seed = static_cast<std::uint32_t>(level.seed * 31 + level.level);

  Ground ground = GroundMesh(route, level, theme, seed);
  GameObject* groundGo = MakeMeshObject("Ground", parent, ground.mesh, ground.material);
  groundGo->transform()->SetLocalPosition(ground.centre - Vec3(0.0f, 0.03f, 0.0f));
  if (auto* r = groundGo->GetComponent<Renderer>()) r->castShadows = false;

  // The hills stand far off the line: their shadows never reach where shadows are seen.
  MeshBuilder hills;
  Hills(hills, route, level, theme, rng);
  MakeSceneryObject("Hills", parent, hills.Build("Hills"), nullptr, 0.0f, 0, false);

  auto plan = std::make_shared<SceneryPlan>(route);
  plan->theme = theme;
  plan->keepClear = keepClear;
  plan->spots = spots;
  plan->seed = seed;
  // Trees and houses stand on this section's own ground: not beyond an open end.
  plan->from = level.openStart ? 0.0f : -200.0f;
  plan->to = level.openEnd ? route.length() : route.length() + 200.0f;
  if (!later) {
    int index = 0;
    for (float c0 = plan->from; c0 < plan->to; c0 += kChunk, ++index) PlaceChunk(*plan, c0, index, rng, parent, ChunkPass::Now);
    return;
  }
  for (SceneryChunk& chunk : PlanChunks(*plan, rng, parent, casters)) {
    const Bounds bounds = chunk.bounds;
    const size_t vertices = chunk.vertices;
    auto build = std::make_shared<ChunkBuild>(plan, std::move(chunk));
    later->AddInSteps(bounds, vertices, [build](Transform* under, size_t& budget) { return build->Step(under, budget); });
  }
}

}  // namespace rx
