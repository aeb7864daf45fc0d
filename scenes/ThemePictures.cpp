#include "scenes/ThemePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "scenes/LevelTheme.h"

namespace rx {
namespace {

bool HasKind(const std::vector<std::string>& kinds, const char* kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The kinds of tree and building a picture draws, told apart once per picture rather than per pixel.
enum class TreeKind { Broadleaf, Pine, Cactus, Palm, Bare };
enum class BuildingKind { House, Hut, Tower, Block, Warehouse };

TreeKind TreeKindOf(const std::string& name) {
  if (name == "pine") return TreeKind::Pine;
  if (name == "cactus") return TreeKind::Cactus;
  if (name == "palm") return TreeKind::Palm;
  if (name == "bare") return TreeKind::Bare;
  return TreeKind::Broadleaf;
}

BuildingKind BuildingKindOf(const std::string& name) {
  if (name == "hut") return BuildingKind::Hut;
  if (name == "tower") return BuildingKind::Tower;
  if (name == "block") return BuildingKind::Block;
  if (name == "warehouse") return BuildingKind::Warehouse;
  return BuildingKind::House;
}

// Coverage tests in picture units: u across (0 … 1), v down (0 at the top, 1 at the bottom). The
// picture is taller than wide, so a circle's v radius is scaled by the width / height ratio.
constexpr float kAspect = static_cast<float>(kThemePictureWidth) / static_cast<float>(kThemePictureHeight);

bool InCircle(float u, float v, float cu, float cv, float r) {
  const float du = u - cu, dv = (v - cv) / kAspect;
  return du * du + dv * dv < r * r;
}

// One tree of `kind` standing with its foot at (x, foot), `h` tall; the colour it covers the pixel
// with, if any.
bool Tree(TreeKind kind, float u, float v, float x, float foot, float h, const ThemeDef& theme,
          const Vec4& leaves, Vec4& out) {
  const float top = foot - h;
  if (v < top - h * 0.3f || v > foot) return false;
  const float dx = std::fabs(u - x);
  const float trunkHalf = h * 0.05f;
  if (kind == TreeKind::Pine) {
    const float t = (v - top) / (h * 0.85f);  // 0 at the tip, 1 at the lowest branches
    if (t >= 0.0f && t <= 1.0f && dx < t * h * 0.22f) return out = leaves, true;
    if (t > 1.0f && dx < trunkHalf) return out = theme.trunk, true;
    return false;
  }
  if (kind == TreeKind::Cactus) {
    if (dx < h * 0.07f && v > top + h * 0.1f) return out = leaves, true;
    // Two arms bent upwards.
    const float arm = foot - h * 0.55f;
    if (std::fabs(v - arm) < h * 0.05f && dx < h * 0.2f) return out = leaves, true;
    if (dx > h * 0.14f && dx < h * 0.22f && v > arm - h * 0.25f && v < arm + h * 0.05f) return out = leaves, true;
    return false;
  }
  if (kind == TreeKind::Palm) {
    if (dx < trunkHalf && v > top + h * 0.1f) return out = theme.trunk, true;
    // A crown of drooping fronds: a flat ellipse cut into leaves by a star pattern.
    const float du = u - x, dv = (v - top - h * 0.08f) / kAspect;
    const float r = std::sqrt(du * du + dv * dv);
    const float angle = std::atan2(dv, du);
    if (r < h * 0.32f * (0.55f + 0.45f * std::fabs(std::cos(angle * 3.0f))) && dv < h * 0.12f) return out = leaves, true;
    return false;
  }
  if (kind == TreeKind::Bare) {
    if (dx < trunkHalf && v > top + h * 0.2f) return out = theme.trunk, true;
    const float rise = (foot - v) / h;  // branches fanning out above half the height
    if (rise > 0.45f && rise < 0.95f && std::fabs(dx - (rise - 0.45f) * h * 0.5f) < trunkHalf * 0.7f) return out = theme.trunk, true;
    return false;
  }
  // Broadleaf: a round crown on a trunk.
  if (InCircle(u, v, x, top + h * 0.3f, h * 0.26f)) return out = leaves, true;
  if (dx < trunkHalf && v > top + h * 0.4f) return out = theme.trunk, true;
  return false;
}

// A building on the horizon line `base`: blocks and towers with lit windows, warehouses long and
// low, houses with a pitched roof.
bool Building(BuildingKind kind, float u, float v, float x, float base, int k, const ThemeDef& theme, Vec4& out) {
  const Vec4 wall = theme.walls.empty() ? Vec4(0.8f, 0.78f, 0.72f, 1.0f) : theme.walls[static_cast<size_t>(k) % theme.walls.size()];
  const Vec4 roof = theme.roofs.empty() ? Vec4(0.5f, 0.3f, 0.25f, 1.0f) : theme.roofs[static_cast<size_t>(k) % theme.roofs.size()];
  float halfWidth = 0.1f, height = 0.1f;
  if (kind == BuildingKind::Tower) halfWidth = 0.07f, height = 0.3f;
  else if (kind == BuildingKind::Block) halfWidth = 0.1f, height = 0.19f;
  else if (kind == BuildingKind::Warehouse) halfWidth = 0.14f, height = 0.09f;
  else if (kind == BuildingKind::Hut) halfWidth = 0.06f, height = 0.06f;
  const float dx = std::fabs(u - x);
  if (v > base) return false;
  if (kind == BuildingKind::House || kind == BuildingKind::Hut) {
    const float roofTop = base - height * 1.8f;
    if (v >= base - height && dx < halfWidth) return out = wall, true;
    if (v >= roofTop && v < base - height && dx < halfWidth * 1.15f * (v - roofTop) / (height * 0.8f)) return out = roof, true;
    return false;
  }
  if (v < base - height || dx >= halfWidth) return false;
  // Rows of windows, lit on the darker walls.
  const float wu = std::fmod((u - x + halfWidth) * 40.0f, 1.0f), wv = std::fmod((base - v) * 45.0f, 1.0f);
  if (kind != BuildingKind::Warehouse && wu > 0.35f && wv > 0.4f && v > base - height + 0.01f) {
    return out = glm::mix(Vec4(0.25f, 0.3f, 0.38f, 1.0f), Vec4(1.0f, 0.9f, 0.6f, 1.0f), (k % 2) ? 0.8f : 0.3f), true;
  }
  out = kind == BuildingKind::Warehouse && base - v < height * 0.25f ? roof : wall;
  return true;
}

}  // namespace

std::shared_ptr<Sprite> PaintThemePicture(const ThemeDef& theme, int index) {
  constexpr int kW = kThemePictureWidth, kH = kThemePictureHeight;
  auto tex = std::make_shared<Texture>();
  tex->name = "map_theme_" + std::to_string(index);
  tex->width = kW;
  tex->height = kH;
  tex->rgba.resize(static_cast<size_t>(kW * kH * 4));
  const Vec4 hill = theme.hills.empty() ? theme.ground : theme.hills[static_cast<size_t>(index) % theme.hills.size()];
  const Vec4 farHill = glm::mix(hill, theme.skyHorizon, 0.45f);
  const Vec4 patch = theme.groundPatches.empty() ? hill : theme.groundPatches[0];
  std::vector<TreeKind> kinds;
  for (const std::string& k : theme.treeKinds) kinds.push_back(TreeKindOf(k));
  if (kinds.empty()) kinds.push_back(TreeKind::Broadleaf);
  std::vector<BuildingKind> buildings;
  for (const std::string& k : theme.buildingKinds) buildings.push_back(BuildingKindOf(k));
  // Tall hills for the mountains, sharp ridges the taller they are.
  const float hillScale = std::clamp(theme.hillHeight, 0.4f, 3.0f);
  const float sharp = std::clamp((theme.hillHeight - 1.0f) * 0.5f, 0.0f, 1.0f);
  const float ground = 0.64f;
  const float waterTop = 0.8f;
  const bool town = HasKind(theme.buildingKinds, "tower") || HasKind(theme.buildingKinds, "block") ||
                    HasKind(theme.buildingKinds, "warehouse");
  for (int y = 0; y < kH; ++y) {
    const float v = static_cast<float>(y) / static_cast<float>(kH - 1);
    for (int x = 0; x < kW; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(kW - 1);
      Vec4 c = glm::mix(theme.skyZenith, theme.skyHorizon, std::clamp(v / 0.58f, 0.0f, 1.0f));
      // Two ranges of hills, the far one paler.
      const float phase = static_cast<float>(index);
      const float wave = glm::mix(0.5f + 0.5f * std::sin(u * 9.0f + phase), 1.0f - std::fabs(std::sin(u * 4.5f + phase)), sharp);
      const float farTop = ground - 0.1f * hillScale * (0.6f + 0.4f * wave);
      const float nearTop = ground - 0.05f * hillScale * (0.5f + 0.5f * std::sin(u * 6.0f - phase * 0.7f));
      if (v > farTop) {
        c = farHill;
        // Snow caps where the mountains rise high.
        if (sharp > 0.3f && kinds[0] == TreeKind::Pine && v < farTop + 0.025f * hillScale) c = glm::mix(c, Vec4(0.96f, 0.97f, 1.0f, 1.0f), 0.8f);
      }
      if (v > nearTop) c = hill;
      if (v > ground) c = glm::mix(theme.ground, patch, 0.5f + 0.5f * std::sin(u * 13.0f + v * 31.0f) > 0.7f ? 0.6f : 0.0f);
      // A town on the horizon.
      Vec4 cover;
      if (town) {
        for (int k = 0; k < 4; ++k) {
          const BuildingKind kind = buildings[static_cast<size_t>(k) % buildings.size()];
          if (Building(kind, u, v, 0.12f + 0.25f * static_cast<float>(k), ground + 0.01f, k + index, theme, cover)) c = cover;
        }
      } else if (!buildings.empty() && theme.housesPerKm > 0.0f &&
                 Building(buildings[0], u, v, 0.7f, ground + 0.02f, index, theme, cover)) {
        c = cover;
      }
      // Open water in front, behind a strip of shore.
      if (theme.water && v > waterTop - 0.03f) {
        c = theme.shore;
        if (v > waterTop) {
          const float ripple = std::sin(u * 40.0f + v * 90.0f) * std::sin(v * 70.0f);
          c = glm::mix(theme.waterColor, glm::mix(theme.skyHorizon, Vec4(1.0f), 0.4f), ripple > 0.75f ? 0.5f : 0.08f);
        }
      }
      // Trees along the line, the kinds in turn, the nearer ones larger.
      if (theme.treesPerKm > 0.0f) {
        for (int t = 0; t < 4; ++t) {
          const TreeKind kind = kinds[static_cast<size_t>(t + index) % kinds.size()];
          const Vec4& leaves = theme.leaves.empty() ? hill : theme.leaves[static_cast<size_t>(t) % theme.leaves.size()];
          const float tx = 0.1f + 0.27f * static_cast<float>(t) + 0.03f * static_cast<float>(index % 3);
          const float near = (t % 2) ? 1.0f : 0.0f;
          const float foot = ground + 0.04f + 0.1f * near;
          const float h = 0.2f + 0.1f * near;
          if (Tree(kind, u, v, tx, foot, h, theme, leaves, cover)) c = cover;
        }
      }
      uint8_t* px = &tex->rgba[static_cast<size_t>((y * kW + x) * 4)];
      for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f);
      px[3] = 255;
    }
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = tex->name;
  sprite->texture = tex;
  sprite->size = Vec2(kW, kH);
  sprite->pixelsPerUnit = 100.0f;
  return sprite;
}

std::vector<std::shared_ptr<Sprite>> PaintThemePictures(const ThemeLoad& themes) {
  std::vector<std::shared_ptr<Sprite>> out;
  const ThemeDef fallback;
  for (int i = 0; i < kThemePictures; ++i) {
    const ThemeDef* def = themes.ForPicture(i);
    out.push_back(PaintThemePicture(def ? *def : fallback, i));
  }
  return out;
}

}  // namespace rx
