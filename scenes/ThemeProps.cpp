/*
 * Assembles a theme's buildings and props from simple solids and appends them to two meshes
 * supplied by the caller, one for solid parts and one for glass, so the glass can be drawn with
 * its own material. A kind's name selects the builder through AddBuilding or AddProp, and the
 * matrix `at` places a model whose ground is y = 0 and whose front faces +Z. Sizes and tints come
 * from the caller's generator, so adding or removing a draw shifts what later draws return and
 * changes the scenery after it. The known-kind tests and the reach functions repeat the same names
 * and must be kept in step with the builders.
 */
#include "scenes/ThemeProps.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/render/Meshes.h"
#include "scenes/LevelMeshes.h"
#include "scenes/LevelTheme.h"

namespace rx {

namespace {

// A new kind needs an entry here, a branch in AddBuilding and a reach. With the entry alone it
// would pass KnownBuildingKind and still come out as a house.
const char* const kBuildingKinds[] = {"house", "block", "tower", "warehouse", "hut"};
// The same holds for AddProp and PropReach, where "rock" is the kind that has no branch of its own
// and is reached as the fallback.
const char* const kPropKinds[] = {"rock", "containers", "crane", "lighthouse"};

const Vec4 kConcrete{0.62f, 0.61f, 0.58f, 1.0f};
const Vec4 kDark{0.16f, 0.16f, 0.18f, 1.0f};
const Vec4 kSteel{0.42f, 0.45f, 0.5f, 1.0f};
const Vec4 kWhite{0.93f, 0.93f, 0.91f, 1.0f};
const Vec4 kRed{0.78f, 0.14f, 0.1f, 1.0f};
const Vec4 kWood{0.45f, 0.33f, 0.22f, 1.0f};
const Vec4 kCraneYellow{0.92f, 0.68f, 0.1f, 1.0f};
// The picking code takes the count from the array, so colours can be added here alone, though that
// changes which colours a given seed yields.
const Vec4 kContainers[] = {{0.7f, 0.18f, 0.12f, 1.0f}, {0.12f, 0.34f, 0.62f, 1.0f}, {0.16f, 0.5f, 0.3f, 1.0f},
                            {0.85f, 0.55f, 0.12f, 1.0f}, {0.55f, 0.56f, 0.58f, 1.0f}, {0.42f, 0.2f, 0.36f, 1.0f}};

// The distribution is made for one draw and dropped, so the generator holds the only state. The
// standard leaves the distributions' algorithms open: another standard library may give other
// values from the same seed.
float Uniform(SceneryRng& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
// Both ends are included: Between(rng, 4, 6) can give 4, 5 or 6.
int Between(SceneryRng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
// `v` must not be empty, since the range asked for would then be 0 to -1. The result refers into
// the list and lives no longer than it does.
template <class T>
const T& PickFrom(SceneryRng& rng, const std::vector<T>& v) {
  return v[static_cast<size_t>(Between(rng, 0, static_cast<int>(v.size()) - 1))];
}

// A row of windows on the face at `z` (facing +Z when `z` > 0, -Z otherwise), `count` of them across
// `width`, on every floor.
void WindowRows(MeshBuilder& windows, const Mat4& at, float width, float z, int floors, float floorHeight, float firstY,
                int count, const Vec3& size) {
  // A pane 0.06 thick centred 0.04 outside the wall spans 0.01 to 0.07, so it never shares a plane
  // with the wall and does not flicker.
  const float out = z > 0.0f ? 0.04f : -0.04f;
  for (int f = 0; f < floors; ++f) {
    const float y = firstY + static_cast<float>(f) * floorHeight;
    for (int i = 0; i < count; ++i) {
      // Splits the width into equal cells and centres a window in each: a width of 16 with 4
      // windows gives x = -6, -2, 2 and 6.
      const float x = -width * 0.5f + width * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
      windows.Box(at * TRS(Vec3(x, y, z + out), QuatIdentity(), size), kWindowGlass);
    }
  }
}

// The same on the two ends, facing ±X.
void EndWindows(MeshBuilder& windows, const Mat4& at, float depth, float x, int floors, float floorHeight, float firstY,
                int count, const Vec3& size) {
  const float out = x > 0.0f ? 0.04f : -0.04f;
  for (int f = 0; f < floors; ++f) {
    const float y = firstY + static_cast<float>(f) * floorHeight;
    for (int i = 0; i < count; ++i) {
      const float z = -depth * 0.5f + depth * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
      // `size` is given as across, height and thickness, as for WindowRows. On the ends, across
      // runs along Z, so the first and last components change places.
      windows.Box(at * TRS(Vec3(x + out, y, z), QuatIdentity(), Vec3(size.z, size.y, size.x)), kWindowGlass);
    }
  }
}

// A town block: four to six floors of flats, a flat roof with its stair housing, windows all round.
void AddBlock(MeshBuilder& b, MeshBuilder& windows, const Mat4& at, const ThemeDef& theme, SceneryRng& rng) {
  const float w = Uniform(rng, 14.0f, 22.0f);
  const float d = Uniform(rng, 9.0f, 12.0f);
  const int floors = Between(rng, 4, 6);
  const float fh = 3.0f;
  // The extra 0.6 leaves a strip of wall above the top floor: five floors give 15.6.
  const float h = static_cast<float>(floors) * fh + 0.6f;
  const Vec4 wall = Shade(PickFrom(rng, theme.walls), Uniform(rng, 0.9f, 1.05f));
  b.Box(at * TRS(Vec3(0, h * 0.5f, 0), QuatIdentity(), Vec3(w, h, d)), wall);
  b.Box(at * TRS(Vec3(0, h + 0.2f, 0), QuatIdentity(), Vec3(w + 0.3f, 0.4f, d + 0.3f)), Shade(wall, 0.75f));
  // Reaches from h + 0.2 to h + 2.4, its foot sunk into the roof slab so that no gap shows.
  b.Box(at * TRS(Vec3(w * 0.2f, h + 1.3f, 0), QuatIdentity(), Vec3(3.0f, 2.2f, 3.0f)), Shade(wall, 0.85f));
  // The ground floor's shop fronts.
  b.Box(at * TRS(Vec3(0, 1.4f, d * 0.5f + 0.05f), QuatIdentity(), Vec3(w * 0.9f, 0.3f, 0.1f)), PickFrom(rng, theme.roofs));
  // One window for about 3.2 of width: 14 gives 4 and 22 gives 6. The minimum of 3 would count
  // only for narrower blocks than are drawn here.
  const int across = std::max(3, static_cast<int>(w / 3.2f));
  WindowRows(windows, at, w, d * 0.5f, floors, fh, 1.8f, across, Vec3(1.3f, 1.4f, 0.06f));
  WindowRows(windows, at, w, -d * 0.5f, floors, fh, 1.8f, across, Vec3(1.3f, 1.4f, 0.06f));
  EndWindows(windows, at, d, w * 0.5f, floors, fh, 1.8f, 2, Vec3(1.3f, 1.4f, 0.06f));
  EndWindows(windows, at, d, -w * 0.5f, floors, fh, 1.8f, 2, Vec3(1.3f, 1.4f, 0.06f));
}

// An office tower: a glass shaft in bands over a plinth, with a mast.
void AddTower(MeshBuilder& b, MeshBuilder& windows, const Mat4& at, const ThemeDef& theme, SceneryRng& rng) {
  const float w = Uniform(rng, 11.0f, 15.0f);
  const int floors = Between(rng, 9, 16);
  const float fh = 3.4f;
  // Between 30.6 for 9 floors and 54.4 for 16.
  const float h = static_cast<float>(floors) * fh;
  const Vec4 frame = Shade(PickFrom(rng, theme.walls), Uniform(rng, 0.75f, 0.95f));
  b.Box(at * TRS(Vec3(0, 2.0f, 0), QuatIdentity(), Vec3(w + 3.0f, 4.0f, w + 3.0f)), Shade(frame, 0.9f));
  b.Box(at * TRS(Vec3(0, h * 0.5f, 0), QuatIdentity(), Vec3(w, h, w)), frame);
  b.Box(at * TRS(Vec3(0, h + 1.0f, 0), QuatIdentity(), Vec3(w * 0.6f, 2.0f, w * 0.6f)), Shade(frame, 0.8f));
  // The mast is 8 long around h + 6, so it starts at h + 2, exactly on top of the roof housing.
  b.Add(UnitCylinder(), at * TRS(Vec3(0, h + 6.0f, 0), QuatIdentity(), Vec3(0.25f, 8.0f, 0.25f)), kSteel);
  // Glass bands on every floor, all four faces.
  for (int f = 1; f < floors; ++f) {
    // Floor 0 is skipped because its band would lie inside the plinth. The band of floor 1 is
    // centred at 5.1 and starts at about 4.05, just above the plinth's top at 4.
    const float y = static_cast<float>(f) * fh + fh * 0.5f;
    for (float z : {w * 0.5f + 0.04f, -w * 0.5f - 0.04f}) {
      windows.Box(at * TRS(Vec3(0, y, z), QuatIdentity(), Vec3(w * 0.92f, fh * 0.62f, 0.06f)), kWindowGlass);
    }
    for (float x : {w * 0.5f + 0.04f, -w * 0.5f - 0.04f}) {
      windows.Box(at * TRS(Vec3(x, y, 0), QuatIdentity(), Vec3(0.06f, fh * 0.62f, w * 0.92f)), kWindowGlass);
    }
  }
}

// A harbour warehouse: a long shed under a low pitched roof, loading doors along its front.
void AddWarehouse(MeshBuilder& b, MeshBuilder& windows, const Mat4& at, const ThemeDef& theme, SceneryRng& rng) {
  const float w = Uniform(rng, 26.0f, 40.0f);
  const float d = Uniform(rng, 14.0f, 18.0f);
  const float h = Uniform(rng, 7.0f, 9.0f);
  const Vec4 wall = Shade(PickFrom(rng, theme.walls), Uniform(rng, 0.9f, 1.05f));
  const Vec4 roof = Shade(PickFrom(rng, theme.roofs), Uniform(rng, 0.9f, 1.05f));
  b.Box(at * TRS(Vec3(0, h * 0.5f, 0), QuatIdentity(), Vec3(w, h, d)), wall);
  // The gable's cross-section, drawn across the depth with eaves of 0.5 on both sides. Its base is
  // at 0, so placing it at height h sets it on the walls.
  const Vec2 gable[] = {{-d * 0.5f - 0.5f, 0.0f}, {d * 0.5f + 0.5f, 0.0f}, {0.0f, 2.6f}};
  MeshPtr prism = Meshes::Extrude(gable, w + 0.6f);
  // The extrusion runs along Z, so a quarter turn about the vertical lays the ridge along the
  // shed's length.
  b.Add(*prism, at * TRS(Vec3(0, h, 0), AngleAxis(90.0f, Vectors::up)), roof);
  // One door for each full 9 of width: 26 gives 2 and 40 gives 4.
  const int doors = std::max(2, static_cast<int>(w / 9.0f));
  for (int i = 0; i < doors; ++i) {
    const float x = -w * 0.5f + w * (static_cast<float>(i) + 0.5f) / static_cast<float>(doors);
    b.Box(at * TRS(Vec3(x, 2.4f, d * 0.5f + 0.05f), QuatIdentity(), Vec3(4.2f, 4.8f, 0.08f)), Shade(wall, 0.6f));
  }
  // A single row, so the floor height of 1.0 has no effect. Even at the lowest wall, 7, the panes
  // start at 5.2 and clear the doors, which are 4.8 high.
  WindowRows(windows, at, w, d * 0.5f, 1, 1.0f, h - 1.4f, doors * 2, Vec3(1.8f, 0.8f, 0.06f));
  WindowRows(windows, at, w, -d * 0.5f, 1, 1.0f, h - 1.4f, doors * 2, Vec3(1.8f, 0.8f, 0.06f));
}

// A hut on stilts under a steep thatch, with a ladder up to its door.
void AddHut(MeshBuilder& b, MeshBuilder& windows, const Mat4& at, const ThemeDef& theme, SceneryRng& rng) {
  const float w = Uniform(rng, 5.0f, 7.0f);
  const float d = Uniform(rng, 4.5f, 6.0f);
  // The height of the stilts. The deck, walls, roof, ladder and windows are all placed from it, so
  // the hut rises as a whole.
  const float lift = Uniform(rng, 1.6f, 2.4f);
  const Vec4 wall = Shade(PickFrom(rng, theme.walls), Uniform(rng, 0.9f, 1.05f));
  const Vec4 roof = Shade(PickFrom(rng, theme.roofs), Uniform(rng, 0.9f, 1.05f));
  for (float x : {-w * 0.4f, w * 0.4f}) {
    for (float z : {-d * 0.4f, d * 0.4f}) {
      b.Box(at * TRS(Vec3(x, lift * 0.5f, z), QuatIdentity(), Vec3(0.25f, lift, 0.25f)), kWood);
    }
  }
  // Deeper than the walls by 0.6 at front and back, which leaves a narrow porch where the ladder
  // ends.
  b.Box(at * TRS(Vec3(0, lift + 0.1f, 0), QuatIdentity(), Vec3(w + 0.6f, 0.2f, d + 1.2f)), Shade(kWood, 0.9f));
  b.Box(at * TRS(Vec3(0, lift + 1.3f, 0), QuatIdentity(), Vec3(w, 2.4f, d)), wall);
  const Vec2 thatch[] = {{-w * 0.5f - 0.9f, 0.0f}, {w * 0.5f + 0.9f, 0.0f}, {0.0f, 3.0f}};
  MeshPtr prism = Meshes::Extrude(thatch, d + 1.0f);
  // The walls end at lift + 2.5, where the roof begins. Unlike the warehouse's, this ridge runs
  // front to back, so the extrusion needs no turn.
  b.Add(*prism, at * TRS(Vec3(0, lift + 2.5f, 0)), roof);
  // Leaning by 25 degrees shortens the ladder's rise, so it is made 1.2 times the lift: 1.2 × cos
  // 25° is about 1.09, enough to span from the ground to the deck. The negative angle tips the top
  // towards the hut.
  b.Box(at * TRS(Vec3(0, lift * 0.5f, d * 0.5f + 0.9f), AngleAxis(-25.0f, Vectors::right), Vec3(0.8f, lift * 1.2f, 0.1f)), kWood);
  windows.Box(at * TRS(Vec3(w * 0.25f, lift + 1.5f, d * 0.5f + 0.04f), QuatIdentity(), Vec3(1.0f, 0.8f, 0.06f)), kWindowGlass);
  windows.Box(at * TRS(Vec3(-w * 0.25f, lift + 1.5f, -d * 0.5f - 0.04f), QuatIdentity(), Vec3(1.0f, 0.8f, 0.06f)), kWindowGlass);
}

// A boulder or two: flattened, tilted spheres in the ground's own colour, darker.
void AddRock(MeshBuilder& b, const Mat4& at, const ThemeDef& theme, SceneryRng& rng) {
  // Three fifths of the way from the theme's first hill colour to grey. The theme must have at
  // least one hill colour.
  const Vec4 stone = Shade(Mix(theme.hills.front(), Vec4(0.5f, 0.49f, 0.47f, 1.0f), 0.6f), Uniform(rng, 0.75f, 0.95f));
  const int n = Between(rng, 1, 3);
  for (int i = 0; i < n; ++i) {
    const float s = Uniform(rng, 1.2f, 3.2f);
    // The centre rises with the size, but by less than half the flattened height, so that the
    // boulder sits partly in the ground.
    const Vec3 offset(Uniform(rng, -2.0f, 2.0f), s * 0.3f, Uniform(rng, -2.0f, 2.0f));
    // The tilt acts first and the turn about the vertical second, so the boulders lean in
    // different directions.
    const Quat tilt = AngleAxis(Uniform(rng, 0.0f, 360.0f), Vectors::up) * AngleAxis(Uniform(rng, -20.0f, 20.0f), Vectors::right);
    b.Add(UnitSphere(), at * TRS(offset, tilt, Vec3(s * 1.3f, s * 0.8f, s)), Shade(stone, Uniform(rng, 0.9f, 1.1f)));
  }
}

// Containers stacked two to three high in rows on the quay.
void AddContainers(MeshBuilder& b, const Mat4& at, SceneryRng& rng) {
  const int rows = Between(rng, 1, 3);
  const int columns = Between(rng, 2, 4);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // Drawn for each stack separately, so neighbouring stacks end at different heights, from one
      // to three containers.
      const int high = Between(rng, 1, 3);
      for (int k = 0; k < high; ++k) {
        const Vec4 paint = Shade(kContainers[static_cast<size_t>(Between(rng, 0, static_cast<int>(std::size(kContainers)) - 1))],
                                 Uniform(rng, 0.85f, 1.05f));
        // The steps slightly exceed a container's size, 2.6 against 2.44 across and 6.4 against
        // 6.06 along, which leaves narrow gaps between stacks. Upwards, 2.6 against 2.59 makes
        // them look stacked directly.
        const Vec3 centre(static_cast<float>(c) * 2.6f - static_cast<float>(columns) * 1.3f, 1.3f + 2.6f * static_cast<float>(k),
                          static_cast<float>(r) * 6.4f - static_cast<float>(rows) * 3.2f);
        b.Box(at * TRS(centre, QuatIdentity(), Vec3(2.44f, 2.59f, 6.06f)), paint);
        // The doors: a thin darker plate that stands 0.03 out of the container's +Z end.
        b.Box(at * TRS(centre + Vec3(0, 0, 3.04f), QuatIdentity(), Vec3(2.3f, 2.4f, 0.04f)), Shade(paint, 0.7f));
      }
    }
  }
}

// A harbour crane: four legs over the quay, a gantry, and the boom raised towards the water (+Z).
void AddCrane(MeshBuilder& b, MeshBuilder& windows, const Mat4& at) {
  const float span = 12.0f, h = 22.0f;
  for (float x : {-span * 0.5f, span * 0.5f}) {
    for (float z : {-5.0f, 5.0f}) b.Box(at * TRS(Vec3(x, h * 0.5f, z), QuatIdentity(), Vec3(0.7f, h, 0.7f)), kCraneYellow);
    b.Box(at * TRS(Vec3(x, h * 0.35f, 0), QuatIdentity(), Vec3(0.4f, 0.4f, 10.0f)), kCraneYellow);
  }
  // The gantry is 1.6 thick around h + 0.8, so its underside rests on the tops of the legs.
  b.Box(at * TRS(Vec3(0, h + 0.8f, 0), QuatIdentity(), Vec3(span + 1.4f, 1.6f, 11.4f)), kCraneYellow);
  b.Box(at * TRS(Vec3(0, h + 2.6f, -2.0f), QuatIdentity(), Vec3(5.0f, 2.6f, 4.0f)), kCraneYellow);
  // On the front of the cabin, which is 4 deep around z = -2 and so ends at z = 0.
  windows.Box(at * TRS(Vec3(0, h + 2.8f, 0.04f), QuatIdentity(), Vec3(3.6f, 1.2f, 0.06f)), kWindowGlass);
  // The boom, stayed from a short mast.
  b.Box(at * TRS(Vec3(0, h + 3.5f, 16.0f), AngleAxis(-12.0f, Vectors::right), Vec3(1.2f, 1.2f, 30.0f)), kCraneYellow);
  b.Box(at * TRS(Vec3(0, h + 6.0f, -3.0f), QuatIdentity(), Vec3(0.6f, 6.0f, 0.6f)), kCraneYellow);
  b.Box(at * TRS(Vec3(0, h + 7.0f, 8.0f), AngleAxis(-20.0f, Vectors::right), Vec3(0.12f, 0.12f, 22.0f)), kDark);
  b.Box(at * TRS(Vec3(0, h - 4.0f, 24.0f), QuatIdentity(), Vec3(0.1f, 14.0f, 0.1f)), kDark);
  // Hangs at height 11, where the 14 long cable above it ends.
  b.Box(at * TRS(Vec3(0, h - 11.0f, 24.0f), QuatIdentity(), Vec3(2.6f, 0.5f, 6.0f)), kDark);
}

// A lighthouse: a white tower with red bands, the lantern on a gallery.
void AddLighthouse(MeshBuilder& b, MeshBuilder& windows, const Mat4& at) {
  const float h = 22.0f;
  b.Add(UnitCylinder(), at * TRS(Vec3(0, 1.0f, 0), QuatIdentity(), Vec3(8.0f, 2.0f, 8.0f)), kConcrete);
  const int bands = 5;
  for (int i = 0; i < bands; ++i) {
    const float y0 = 2.0f + h * static_cast<float>(i) / static_cast<float>(bands);
    // Each band is narrower than the one below by 0.32, from 4.2 down to 2.92, so the tower tapers
    // in steps. Each is 4.4 high, and the five end at 24, with white at the bottom and at the top.
    const float r = 4.2f - 1.6f * static_cast<float>(i) / static_cast<float>(bands);
    b.Add(UnitCylinder(), at * TRS(Vec3(0, y0 + h / bands * 0.5f, 0), QuatIdentity(), Vec3(r, h / bands, r)), i % 2 == 0 ? kWhite : kRed);
  }
  b.Add(UnitCylinder(), at * TRS(Vec3(0, h + 2.2f, 0), QuatIdentity(), Vec3(3.8f, 0.3f, 3.8f)), kDark);
  // The lantern goes into the glass mesh. It spans 24.4 to 26.4, between the gallery and the red
  // roof.
  windows.Add(UnitCylinder(), at * TRS(Vec3(0, h + 3.4f, 0), QuatIdentity(), Vec3(2.2f, 2.0f, 2.2f)), kWindowGlass);
  b.Add(UnitCone(), at * TRS(Vec3(0, h + 5.2f, 0), QuatIdentity(), Vec3(2.8f, 1.6f, 2.8f)), kRed);
}

}  // namespace

// Compares whole names, case included, so "House" and an empty name are unknown. AddBuilding
// raises no error for such names but builds a house, so a misspelling has to be caught here.
bool KnownBuildingKind(const std::string& kind) {
  return std::any_of(std::begin(kBuildingKinds), std::end(kBuildingKinds), [&](const char* k) { return kind == k; });
}

bool KnownPropKind(const std::string& kind) {
  return std::any_of(std::begin(kPropKinds), std::end(kPropKinds), [&](const char* k) { return kind == k; });
}

// The horizontal radius to keep free around a building's centre. The largest block, 22 by 12,
// measures about 12.7 from centre to roof corner, which the 13 covers. When a builder's size range
// grows, its value here has to grow too.
float BuildingReach(const std::string& kind) {
  if (kind == "block") return 13.0f;
  if (kind == "tower") return 11.0f;
  if (kind == "warehouse") return 22.0f;
  if (kind == "hut") return 5.5f;
  // Also the answer for an unknown name, matching the fallback in AddBuilding.
  return 8.0f;  // a house, eaves included
}

float PropReach(const std::string& kind) {
  if (kind == "containers") return 11.0f;
  if (kind == "crane") return 26.0f;  // the boom reaches out
  if (kind == "lighthouse") return 6.0f;
  return 6.0f;  // a rock or three
}

// Appends one building to what the meshes already hold. The kinds take different numbers of draws
// from `rng`, so changing one building's kind also alters those built after it.
void AddBuilding(MeshBuilder& body, MeshBuilder& windows, const std::string& kind, const Mat4& at, const ThemeDef& theme,
                 SceneryRng& rng) {
  if (kind == "block") {
    AddBlock(body, windows, at, theme, rng);
  } else if (kind == "tower") {
    AddTower(body, windows, at, theme, rng);
  } else if (kind == "warehouse") {
    AddWarehouse(body, windows, at, theme, rng);
  } else if (kind == "hut") {
    AddHut(body, windows, at, theme, rng);
  } else {
    // Takes no glass mesh, so a house adds nothing to `windows`.
    AddHouse(body, at, theme, rng);
  }
}

void AddProp(MeshBuilder& body, MeshBuilder& windows, const std::string& kind, const Mat4& at, const ThemeDef& theme,
             SceneryRng& rng) {
  if (kind == "containers") {
    AddContainers(body, at, rng);
  } else if (kind == "crane") {
    // The crane and the lighthouse take no generator: they look the same each time and leave the
    // random sequence where it was.
    AddCrane(body, windows, at);
  } else if (kind == "lighthouse") {
    AddLighthouse(body, windows, at);
  } else {
    AddRock(body, at, theme, rng);
  }
}

}  // namespace rx
