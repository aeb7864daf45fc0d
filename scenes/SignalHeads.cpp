/*
 * Turns a signal aspect into geometry: a plate with a rim added to the caller's mesh, and a
 * separate object holding the three lamps of one aspect. The lamps take their line from
 * SignalBarDirection, and plate and lamps are placed with -Z as the side the driver sees.
 */
#include "scenes/SignalHeads.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/LevelMeshes.h"

namespace rx {
Vec2 SignalBarDirection(e_TRAIN_SIGNAL aspect) {
  switch (aspect) {
    case e_TRAIN_SIGNAL::Green: return Vec2(0.0f, 1.0f);
    case e_TRAIN_SIGNAL::Yellow: return Vec2(0.70710678f, 0.70710678f);
    case e_TRAIN_SIGNAL::Red: break;
  }
  // Red ends here, and so would a value outside the enum, so the fallback is the stop bar.
  return Vec2(1.0f, 0.0f);
}

void AddSignalHeadPlate(MeshBuilder& out, const Mat4& head) {
  // The unit cylinder stands along +Y: turned to face along Z it makes a disc.
  const Quat face = AngleAxis(90.0f, Vectors::right);
  const float r = SignalHeadLook::kPlateRadius;
  out.Add(UnitCylinder(), head * TRS(Vec3(0.0f, 0.0f, 0.0f), face, Vec3(2.0f * r, 0.2f, 2.0f * r)), SignalHeadLook::kPlateColour);
  // The rim is 2.18 across against the plate's 2.0, so 0.09 shows all round; it sits 0.06 further
  // from the driver.
  out.Add(UnitCylinder(), head * TRS(Vec3(0.0f, 0.0f, 0.06f), face, Vec3(2.0f * r + 0.18f, 0.16f, 2.0f * r + 0.18f)), SignalHeadLook::kRimColour);
}

MaterialPtr SignalLampMaterial(const Vec4& color, float alpha) {
  auto material = MakeMaterial(Vec4(color.r, color.g, color.b, alpha), "SignalLamp");
  material->unlit = true;
  return material;
}

GameObject* SignalAspectLamps(const std::string& name, Transform* parent, const Vec3& centre, const Quat& facing,
                              e_TRAIN_SIGNAL aspect, const MaterialPtr& material, float size) {
  // Green gives (0, 0.62), so its lamps stand at y = -0.62, 0 and 0.62.
  const Vec2 bar = SignalBarDirection(aspect) * SignalHeadLook::kLampSpacing;
  MeshBuilder lamps;
  for (float k : {-1.0f, 0.0f, 1.0f}) {
    lamps.Add(UnitSphere(), TRS(Vec3(bar.x * k, bar.y * k, -SignalHeadLook::kLampsOut), QuatIdentity(), Vec3(size)),
              Vec4(1.0f));
  }
  GameObject* go = MakeMeshObject(name, parent, lamps.Build("SignalLamps"), material);
  go->transform()->SetPositionAndRotation(centre, facing);
  if (auto* r = go->GetComponent<Renderer>()) r->castShadows = false;
  return go;
}

}  // namespace rx
