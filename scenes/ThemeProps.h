#pragma once
// The buildings and props that set the themes apart beyond trees and cottages: town blocks and office
// towers, harbour warehouses, container stacks and cranes, huts on stilts, boulders and lighthouses.
// Each is merged into the scenery's meshes like a house (local origin on the ground, +Z its front, +Y
// up); a building's windows go into a builder of their own, so that after dark they can be drawn lit
// (an unlit warm material) and by day in the glass colour with the rest.
#include <string>

#include "platform/core/Math.h"
#include "scenes/Scenery.h"

namespace rx {

class MeshBuilder;
struct ThemeDef;

// Building kinds a theme lists under "houses.kinds": "house", "block", "tower", "warehouse", "hut".
// Prop kinds under "props.kinds": "rock", "containers", "crane", "lighthouse".
bool KnownBuildingKind(const std::string& kind);
bool KnownPropKind(const std::string& kind);

// Half the widest extent of a building or prop of `kind` on the ground (units), for keeping it clear
// of the track and the fixed cameras.
float BuildingReach(const std::string& kind);
float PropReach(const std::string& kind);

// A building of `kind` ("house" is AddHouse; its windows stay in `body`).
void AddBuilding(MeshBuilder& body, MeshBuilder& windows, const std::string& kind, const Mat4& at, const ThemeDef& theme,
                 SceneryRng& rng);
// A prop of `kind`.
void AddProp(MeshBuilder& body, MeshBuilder& windows, const std::string& kind, const Mat4& at, const ThemeDef& theme,
             SceneryRng& rng);

// The colour of windows by day.
inline const Vec4 kWindowGlass{0.3f, 0.42f, 0.5f, 1.0f};
// Lit windows after dark.
inline const Vec4 kWindowLit{1.0f, 0.82f, 0.48f, 1.0f};

}  // namespace rx
