/*
 * Adds movement to a world whose objects already exist, and puts a cloud dome around it. The world
 * pass picks direct children of `world` by name prefix, cuts the water triangles out of their
 * meshes and gives them one shared material, whose texture offset a single component scrolls. The
 * cloud pass takes its radius from the current render settings, so the scene's fog has to be set
 * before it runs. Both textures are computed from hashed noise with fixed seeds, so they look the
 * same in each run.
 */
#include "scenes/LevelEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/AnimatedUVs.h"
#include "effects/UVMapping.h"
#include "effects/camfollow.h"
#include "effects/glowingA.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "scenes/LevelTheme.h"

namespace rx {

namespace {

constexpr float kTau = 6.28318530718f;

// ---- Tiling noise for the textures ----

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products are fine
  // here; the same x, y and seed give the same value.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Smooth value noise on a lattice of `period` cells a side, wrapping, so the texture tiles; u, v in 0 … 1.
float PeriodicNoise(float u, float v, int period, std::uint32_t seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // Indices wrap in both directions, which makes the tile seamless. With period 4 and u = 0.9, x
  // is 3.6: the cell starts at column 3 and its right neighbour, 4, wraps to column 0, the one
  // that u = 0 starts from.
  auto at = [&](int i, int j) {
    const int wi = ((i % period) + period) % period, wj = ((j % period) + period) % period;
    return static_cast<float>(Hash(wi, wj, seed) & 0xFFFFu) / 65535.0f;
  };
  // The smoothstep weights have zero slope at 0 and 1, so neighbouring cells meet without a
  // visible crease.
  const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
  const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

float Fbm(float u, float v, int basePeriod, int octaves, std::uint32_t seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += PeriodicNoise(u, v, basePeriod << o, seed + static_cast<std::uint32_t>(o)) * weight;
    total += weight;
    weight *= 0.5f;
  }
  return sum / total;
}

// Adding 0.5 before the cast rounds to the nearest step: 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::shared_ptr<Texture> MakeTexture(const std::string& name, int w, int h) {
  auto t = std::make_shared<Texture>();
  t->name = name;
  t->width = w;
  t->height = h;
  t->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
  // The water and cloud coordinates run past 1 and are scrolled, so the texture has to repeat.
  t->repeat = true;
  return t;
}

// ---- Water ----

constexpr float kWaterTile = 18.0f;  // world units a ripple tile spans

// All four channels must lie within 0.01, alpha included; a shore colour that close to the water's
// would be taken for water.
bool SameColour(const Vec4& a, const Vec4& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec4(0.01f))); }

// Moves the water-coloured triangles of `piece` to a child of their own with the scrolling material;
// the shore strip stays in the piece.
void SplitWaterSurface(GameObject* piece, const Vec4& waterColour, const MaterialPtr& surface) {
  MeshRenderer* renderer = piece->GetComponent<MeshRenderer>();
  if (!renderer || !renderer->mesh) return;
  // The mesh is edited in place: whatever else shares it loses its water triangles too.
  Mesh& mesh = *renderer->mesh;
  const Mat4 toWorld = piece->transform()->localToWorldMatrix();
  auto water = std::make_shared<Mesh>();
  water->name = "WaterSurface";
  std::vector<std::uint32_t> kept;
  // Maps an old vertex index to its index in the water mesh, -1 while not copied, so triangles
  // that shared a vertex still share it afterwards.
  std::vector<std::int64_t> moved(mesh.vertices.size(), -1);
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t tri[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
    bool isWater = true;
    // All three corners must have the water's colour; a triangle that blends from water into shore
    // stays in the piece.
    for (std::uint32_t v : tri) isWater = isWater && SameColour(mesh.vertices[v].color, waterColour);
    if (!isWater) {
      kept.insert(kept.end(), tri, tri + 3);
      continue;
    }
    for (std::uint32_t v : tri) {
      if (moved[v] < 0) {
        Vertex copy = mesh.vertices[v];
        // Texture coordinates come from the world position, so the ripples keep one size and line
        // up between pieces however these are turned. Two points 36 units apart lie two tiles
        // apart.
        const Vec3 world = Vec3(toWorld * Vec4(copy.position, 1.0f));
        copy.uv = Vec2(world.x, world.z) / kWaterTile;
        moved[v] = static_cast<std::int64_t>(water->vertices.size());
        water->vertices.push_back(copy);
      }
      water->indices.push_back(static_cast<std::uint32_t>(moved[v]));
    }
  }
  // Nothing of that colour: leave before the piece's mesh is touched.
  if (water->indices.empty()) return;
  // Groups would point into the old index list; the pieces are plain sweeps without any.
  mesh.groups.clear();
  // Just the index list shrinks. The vertices that were copied stay in the piece's vertex list, so
  // the indices that were kept remain valid.
  mesh.indices = std::move(kept);
  mesh.RecalculateBounds();
  ++mesh.version;
  water->RecalculateBounds();
  GameObject* go = GameObject::Create("WaterSurface", piece->transform());
  auto* r = go->AddComponent<MeshRenderer>(water, surface);
  r->castShadows = false;
}

