#include "camera/CameraAnchors.h"

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace rx {
namespace {

GameObject* AddAnchor(GameObject* engine, const char* name, const Vec3& localPosition, const Quat& localRotation) {
  GameObject* anchor = GameObject::Create(name, engine->transform());
  anchor->transform()->SetLocalPosition(localPosition);
  anchor->transform()->SetLocalRotation(localRotation);
  return anchor;
}

// A local rotation whose +Z looks from `from` towards `to` (both in the engine frame).
Quat Facing(const Vec3& from, const Vec3& to) { return LookRotation(to - from, Vectors::up); }

}  // namespace

bool CameraAnchors::AddTo(GameObject* engine, const Layout& layout) {
  if (!engine) return false;
  const float rail = -layout.originAboveRail;
  const float nose = layout.engineLength * 0.5f;

  // The driver view puts its eye 1 m behind this anchor at the same height.
  AddAnchor(engine, "DriverView",
            Vec3(layout.driverEyeSide, rail + layout.driverEyeHeight, nose - layout.driverEyeBack + 1.0f),
            QuatIdentity());

  // The orbit stands 10 m back and 3.5 … 10 m up. The anchor sits over the engine's rear half, so at
  // rest the camera stands just behind the engine's tail and looks along the whole engine at the
  // track ahead; 5 m up, the camera clears the coach roof under it by about 4 m, so that roof stays
  // a band along the bottom of the picture and the wires of an overhead line pass well below it.
  AddAnchor(engine, "FreeHandDriverView",
            Vec3(0.0f, rail + kFreeHandAnchorHeight, -layout.engineLength * 0.5f + kFreeHandBehindTail),
            QuatIdentity());

  // The free-door view eases to 50° to the right of the anchor's back (its yaw offset is -310);
  // turning the anchor by 100° moves that spot to the left side.
  const float doorYaw = layout.doorsOnLeft ? 100.0f : 0.0f;
  AddAnchor(engine, "FreeDoorView", Vec3(0.0f, rail + 1.5f, -nose - 6.0f), AngleAxis(doorYaw, Vectors::up));

  // Copy views: the anchor's pose is the camera's pose.
  // Well ahead of the nose, so the engine sits left of the middle, clear of the corner controls, with
  // the coaches running away behind it to the right; within the band beside the line that trees keep
  // clear of, high over anything that stands in it.
  const Vec3 fullFrom(-9.0f, rail + 13.0f, nose + 20.0f);
  const Vec3 fullAt(0.0f, rail + 1.5f, nose - layout.trainLength * 0.35f);
  AddAnchor(engine, "TrainFullView", fullFrom, Facing(fullFrom, fullAt));

  // Just ahead of the nose at the cab roof's height, looking ahead down the track: nothing of the
  // engine in the picture (its nose, a band of body colour along the bottom edge, would be all of it).
  const Vec3 frontFrom(0.0f, rail + 3.4f, nose + 0.8f);
  AddAnchor(engine, "TrainFrontView", frontFrom, Facing(frontFrom, frontFrom + Vec3(0.0f, -0.2f, 1.0f)));
  return true;
}

}  // namespace rx
