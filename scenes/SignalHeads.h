#pragma once
// Position-light signal heads: a dark round plate with a light rim, and for each aspect a bar of
// three lamps through the plate's centre, so the aspect reads from the bar's shape as well as from
// its colour: horizontal for stop (Red), vertical for go (Green), diagonal for caution (Yellow). Each
// aspect's lamps are one object, which the signal shows and hides (TrainSignalHandler's lamps and
// effects). The colours come from the signal palette the stored setting picks (SignalPalette).
//
// A head's frame: origin at the plate's centre, +X to the right and +Y up as the driver sees it, +Z
// pointing away from the trains it faces. Sizes in world units.
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "state/Enums.h"

namespace rx {

class GameObject;
class MeshBuilder;
class Transform;

struct SignalHeadLook {
  static constexpr float kPlateRadius = 1.0f;
  static constexpr float kLampSpacing = 0.62f;  // centre to centre along the bar
  static constexpr float kLampSize = 0.42f;     // a lamp's diameter
  static constexpr float kGlowSize = 0.95f;     // the halo of an effect around each lamp
  static constexpr float kLampsOut = 0.3f;      // lamps stand this far in front of the plate's centre
  static constexpr Vec4 kPlateColour{0.06f, 0.06f, 0.07f, 1.0f};
  // A pale rim keeps the dark plate's outline visible against a night sky or a tunnel mouth.
  static constexpr Vec4 kRimColour{0.72f, 0.72f, 0.7f, 1.0f};
};

// The unit direction of `aspect`'s bar in the head's plane (x right, y up).
Vec2 SignalBarDirection(e_TRAIN_SIGNAL aspect);

// The plate into `out`, placed by `head` (the head's frame in the mesh's space).
void AddSignalHeadPlate(MeshBuilder& out, const Mat4& head);

// An unlit lamp material of `color` (sRGB) at `alpha`. No emission on top: unlit, the lamp is drawn in
// the palette's colour exactly (an added glow would wash it towards white or a pure primary), which is
// the colour the palette test measures.
MaterialPtr SignalLampMaterial(const Vec4& color, float alpha);

// The bar of `aspect`: an object `name` under `parent`, its frame at the head's centre `centre`
// turned by `facing`, with three spheres of diameter `size` in `material` along the bar.
GameObject* SignalAspectLamps(const std::string& name, Transform* parent, const Vec3& centre, const Quat& facing,
                              e_TRAIN_SIGNAL aspect, const MaterialPtr& material, float size);

}  // namespace rx