// ---- Clouds ----

constexpr int kDomeSegments = 48;
constexpr int kDomeRings = 12;
// Must be a whole number: the dome's first and last columns stand at the same place with u = 0 and
// u = 3, and show the same texel there.
constexpr float kCloudRepeats = 3.0f;  // the texture's width around the horizon

// A dome of radius `r` seen from inside: vertex alpha fades the clouds out towards the horizon (so
// nothing far off is overdrawn) and towards the top (where the texture would pinch).
std::shared_ptr<Mesh> CloudDome(float r, const Vec4& tint) {
  auto m = std::make_shared<Mesh>();
  m->name = "CloudDome";
  constexpr float kLowest = 3.0f, kTop = 88.0f;  // elevation, degrees
  for (int j = 0; j <= kDomeRings; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(kDomeRings);
    const float elevation = (kLowest + (kTop - kLowest) * t) * kDeg2Rad;
    const float deg = elevation * kRad2Deg;
    // Full strength lies between 15 and 58 degrees: the lower fade ends at 3 + 12, the upper one
    // starts at 88 - 30.
    const float fadeIn = std::clamp((deg - kLowest) / 12.0f, 0.0f, 1.0f);
    const float fadeOut = std::clamp((kTop - deg) / 30.0f, 0.0f, 1.0f);
    for (int i = 0; i <= kDomeSegments; ++i) {
      // One column more than there are segments, because the closing column needs its own u. A row
      // therefore has 49 vertices, which is the stride the index loop below uses.
      const float s = static_cast<float>(i) / static_cast<float>(kDomeSegments);
      const float azimuth = s * kTau;
      Vertex v;
      v.position = Vec3(std::cos(elevation) * std::sin(azimuth), std::sin(elevation), std::cos(elevation) * std::cos(azimuth)) * r;
      v.normal = -glm::normalize(v.position);
      v.uv = Vec2(s * kCloudRepeats, t);
      v.color = Vec4(Vec3(tint), tint.a * fadeIn * fadeOut);
      m->vertices.push_back(v);
    }
  }
  const std::uint32_t row = kDomeSegments + 1;
  for (std::uint32_t j = 0; j < kDomeRings; ++j) {
    for (std::uint32_t i = 0; i < kDomeSegments; ++i) {
      const std::uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
      m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
    }
  }
  m->RecalculateBounds();
  return m;
}

}  // namespace

std::shared_ptr<Texture> WaterRippleTexture() {
  static std::shared_ptr<Texture> texture = [] {
    constexpr int kSize = 128;
    auto t = MakeTexture("WaterRipples", kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
        // Crossing swells (whole numbers of waves per tile, so the tile wraps) broken up by noise.
        const float swell = std::sin(kTau * (3.0f * u + v)) * 0.5f + std::sin(kTau * (2.0f * v - u) + 1.3f) * 0.5f;
        const float n = Fbm(u, v, 4, 3, 11u);
        // Cubing keeps the highest crests bright and pushes the middling ones towards 0, so the
        // highlights stay narrow.
        const float crest = std::pow(std::clamp((swell * 0.5f + 0.5f) * 0.7f + n * 0.5f - 0.2f, 0.0f, 1.0f), 3.0f);
        // May exceed 1 (up to 1.36 when noise and crest are both 1); Byte clamps it to white.
        const float shade = 0.8f + n * 0.16f + crest * 0.4f;
        std::uint8_t* p = &t->rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4u];
        p[0] = Byte(shade);
        p[1] = Byte(shade);
        p[2] = Byte(shade + 0.03f);
        p[3] = 255;
      }
    }
    return t;
  }();
  return texture;
}

