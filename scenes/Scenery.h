#pragma once
// What stands around a level's track, by theme: the ground, hills on the horizon, trees, houses and
// telegraph poles, and the props the builder places at stations, crossings and limits (shelters,
// station buildings, passengers, signs, gate arms).
//
// Scenery is merged into one mesh per 100 units of route and kind, on the layers the driving camera
// culls at 200 units (8 trees, 9 houses, 10 small props near the track); the woods far off the line,
// the ground and the hills stay on layer 0 so the horizon is always there (the renderer leaves out what
// lies beyond the fog). Trees and woods carry stand-ins with fewer facets for beyond 100 units, each
// tree a group of its mesh so that the renderer can swap them cell by cell; the hills and woods cast
// no shadow (they stand too far off the line for it to be seen). The ground is a texture on a few large
// squares. Placement is drawn from the level's own seed, so a level looks the same every time and
// never takes numbers from the game's random source.
//
// The trees, woods and poles of a level can be built chunk by chunk as the cameras come near
// (SceneryStreamer): each chunk is placed when the level is built, its numbers drawn in the order
// building everything at once draws them, and built later from where its draws began, so it comes
// out the same whenever it is built.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace rx {

class LevelRoute;
class MeshBuilder;
class SceneryStreamer;
struct SceneryCaster;
class Transform;
struct LevelDef;
struct ThemeDef;

namespace SceneryLayer {
inline constexpr int kTrees = 8;
inline constexpr int kHouses = 9;
inline constexpr int kProps = 10;
inline constexpr int kPeople = 11;
}  // namespace SceneryLayer

// A stretch of route where scenery keeps clear of the track: nothing within `left` units on the left
// or `right` units on the right between `from` and `to`.
struct KeepClear {
  float from = 0.0f;
  float to = 0.0f;
  float left = 0.0f;
  float right = 0.0f;
};

// A spot scenery keeps clear of all round (a fixed camera's lens): nothing within `radius` units of
// `at` on the ground plane.
struct KeepClearSpot {
  Vec3 at{0.0f};
  float radius = 0.0f;
};

using SceneryRng = std::mt19937;

// Ground, hills, trees, houses and poles along the route, under `parent`. Given `later`, the trees,
// woods and poles are placed and handed to it chunk by chunk, to be built under `parent` (its object)
// as they come into sight; the rest is built now. With `casters`, the shade casters among them (trees
// and woods still to come, houses and landmarks built) are listed there in the order they were placed,
// for the ground's baked shade (BakeGroundLightMap).
void BuildScenery(const LevelRoute& route, const LevelDef& level, const ThemeDef& theme,
                  const std::vector<KeepClear>& keepClear, const std::vector<KeepClearSpot>& spots,
                  Transform* parent, SceneryStreamer* later = nullptr, std::vector<SceneryCaster>* casters = nullptr);

// ---- Props (local origin on the ground, +Z their front, +Y up) ----
// A tree; with `standIn`, the same tree with fewer facets goes into it too (MeshRenderer::lodMesh),
// fewer still when it is `farOff` (never seen near).
void AddTree(MeshBuilder& b, const std::string& kind, const Mat4& at, const ThemeDef& theme, SceneryRng& rng,
             MeshBuilder* standIn = nullptr, bool farOff = false);
void AddHouse(MeshBuilder& b, const Mat4& at, const ThemeDef& theme, SceneryRng& rng);
// A station building, its front (with the door) towards +Z, in the theme's style (a country station
// with a gabled roof, a timber chalet in the snow and the mountains, a flat-roofed adobe hall in the
// desert, a brick hall with a clock turret in a town or harbour, a thatched hall on stilts in the
// jungle), `width` units along its front (about 14 … 28: bigger stations get bigger buildings), the
// station's `name` over the entrance.
void AddStationBuilding(MeshBuilder& b, const Mat4& at, const ThemeDef& theme, const std::string& name = "",
                        float width = 18.0f);
// A station's name board on two legs, the name on both faces (+Z and -Z), the board's middle
// `middle` units up; the board grows with the name up to 5 units and the letters (0.42 tall) shrink
// beyond that. `size` scales the board, its letters and legs' thickness (not the legs' length).
void AddNameBoard(MeshBuilder& b, const Mat4& at, const std::string& name, const ThemeDef& theme, float size = 1.0f,
                  float middle = 2.45f);
// A platform shelter open towards +Z (the track), `length` long.
void AddShelter(MeshBuilder& b, const Mat4& at, float length, const ThemeDef& theme);
void AddLampPost(MeshBuilder& b, const Mat4& at);
// A speed-limit sign facing -Z (the train coming), showing `limit`.
void AddLimitSign(MeshBuilder& b, const Mat4& at, int limit);
// A whistle board ("W") before a crossing, facing -Z.
void AddWhistleBoard(MeshBuilder& b, const Mat4& at);
// A countdown board with `stripes` stripes before a station, facing -Z.
void AddCountdownBoard(MeshBuilder& b, const Mat4& at, int stripes);
// A crossbuck (the X sign of a level crossing), facing -Z.
void AddCrossbuck(MeshBuilder& b, const Mat4& at);
// A gate post; its arm is built apart (GateArmMesh) because it turns.
void AddGatePost(MeshBuilder& b, const Mat4& at);
// A gate arm `length` long along +Z from its pivot.
MeshPtr GateArmMesh(float length);
// A yellow "STOP" board at a platform's end, facing -Z.
void AddStopBoard(MeshBuilder& b, const Mat4& at);
void AddBufferStop(MeshBuilder& b, const Mat4& at);

}  // namespace rx
