#pragma once
// The look of a level by theme (data/themes.json): sky, fog, light, ground, the track's colours and
// the scenery along it. A level names its theme; the builder and the scenery read it from here.
//
//   { "meadow": {
//       "picture": 0,
//       "sky": { "zenith": "#3f7fd0", "horizon": "#cfe3f2", "ground": "#7f8f6a", "exponent": 0.6 },
//       "fog": { "color": "#c9dcea", "start": 180, "end": 900 },
//       "ambient": { "sky": "#9fb4c8", "ground": "#5a5640", "intensity": 1.0 },
//       "sun": { "color": "#fff3dc", "intensity": 1.15, "pitch": 42, "yaw": 35 },
//       "ground": "#6e9a48", "groundPatches": ["#79a653", "#5f8c3e"],
//       "hills": ["#5c8a44", "#6f9950"], "ballast": "#8a8276", "sleeper": "#5a4634", "rail": "#9a9a9e",
//       "trees": { "kinds": ["broadleaf", "pine"], "trunk": "#6a4a30", "leaves": ["#3d7a30"], "perKm": 140 },
//       "houses": { "walls": ["#e8dcc4"], "roofs": ["#a04a3a"], "perKm": 10, "kinds": ["house"] },
//       "props": { "kinds": ["rock"], "perKm": 4 }, "hillHeight": 1.0,
//       "water": { "side": "right", "from": 90, "color": "#2a6a9a", "shore": "#d8c890" },
//       "platform": "#b9b2a6", "shelter": "#2f6a8f",
//       "night": { "sky": { … }, "fog": { … }, "ambient": { … }, "sun": { … } } } }
//
// "picture" is the theme's picture on the level page (0 … 9, one theme each; a theme that no numbered
// level wears, an endless section's, has none); a level's number decides the picture and so the theme
// (ThemePictureForLevel). "night" is the theme's night look: its sky,
// fog and light in place of the day's, the ground and scenery as by day; a level sets "night" for it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace rx {

// The level page shows ten theme pictures.
inline constexpr int kThemePictures = 10;

struct ThemeDef {
  std::string name;
  int picture = -1;      // the level page's picture of the theme; -1: none
  bool isNight = false;  // this is a theme's night look
  // Sky gradient and fog.
  Vec4 skyZenith{0.25f, 0.5f, 0.82f, 1.0f};
  Vec4 skyHorizon{0.8f, 0.88f, 0.95f, 1.0f};
  Vec4 skyGround{0.5f, 0.55f, 0.45f, 1.0f};
  float skyExponent = 0.6f;
  Vec4 fogColor{0.78f, 0.86f, 0.92f, 1.0f};
  float fogStart = 180.0f;
  float fogEnd = 900.0f;
  // Light.
  Vec4 ambientSky{0.6f, 0.68f, 0.78f, 1.0f};
  Vec4 ambientGround{0.35f, 0.33f, 0.26f, 1.0f};
  float ambientIntensity = 1.0f;
  Vec4 sunColor{1.0f, 0.96f, 0.88f, 1.0f};
  float sunIntensity = 1.1f;
  float sunPitch = 42.0f;  // degrees above the horizon
  float sunYaw = 35.0f;    // degrees; 0 shines along +Z
  // Ground and track.
  Vec4 ground{0.43f, 0.6f, 0.28f, 1.0f};
  std::vector<Vec4> groundPatches;
  std::vector<Vec4> hills{{0.36f, 0.54f, 0.27f, 1.0f}};
  Vec4 ballast{0.54f, 0.51f, 0.46f, 1.0f};
  Vec4 sleeper{0.35f, 0.27f, 0.2f, 1.0f};
  Vec4 rail{0.6f, 0.6f, 0.62f, 1.0f};
  // Scenery.
  std::vector<std::string> treeKinds{"broadleaf"};  // broadleaf, pine, palm, bare, cactus
  Vec4 trunk{0.42f, 0.29f, 0.19f, 1.0f};
  std::vector<Vec4> leaves{{0.24f, 0.48f, 0.19f, 1.0f}};
  float treesPerKm = 120.0f;  // on both sides together
  std::vector<Vec4> walls{{0.9f, 0.86f, 0.77f, 1.0f}};
  std::vector<Vec4> roofs{{0.63f, 0.29f, 0.23f, 1.0f}};
  float housesPerKm = 8.0f;
  std::vector<std::string> buildingKinds{"house"};  // house, block, tower, warehouse, hut (ThemeProps.h)
  // Props between the buildings: rock, containers, crane, lighthouse.
  std::vector<std::string> propKinds;
  float propsPerKm = 0.0f;
  float hillHeight = 1.0f;  // the hills on the horizon, as tall as the meadow's times this
  // Open water (sea, lake, harbour basin) along one side of the line, from `waterFrom` units out.
  bool water = false;
  int waterSide = 1;  // -1 left, +1 right
  float waterFrom = 90.0f;
  Vec4 waterColor{0.16f, 0.4f, 0.6f, 1.0f};
  Vec4 shore{0.84f, 0.78f, 0.6f, 1.0f};
  // Stations.
  Vec4 platform{0.73f, 0.7f, 0.65f, 1.0f};
  Vec4 shelter{0.18f, 0.42f, 0.56f, 1.0f};
  // The night look (isNight set), when the theme has one.
  std::shared_ptr<const ThemeDef> night;

  // Dark enough that a driver wants the head lights: a night look, or a sun no brighter than the
  // moon of the night looks and the moonlit endless section (their suns are 0.42 at most; the
  // dimmest day, a drizzle, is 0.55).
  static constexpr float kMoonlight = 0.45f;
  bool Dark() const { return isNight || sunIntensity <= kMoonlight; }
};

struct ThemeLoad {
  std::vector<ThemeDef> themes;     // by name, set only when the file is valid
  std::vector<std::string> errors;  // "<file>: <path>: <problem>"
  bool ok() const { return errors.empty(); }
  const ThemeDef* Find(const std::string& name) const;
  std::vector<std::string> Names() const;
  std::vector<std::string> NightNames() const;  // the themes with a night look
  const ThemeDef* ForPicture(int picture) const;
};

// The picture (and so the theme) of level `level` on the level page.
int ThemePictureForLevel(int level);

ThemeLoad LoadThemesFile(const std::string& path);
ThemeLoad ParseThemes(const std::string& text, const std::string& file);

}  // namespace rx