std::shared_ptr<Texture> CloudTexture() {
  static std::shared_ptr<Texture> texture = [] {
    constexpr int kW = 256, kH = 128;
    auto t = MakeTexture("Clouds", kW, kH);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const float u = static_cast<float>(x) / kW, v = static_cast<float>(y) / kH;
        const float n = Fbm(u, v, 4, 5, 29u);
        // Noise up to 0.48 is clear sky and from 0.70 on full cloud. At 0.59 the density is 0.5,
        // which the smoothstep below keeps at 0.5, an alpha of 128.
        const float density = std::clamp((n - 0.48f) / 0.22f, 0.0f, 1.0f);
        const float shade = 0.82f + 0.18f * density;
        std::uint8_t* p = &t->rgba[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4u];
        p[0] = Byte(shade);
        p[1] = Byte(shade);
        p[2] = Byte(shade + 0.02f);
        p[3] = Byte(density * density * (3.0f - 2.0f * density));
      }
    }
    return t;
  }();
  return texture;
}

void PlaceWorldEffects(Transform* world, const ThemeDef& theme) {
  if (!world) return;
  // The pieces are gathered first because "WaterFlow" is added to the world's children further
  // down, which must not happen while that list is being walked.
  std::vector<GameObject*> water, rivers, stops;
  for (Transform* child : world->children()) {
    const std::string& name = child->gameObject()->name;
    if (name.rfind("Water_", 0) == 0) water.push_back(child->gameObject());
    if (name.rfind("River_", 0) == 0) rivers.push_back(child->gameObject());
    if (name.rfind("StationStopPoint_", 0) == 0) stops.push_back(child->gameObject());
  }

  if (!water.empty() || !rivers.empty()) {
    auto surface = MakeMaterial(Vec4(1.0f), "WaterSurface");
    surface->mainTexture = WaterRippleTexture();
    surface->smoothness = 0.7f;
    for (GameObject* piece : water) SplitWaterSurface(piece, theme.waterColor, surface);
    for (GameObject* piece : rivers) SplitWaterSurface(piece, kRiverColour, surface);
    // One flow for all the pieces: they share the material, so one offset moves them all.
    auto* flow = GameObject::Create("WaterFlow", world)->AddComponent<UVMapping>();
    // The component gets the very material the surfaces were given, not a copy; with one of its
    // own it would scroll nothing that is seen.
    flow->_Material = surface;
    flow->mb_IsXMovement = true;
    flow->mb_IsYMovement = true;
    flow->mf_XSpeed = 0.035f;
    flow->mf_YSpeed = 0.02f;
  }

  // The zone glows and dims in turn until the station is served (the level hides it then).
  for (GameObject* stop : stops) {
    auto* renderer = stop->GetComponent<MeshRenderer>();
    // The first glow colour is read from the marker's material, so a marker without one is left as
    // it is.
    if (!renderer || !renderer->material) continue;
    auto* glow = stop->AddComponent<glowingA>();
    glow->f_Targettimer = 0.5f;
    glow->_color1 = renderer->material->color;
    glow->_color2 = Vec4(1.0f, 1.0f, 0.62f, 0.95f);
  }
}

GameObject* PlaceSkyClouds(const ThemeDef& theme) {
  // Half way into the scene's fog: what stands nearer is drawn over the clouds, what stands further
  // is mostly fog already.
  const RenderSettings& look = RenderSettings::Current();
  const float start = look.fog ? look.fogStartDistance : theme.fogStart;
  const float end = look.fog ? look.fogEndDistance : theme.fogEnd;
  // Fog from 100 to 500 puts the dome at a radius of 300.
  const float radius = start + (end - start) * 0.5f;
  const Vec4 tint = theme.Dark() ? Vec4(0.55f, 0.6f, 0.75f, 0.55f) : Vec4(1.0f, 1.0f, 1.0f, 0.9f);
  auto material = MakeMaterial(Vec4(1.0f, 1.0f, 1.0f, 0.99f), "Clouds");
  material->mainTexture = CloudTexture();
  material->unlit = true;
  material->doubleSided = true;
  GameObject* go = GameObject::Create("Clouds");
  auto* r = go->AddComponent<MeshRenderer>(CloudDome(radius, tint), material);
  r->castShadows = false;
  r->receiveShadows = false;
  go->AddComponent<camfollow>();
  auto* drift = go->AddComponent<AnimatedUVs>();
  // Drifts along u alone, the direction in which the texture closes around the horizon; moving v
  // would slide the clouds up the dome.
  drift->uvAnimationDirection = Vec2(1.0f, 0.0f);
  drift->uvSpeed = 0.003f;
  return go;
}

}  // namespace rx
