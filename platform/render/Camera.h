#pragma once
// A camera: where the scene is seen from (its object's transform, looking along +Z with +Y up), the
// lens (perspective field of view or orthographic size), clip planes, per-layer cull distances, and
// how the view is cleared. Cameras draw in `depth` order, lower first, into `rect` of the screen.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Ray.h"
#include "platform/render/Mesh.h"

namespace rx {

// A camera's view volume, worked out once and tested against many objects.
struct ViewVolume {
  Vec4 planes[6];  // inward-facing (x, y, z, d): inside where dot(xyz, p) + d >= 0
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  bool spherical = false;

  // The volume a view-projection matrix maps into OpenGL's clip cube (a camera's, or the sun's for
  // its shadow map); position and forward are left as they are.
  static ViewVolume FromMatrix(const Mat4& viewProjection);
  // Whether a box is beyond `cullDistance` (its bounding sphere, along the view or from the position
  // when spherical) or wholly outside the volume.
  bool Culls(const Bounds& b, float cullDistance) const;
  // Whether a box lies wholly outside one of the six planes.
  bool Outside(const Bounds& b) const;
  // Whether the box stays wholly outside wherever it is moved along `sweep` (from where it is to
  // b.center + sweep): the path is tested in `pieces` stretches, a stretch being outside when one
  // plane has the boxes at both its ends on its outer side. A shadow caster swept along the
  // sunlight this way casts no shadow on anything the volume holds.
  bool SweptOutside(const Bounds& b, const Vec3& sweep, int pieces = 16) const;
};

enum class CameraClearFlags {
  Skybox,      // the sky of RenderSettings (the background colour when there is none)
  SolidColor,  // backgroundColor
  Depth,       // keep the colour drawn by lower cameras, clear depth only
  Nothing,
};

class Camera final : public Behaviour {
 public:
  static constexpr int kLayerCount = 32;

  float fieldOfView = 60.0f;     // vertical, degrees (perspective)
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Per layer: objects further than this are not drawn; 0 means the far clip plane.
  std::array<float, kLayerCount> layerCullDistances{};
  bool layerCullSpherical = false;  // measure from the camera's position instead of along its view
  std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: draw layer n
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // the clear colour
  float depth = 0.0f;
  Vec4 rect{0, 0, 1, 1};  // viewport x, y, width, height as fractions of the screen

  // The enabled camera tagged "MainCamera" on an active object, else the first enabled camera; null
  // when there is none.
  static Camera* main();
  // Enabled cameras on active objects, lowest depth first (ties in creation order).
  static std::vector<Camera*> allCameras();

  void Awake() override;
  void OnDestroy() override;

  // The viewport in screen pixels (x, y from the bottom-left, width, height) for the current Screen.
  Vec4 pixelRect() const;
  float aspect() const;
  // World to the camera's own space (x right, y up, z forward along the view), without scale.
  Mat4 worldToCameraMatrix() const;
  // Camera space to OpenGL clip space (x, y, z in -1 … 1 after the divide; z = -1 at the near plane).
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // Screen pixels (from the bottom-left) of a world point; z is its distance in front of the camera
  // along the view (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The world point at screen pixel (x, y) and z world units in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // The ray from the camera through a screen pixel: from the near plane (perspective) or from the
  // pixel's place on the near plane straight ahead (orthographic).
  Ray ScreenPointToRay(const Vec2& screen) const;

  ViewVolume viewVolume() const;
  // The cull distance that applies to `layer` (the far plane when its entry is 0).
  float CullDistance(int layer) const;
  // Whether an object with these world bounds on `layer` is left out: masked out, beyond its layer's
  // cull distance, or outside the view.
  bool IsCulled(const Bounds& worldBounds, int layer) const;
};

}  // namespace rx
