#include "scenes/LevelLightMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/LightMapScript.h"
#include "effects/Tiling.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace rx {

namespace {

// What casts baked shade, by the builders' object names. Not the bridges: their fixed camera watches
// them from near by, where the sun's shadow draws them, and a deck high over the river shades little
// of the ground beside it.
constexpr const char* kCasters[] = {"Trees_", "Woods_", "Houses_", "Landmarks_", "Platform_", "Tunnel_"};

constexpr float kReach = 10.0f;       // faces this high above the ground and more cast no shade
constexpr float kOverhang = 1.5f;     // faces lower than this lie on the ground rather than over it
constexpr float kMinTexel = 2.0f;     // world units a texel spans at least …
constexpr int kMaxTexels = 512;       // … and more where the map would be wider than this
constexpr float kMargin = 8.0f;       // the map reaches this far beyond the last caster
constexpr float kDarkest = 0.58f;     // the light left under full cover

bool IsCaster(const std::string& name) {
  for (const char* prefix : kCasters) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// The scenery's own casters (its chunks' meshes).
bool IsSceneryCaster(const std::string& name) {
  for (const char* prefix : {"Trees_", "Woods_", "Houses_", "Landmarks_"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

struct Caster {
  const Mesh* mesh;  // null: one to come, its props in `props`
  Mat4 model;
  const std::vector<MeshBuilder::SampledGroup>* props = nullptr;
};

}  // namespace

GroundLightMap BakeGroundLightMap(Transform* world, float groundY, const std::vector<SceneryCaster>* scenery) {
  GroundLightMap out;
  if (!world) return out;
  // The casters and the ground-plane box they cover (what stands low enough to cast).
  std::vector<Caster> casters;
  Vec2 lo(1e9f), hi(-1e9f);
  auto take = [&](const MeshRenderer* r) {
    if (!r || !r->mesh || r->mesh->vertices.empty()) return;
    const Bounds b = r->worldBounds();
    if (b.min().y > groundY + kReach) return;
    // A stand-in has the shape with fewer facets: as good for a soft shade, and quicker.
    const Mesh* mesh = r->lodMesh && !r->lodMesh->vertices.empty() ? r->lodMesh.get() : r->mesh.get();
    casters.push_back({mesh, r->transform()->localToWorldMatrix()});
    lo = glm::min(lo, Vec2(b.min().x, b.min().z));
    hi = glm::max(hi, Vec2(b.max().x, b.max().z));
  };
  for (Transform* child : world->children()) {
    GameObject* go = child->gameObject();
    if (!IsCaster(go->name) || (scenery && IsSceneryCaster(go->name))) continue;
    take(go->GetComponent<MeshRenderer>());
  }
  static const std::vector<SceneryCaster> kNone;
  for (const SceneryCaster& c : scenery ? *scenery : kNone) {
    if (c.built) {
      take(c.built);
      continue;
    }
    // Where it will stand: under the world, placed as the world is.
    const Mat4& model = world->localToWorldMatrix();
    const Bounds b = c.bounds.Transformed(model);
    if (b.min().y > groundY + kReach) continue;
    casters.push_back({nullptr, model, &c.props});
    lo = glm::min(lo, Vec2(b.min().x, b.min().z));
    hi = glm::max(hi, Vec2(b.max().x, b.max().z));
  }
  if (casters.empty()) return out;
  lo -= Vec2(kMargin);
  hi += Vec2(kMargin);
  const Vec2 size = hi - lo;
  const float texel = std::max(kMinTexel, std::max(size.x, size.y) / static_cast<float>(kMaxTexels));
  const int nx = std::max(4, static_cast<int>(std::ceil(size.x / texel)));
  const int nz = std::max(4, static_cast<int>(std::ceil(size.y / texel)));
  const float inv = 1.0f / texel;

  // Cover: the area over the ground seen from above, each part weighted by how low it hangs, per texel.
  std::vector<float> cover(static_cast<size_t>(nx) * static_cast<size_t>(nz), 0.0f);
  auto at = [&](int ix, int iz) -> float& { return cover[static_cast<size_t>(iz) * static_cast<size_t>(nx) + static_cast<size_t>(ix)]; };
  auto faces = [&](const Caster& c, size_t from, size_t to) {
    const std::vector<std::uint32_t>& idx = c.mesh->indices;
    auto placed = [&](size_t i) { return Vec3(c.model * Vec4(c.mesh->vertices[idx[i]].position, 1.0f)); };
    for (size_t i = from; i + 2 < to; i += 3) {
      const Vec3 a = placed(i), b = placed(i + 1), d = placed(i + 2);
      const float low = std::min({a.y, b.y, d.y}) - groundY;
      // Only what hangs over the ground shades it: not a slab lying on it (a platform's, whose edge
      // would darken a band of the ground beside it), which hides the ground it covers anyway.
      if (low >= kReach || low < kOverhang) continue;
      const float area = 0.5f * std::fabs((b.x - a.x) * (d.z - a.z) - (d.x - a.x) * (b.z - a.z));
      if (area <= 1e-4f) continue;  // walls: the roofs above them cover the same ground
      const float weight = area * (1.0f - low / kReach);
      // Spread over the texels of the face's box (most faces fall in one).
      const int x0 = std::clamp(static_cast<int>((std::min({a.x, b.x, d.x}) - lo.x) * inv), 0, nx - 1);
      const int x1 = std::clamp(static_cast<int>((std::max({a.x, b.x, d.x}) - lo.x) * inv), 0, nx - 1);
      const int z0 = std::clamp(static_cast<int>((std::min({a.z, b.z, d.z}) - lo.y) * inv), 0, nz - 1);
      const int z1 = std::clamp(static_cast<int>((std::max({a.z, b.z, d.z}) - lo.y) * inv), 0, nz - 1);
      const float share = weight / static_cast<float>((x1 - x0 + 1) * (z1 - z0 + 1));
      for (int iz = z0; iz <= z1; ++iz) {
        for (int ix = x0; ix <= x1; ++ix) at(ix, iz) += share;
      }
    }
  };
  // A prop of a merged wood or row (a mesh group: a tree, say) covers a disc round its anchor as wide
  // as it spreads, measured from a few of its corners: far quicker than its every face.
  // (A prop to come brings those corners with it: MeshBuilder::SampledGroup.)
  auto disc = [&](const Vec3& foot, float reach) {
    const float r = reach * 0.85f;
    const float area = 3.14159265f * r * r;
    const int x0 = std::clamp(static_cast<int>((foot.x - r - lo.x) * inv), 0, nx - 1);
    const int x1 = std::clamp(static_cast<int>((foot.x + r - lo.x) * inv), 0, nx - 1);
    const int z0 = std::clamp(static_cast<int>((foot.z - r - lo.y) * inv), 0, nz - 1);
    const int z1 = std::clamp(static_cast<int>((foot.z + r - lo.y) * inv), 0, nz - 1);
    const float share = area / static_cast<float>((x1 - x0 + 1) * (z1 - z0 + 1));
    for (int iz = z0; iz <= z1; ++iz) {
      for (int ix = x0; ix <= x1; ++ix) at(ix, iz) += share;
    }
  };
  auto prop = [&](const Caster& c, size_t from, size_t to, const Vec3& anchor) {
    const Vec3 foot = Vec3(c.model * Vec4(anchor, 1.0f));
    float reach = 0.0f;
    const size_t step = std::max<size_t>(1, (to - from) / 3);
    for (size_t i = from; i < to; i += step) {
      const Vec3 p = Vec3(c.model * Vec4(c.mesh->vertices[c.mesh->indices[i]].position, 1.0f));
      reach = std::max(reach, glm::length(Vec2(p.x - foot.x, p.z - foot.z)));
    }
    disc(foot, reach);
  };
  for (const Caster& c : casters) {
    if (!c.mesh) {
      for (const MeshBuilder::SampledGroup& g : *c.props) {
        const Vec3 foot = Vec3(c.model * Vec4(g.anchor, 1.0f));
        float reach = 0.0f;
        for (const Vec3& corner : g.corners) {
          const Vec3 p = Vec3(c.model * Vec4(corner, 1.0f));
          reach = std::max(reach, glm::length(Vec2(p.x - foot.x, p.z - foot.z)));
        }
        disc(foot, reach);
      }
      continue;
    }
    const std::vector<MeshGroup>& groups = c.mesh->groups;
    const size_t count = c.mesh->indices.size();
    faces(c, 0, groups.empty() ? count : groups.front().firstIndex);
    for (size_t g = 0; g < groups.size(); ++g) {
      const size_t to = g + 1 < groups.size() ? groups[g + 1].firstIndex : count;
      prop(c, groups[g].firstIndex, to, groups[g].anchor);
    }
  }

  // Nothing hangs over the ground: no map, and the ground draws as it did.
  if (std::all_of(cover.begin(), cover.end(), [](float v) { return v <= 0.0f; })) return out;
  const float texelArea = texel * texel;
  for (float& v : cover) v = std::min(1.0f, v / texelArea);
  // Softened by a three-texel box each way, twice (a tent five texels wide) where texels are small.
  // Coarse texels are soft enough as they are (read filtered): a pass would spread the shade of the
  // woods onto the open ground beside them.
  std::vector<float> tmp(cover.size());
  const int passes = texel < 4.0f ? 2 : texel < 8.0f ? 1 : 0;
  for (int pass = 0; pass < passes; ++pass) {
    for (int iz = 0; iz < nz; ++iz) {
      for (int ix = 0; ix < nx; ++ix) {
        const float l = ix > 0 ? at(ix - 1, iz) : 0.0f, r = ix + 1 < nx ? at(ix + 1, iz) : 0.0f;
        tmp[static_cast<size_t>(iz) * static_cast<size_t>(nx) + static_cast<size_t>(ix)] = (l + at(ix, iz) + r) / 3.0f;
      }
    }
    for (int iz = 0; iz < nz; ++iz) {
      for (int ix = 0; ix < nx; ++ix) {
        auto t = [&](int z) { return tmp[static_cast<size_t>(z) * static_cast<size_t>(nx) + static_cast<size_t>(ix)]; };
        at(ix, iz) = ((iz > 0 ? t(iz - 1) : 0.0f) + t(iz) + (iz + 1 < nz ? t(iz + 1) : 0.0f)) / 3.0f;
      }
    }
  }

  auto texture = std::make_shared<Texture>();
  texture->name = "GroundLightMap";
  texture->width = nx;
  texture->height = nz;
  texture->mipmaps = false;  // smooth already: a texel spans metres
  texture->rgba.assign(static_cast<size_t>(nx) * static_cast<size_t>(nz) * 4u, 255);
  for (int iz = 1; iz + 1 < nz; ++iz) {
    for (int ix = 1; ix + 1 < nx; ++ix) {
      // Cover builds up quickly then saturates: a lone tree shows, a wood does not turn black.
      const float c = std::min(1.0f, at(ix, iz) * 1.3f);
      const float light = 1.0f - (1.0f - kDarkest) * c * (2.0f - c);
      const auto v = static_cast<std::uint8_t>(light * 255.0f + 0.5f);
      std::uint8_t* p = &texture->rgba[(static_cast<size_t>(iz) * static_cast<size_t>(nx) + static_cast<size_t>(ix)) * 4u];
      p[0] = p[1] = p[2] = v;
    }
  }
  ++texture->version;
  out.texture = texture;
  // Texel (ix, iz) covers x in lo.x + texel × [ix, ix + 1): u = (x - lo.x) / (texel × nx).
  const float spanX = texel * static_cast<float>(nx), spanZ = texel * static_cast<float>(nz);
  out.scaleOffset = Vec4(1.0f / spanX, 1.0f / spanZ, -lo.x / spanX, -lo.y / spanZ);
  return out;
}

GameObject* PlaceGroundLightMap(Transform* world, float groundY, const std::vector<SceneryCaster>* scenery) {
  if (!world) return nullptr;
  Transform* ground = world->Find("Ground");
  auto* groundRenderer = ground ? ground->gameObject()->GetComponent<MeshRenderer>() : nullptr;
  if (!groundRenderer) return nullptr;
  GroundLightMap map = BakeGroundLightMap(world, groundY, scenery);
  if (!map.texture) return nullptr;
  // As an editor's bake would leave it: the ground's place in the map on the ground …
  auto* tiling = ground->gameObject()->AddComponent<Tiling>();
  tiling->lightmapIndex = 0;
  tiling->lightmapScaleOffset = map.scaleOffset;
  // … and the map with its record, handed to the scene when it wakes.
  GameObject* go = GameObject::Create("GroundLightMap", world);
  auto* script = go->AddComponent<LightMapScript>();
  script->J_Lightmap = {map.texture};
  script->records.push_back({groundRenderer, tiling->lightmapIndex, tiling->lightmapScaleOffset});
  return go;
}

}  // namespace rx
