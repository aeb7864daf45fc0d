#pragma once
// The baked shade of a level's ground: a soft darkening under and around what stands on it (trees,
// woods, houses, landmarks, the shelters and buildings of stations, tunnel hills), made
// when the level is built. The sun's shadow map covers only the first ~80 units from the camera; this
// grounds everything further off too, and deepens the shade close under things.
//
// The map is one small texture (one channel of interest, grey) over the ground plane, read at the world
// x, z: light-map u = x × s.x + s.z, v = z × s.y + s.w with s the renderer's lightmapScaleOffset. Its
// border texels are white (no shade), and it is read clamped, so the ground beyond it is as lit as ever.
// The track, the water and the hills cast no baked shade: the ground beside the rails stays as it was.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "scenes/LevelMeshes.h"

namespace rx {

class GameObject;
class MeshRenderer;
class Transform;
struct Texture;

struct GroundLightMap {
  std::shared_ptr<Texture> texture;  // null: nothing to shade
  Vec4 scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

// The scenery's casters in the order it made them, where some are not built yet (left to a streamer):
// a built one by its renderer; one to come by what its object will hold: its drawn mesh's bounds (in
// the world's space, where it will stand) and its props, each a group of its stand-in as
// MeshBuilder::SampledGroup gives it.
struct SceneryCaster {
  const MeshRenderer* built = nullptr;
  Bounds bounds;
  std::vector<MeshBuilder::SampledGroup> props;
};

// The shade cast by the scenery under `world` onto the ground plane at height `groundY`. Given
// `scenery`, the trees, woods, houses and landmarks are those, in its order, after the other casters.
GroundLightMap BakeGroundLightMap(Transform* world, float groundY, const std::vector<SceneryCaster>* scenery = nullptr);

// Bakes the map and records it on the "Ground" renderer under `world` (Tiling), with a LightMapScript
// ("GroundLightMap", under `world`) that hands it to the scene's light maps when the scene wakes.
// Returns the script's object, null when there is no ground or nothing casts shade.
GameObject* PlaceGroundLightMap(Transform* world, float groundY, const std::vector<SceneryCaster>* scenery = nullptr);

}  // namespace rx
