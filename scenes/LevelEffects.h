#pragma once
// The moving touches of a level's world, placed once the world is built:
// - open water ("Water_n" pieces): its surface (the triangles of the theme's water colour) moves to an
//   object "WaterSurface" of its own with a rippled texture that UVMapping scrolls, the shore stays;
//   the rivers under bridges ("River_n" pieces, of kRiverColour) flow the same way, with the same flow;
// - station stop zones ("StationStopPoint_n"): glowingA switches them between two yellows;
// - the sky: a cloud layer around the camera ("Clouds", camfollow) that AnimatedUVs drifts, half way
//   into the scene's fog (RenderSettings, set before; the theme's when the scene has none) so that the
//   clouds lie behind everything that is not already lost in it; dimmer in a night look.
#include <memory>

#include "platform/core/Math.h"

namespace rx {

class GameObject;
class Transform;
struct ThemeDef;
struct Texture;

// The colour the level builder gives a river under a bridge.
inline const Vec4 kRiverColour{0.2f, 0.42f, 0.66f, 1.0f};

// Water and station markers of the world under `world`.
void PlaceWorldEffects(Transform* world, const ThemeDef& theme);
// The cloud layer of the scene being built; returns it.
GameObject* PlaceSkyClouds(const ThemeDef& theme);

// The shared textures (made once, tiling).
std::shared_ptr<Texture> WaterRippleTexture();
std::shared_ptr<Texture> CloudTexture();

}  // namespace rx
