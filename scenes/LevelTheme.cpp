/*
 * Turns a JSON object of named themes into ThemeDef records and answers look-ups on the result.
 * ParseThemes and LoadThemesFile differ just in where the text comes from; both end in ThemesFrom,
 * which runs ReadTheme on each entry that is an object. One ContentReader is passed down through
 * the whole read and gathers the errors, so a fault in one field doesn't stop the fields after it
 * from being checked. At the end the themes are handed over only if the reader is still ok, while
 * its errors are copied out in either case.
 */
#include "scenes/LevelTheme.h"

#include <algorithm>

#include "scenes/LevelJson.h"
#include "scenes/ThemeProps.h"

namespace rx {

namespace {

// The "known:" text in ReadTheme's error message repeats this list by hand, so a kind added here
// must be added there too.
const char* const kTreeKinds[] = {"broadleaf", "pine", "palm", "bare", "cactus"};

// Far beyond any look the game uses: fog within a few kilometres, light of about 1.
constexpr double kMaxFogDistance = 20000.0;
constexpr double kMaxIntensity = 10.0;

// Sky, fog and light: a theme's own look, and again its night look.
void ReadLook(ContentReader& r, const Json& t, const std::string& path, ThemeDef& def) {
  using CR = ContentReader;
  // Runs once for the day and once for the night, the second time on a copy of the day's theme.
  // Sky and fog are required both times. Where no ambient or sun object is found, nothing below
  // writes those fields, so a night without them keeps the day's light.
  if (const Json* sky = r.Object(t, path, "sky", Need::Required)) {
    std::string p = CR::Join(path, "sky");
    r.CheckKeys(*sky, p, {"zenith", "horizon", "ground", "exponent"});
    r.ReadColour(*sky, p, "zenith", def.skyZenith, Need::Required);
    r.ReadColour(*sky, p, "horizon", def.skyHorizon, Need::Required);
    r.ReadColour(*sky, p, "ground", def.skyGround);
    // The range {0, 4} would let 0 itself through, so zero is refused separately, and only once
    // the read has succeeded.
    if (r.Read(*sky, p, "exponent", def.skyExponent, {0, 4}) && def.skyExponent <= 0.0f) {
      r.Error(CR::Join(p, "exponent"), "must be greater than 0 and at most 4, found " + FormatNumber(def.skyExponent));
    }
  }
  if (const Json* fog = r.Object(t, path, "fog", Need::Required)) {
    std::string p = CR::Join(path, "fog");
    r.CheckKeys(*fog, p, {"color", "start", "end"});
    r.ReadColour(*fog, p, "color", def.fogColor, Need::Required);
    // Both results are stored before they are tested, so a bad start doesn't keep end from being
    // read. The order is compared only when both reads succeeded: 200 and 900 pass, 200 and 200
    // are refused.
    bool start = r.Read(*fog, p, "start", def.fogStart, {0.0, kMaxFogDistance}, Need::Required);
    bool end = r.Read(*fog, p, "end", def.fogEnd, {0.0, kMaxFogDistance}, Need::Required);
    if (start && end && def.fogEnd <= def.fogStart) {
      r.Error(CR::Join(p, "end"), "must lie beyond fog.start (" + FormatNumber(def.fogStart) + "), found " +
                                      FormatNumber(def.fogEnd));
    }
  }
  if (const Json* ambient = r.Object(t, path, "ambient")) {
    std::string p = CR::Join(path, "ambient");
    r.CheckKeys(*ambient, p, {"sky", "ground", "intensity"});
    r.ReadColour(*ambient, p, "sky", def.ambientSky);
    r.ReadColour(*ambient, p, "ground", def.ambientGround);
    r.Read(*ambient, p, "intensity", def.ambientIntensity, {0.0, kMaxIntensity});
  }
  if (const Json* sun = r.Object(t, path, "sun")) {
    std::string p = CR::Join(path, "sun");
    r.CheckKeys(*sun, p, {"color", "intensity", "pitch", "yaw"});
    r.ReadColour(*sun, p, "color", def.sunColor);
    r.Read(*sun, p, "intensity", def.sunIntensity, {0.0, kMaxIntensity});
    r.Read(*sun, p, "pitch", def.sunPitch, {5, 90, "degrees above the horizon"});
    r.Read(*sun, p, "yaw", def.sunYaw, {-360.0, 360.0});
  }
}

void ReadTheme(ContentReader& r, const Json& t, const std::string& path, ThemeDef& def) {
  r.CheckKeys(t, path, {"picture", "sky", "fog", "ambient", "sun", "night", "ground", "groundPatches", "hills",
                        "hillHeight", "ballast", "sleeper", "rail", "trees", "houses", "props", "water", "platform",
                        "shelter"});
  using CR = ContentReader;
  // The upper bound is the last valid index, one less than the number of pictures. A file can't
  // give a negative number, which ThemesFrom takes to mean that the theme claims no picture.
  r.Read(t, path, "picture", def.picture, {0, kThemePictures - 1, "the level page's theme pictures"});
  ReadLook(r, t, path, def);
  r.ReadColour(t, path, "ground", def.ground, Need::Required);
  r.ReadColours(t, path, "groundPatches", def.groundPatches);
  r.ReadColours(t, path, "hills", def.hills);
  r.ReadColour(t, path, "ballast", def.ballast);
  r.ReadColour(t, path, "sleeper", def.sleeper);
  r.ReadColour(t, path, "rail", def.rail);
  r.ReadColour(t, path, "platform", def.platform);
  r.ReadColour(t, path, "shelter", def.shelter);
  if (const Json* trees = r.Object(t, path, "trees")) {
    std::string p = CR::Join(path, "trees");
    r.CheckKeys(*trees, p, {"kinds", "trunk", "leaves", "perKm"});
    // The checks on the entries run only if the list itself could be read. Each unknown kind gets
    // its own error carrying its index, so two wrong names are both reported in one load.
    if (r.ReadStrings(*trees, p, "kinds", def.treeKinds)) {
      for (size_t i = 0; i < def.treeKinds.size(); ++i) {
        const std::string& k = def.treeKinds[i];
        if (std::none_of(std::begin(kTreeKinds), std::end(kTreeKinds), [&](const char* n) { return k == n; })) {
          r.Error(CR::Index(CR::Join(p, "kinds"), i),
                  "unknown tree kind \"" + k + "\" (known: broadleaf, pine, palm, bare, cactus)");
        }
      }
      if (def.treeKinds.empty()) r.Error(CR::Join(p, "kinds"), "needs at least one tree kind");
    }
    r.ReadColour(*trees, p, "trunk", def.trunk);
    r.ReadColours(*trees, p, "leaves", def.leaves);
    r.Read(*trees, p, "perKm", def.treesPerKm, {0.0, 600.0});
  }
  // A list of kinds, each one the given test knows.
  auto kinds = [&](const Json& obj, const std::string& p, std::vector<std::string>& out, bool (*known)(const std::string&),
                   const char* all) {
    // The test passed as known decides what is accepted; all is just the wording for the message,
    // so the two must be kept in step at each call.
    if (!r.ReadStrings(obj, p, "kinds", out)) return;
    for (size_t i = 0; i < out.size(); ++i) {
      if (!known(out[i])) r.Error(CR::Index(CR::Join(p, "kinds"), i), "unknown kind \"" + out[i] + "\" (known: " + all + ")");
    }
    if (out.empty()) r.Error(CR::Join(p, "kinds"), "needs at least one kind");
  };
  if (const Json* houses = r.Object(t, path, "houses")) {
    std::string p = CR::Join(path, "houses");
    r.CheckKeys(*houses, p, {"walls", "roofs", "perKm", "kinds"});
    r.ReadColours(*houses, p, "walls", def.walls);
    r.ReadColours(*houses, p, "roofs", def.roofs);
    r.Read(*houses, p, "perKm", def.housesPerKm, {0.0, 60.0});
    kinds(*houses, p, def.buildingKinds, KnownBuildingKind, "house, block, tower, warehouse, hut");
  }
  if (const Json* props = r.Object(t, path, "props")) {
    std::string p = CR::Join(path, "props");
    r.CheckKeys(*props, p, {"kinds", "perKm"});
    kinds(*props, p, def.propKinds, KnownPropKind, "rock, containers, crane, lighthouse");
    r.Read(*props, p, "perKm", def.propsPerKm, {0.0, 40.0});
  }
  r.Read(t, path, "hillHeight", def.hillHeight, {0.2, 4.0, "times the meadow's hills"});
  if (const Json* water = r.Object(t, path, "water")) {
    std::string p = CR::Join(path, "water");
    r.CheckKeys(*water, p, {"side", "from", "color", "shore"});
    // The presence of the object is what switches water on, whatever its fields hold.
    def.water = true;
    std::string side;
    if (r.Read(*water, p, "side", side, Need::Required)) {
      if (side == "left" || side == "right") {
        // The side is stored as a sign, -1 for left and 1 for right; any other word leaves
        // waterSide as it was and adds an error.
        def.waterSide = side == "left" ? -1 : 1;
      } else {
        r.Error(CR::Join(p, "side"), "expected \"left\" or \"right\", found \"" + side + "\"");
      }
    }
    r.Read(*water, p, "from", def.waterFrom, {40.0, 400.0, "units beside the line: clear of the track and its stations"});
    r.ReadColour(*water, p, "color", def.waterColor);
    r.ReadColour(*water, p, "shore", def.shore);
  }
  // The night look: the theme's own ground and scenery under its own sky, fog and light.
  if (const Json* night = r.Object(t, path, "night")) {
    const std::string p = CR::Join(path, "night");
    r.CheckKeys(*night, p, {"sky", "fog", "ambient", "sun"});
    // The copy takes def as it stands now, so this block has to stay last: a field read after it
    // would be missing from the night look. def.night is not assigned yet, so the copy doesn't
    // carry a night of its own.
    auto look = std::make_shared<ThemeDef>(def);
    look->isNight = true;
    ReadLook(r, *night, p, *look);
    def.night = std::move(look);
  }
}

}  // namespace

// The pointer leads into the themes vector, so it holds only as long as this ThemeLoad lives and
// its list isn't changed. Null means no theme has that name.
const ThemeDef* ThemeLoad::Find(const std::string& name) const {
  for (const ThemeDef& t : themes) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

std::vector<std::string> ThemeLoad::Names() const {
  std::vector<std::string> names;
  for (const ThemeDef& t : themes) names.push_back(t.name);
  return names;
}

// These are the names of the day themes that have a night look; the look itself is reached through
// the night member of the theme found by that name.
std::vector<std::string> ThemeLoad::NightNames() const {
  std::vector<std::string> names;
  for (const ThemeDef& t : themes) {
    if (t.night) names.push_back(t.name);
  }
  return names;
}

// Null when no loaded theme claims the picture. ThemesFrom refuses two themes with the same
// picture, so stopping at the first match loses nothing.
const ThemeDef* ThemeLoad::ForPicture(int picture) const {
  for (const ThemeDef& t : themes) {
    if (t.picture == picture) return &t;
  }
  return nullptr;
}

int ThemePictureForLevel(int level) {
  // The level page's table, tested in this order; a level not listed shows picture 0.
  static const std::vector<std::pair<int, std::vector<int>>> kTable = {
      {0, {1, 11, 21, 31, 36, 44}}, {1, {3, 16, 26, 39, 46}},     {2, {4, 12, 24, 34, 38, 47}},
      {3, {8, 19, 28, 43}},         {4, {2, 13, 22, 32, 37, 42}}, {5, {7, 18, 27}},
      {6, {5, 15, 25, 35, 40}},     {7, {9, 20, 29, 50}},         {8, {6, 14, 23, 33, 45}},
      {9, {10, 17, 30, 41}},
  };
  // Level 12 is missing from the rows for 0 and 1 and found in the next, giving 2; level 48 is in
  // no row and falls through to 0. No level stands in two rows at present; if one did, the earlier
  // row would win.
  for (const auto& [picture, levels] : kTable) {
    if (std::find(levels.begin(), levels.end(), level) != levels.end()) return picture;
  }
  return 0;
}

namespace {

// A null root means that reading the text failed; the reader's errors are then passed on with an
// empty theme list.
ThemeLoad ThemesFrom(ContentReader& r, const Json* root) {
  ThemeLoad out;
  std::vector<ThemeDef> themes;
  if (root && r.ExpectObject(*root, "")) {
    // Each theme is one object by name; the reader caps their number (kMaxListEntries).
    if (root->empty()) r.Error("", "defines no theme");
    for (auto it = root->begin(); it != root->end(); ++it) {
      if (!r.ExpectObject(it.value(), it.key())) continue;
      ThemeDef def;
      // Set before ReadTheme, so that the night copy made in there carries the name as well.
      def.name = it.key();
      ReadTheme(r, it.value(), it.key(), def);
      // The new theme isn't in the list yet, so it is compared only with those before it and the
      // error falls on the later of the two. Themes with a negative picture are left out of the
      // test, so several may go without one.
      for (const ThemeDef& other : themes) {
        if (def.picture >= 0 && other.picture == def.picture) {
          r.Error(ContentReader::Join(it.key(), "picture"),
                  "is " + FormatNumber(def.picture) + ", the picture of theme \"" + other.name + "\" already");
        }
      }
      themes.push_back(std::move(def));
    }
  }
  // All or nothing: one error in a single theme leaves the whole list empty, so callers never get
  // a partly valid set.
  if (r.ok()) out.themes = std::move(themes);
  out.errors = r.errors();
  return out;
}

}  // namespace

// The content comes from text; file is only handed to the reader and isn't opened here.
ThemeLoad ParseThemes(const std::string& text, const std::string& file) {
  ContentReader r(file);
  Json root;
  bool parsed = r.Parse(text, root);
  return ThemesFrom(r, parsed ? &root : nullptr);
}

ThemeLoad LoadThemesFile(const std::string& path) {
  ContentReader r(path);
  Json root;
  bool loaded = r.Load(root);
  // Null is passed when loading failed, so a root that was never properly filled isn't mistaken
  // for a file without themes.
  return ThemesFrom(r, loaded ? &root : nullptr);
}

}  // namespace rx
