/*
 * Chooses which cameras are in use, converts points between world and screen, and decides which
 * objects a camera leaves out. Cameras register with the RenderSystem in Awake and leave it in
 * OnDestroy, so main and allCameras filter out disabled ones on each call. Both matrices, the
 * viewport and the view volume are worked out afresh from the public fields and the transform, so
 * changes to those take effect on the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"

namespace rx {

Camera* Camera::main() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  RenderSystem* rs = e->FindSystem<RenderSystem>();
  if (!rs) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : rs->cameras()) {
    if (!c->isActiveAndEnabled() || c->pendingDestroy_) continue;
    // A tagged camera wins at once wherever it stands in the list; an untagged one is only
    // remembered as the fallback.
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  Engine* e = Engine::CurrentOrNull();
  RenderSystem* rs = e ? e->FindSystem<RenderSystem>() : nullptr;
  if (!rs) return out;
  for (Camera* c : rs->cameras()) {
    if (c->isActiveAndEnabled() && !c->pendingDestroy_) out.push_back(c);
  }
  // The sort must be stable, or cameras of equal depth could swap their drawing order.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void Camera::Awake() { RenderSystem::Current().Add(this); }
void Camera::OnDestroy() { RenderSystem::Current().Remove(this); }

Vec4 Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // The one-pixel minimum keeps aspect and ScreenToWorldPoint from dividing by zero. A rect of
  // (0.5, 0, 0.5, 1) on an 800 by 600 screen gives (400, 0, 400, 600).
  return Vec4(rect.x * w, rect.y * h, std::max(rect.z * w, 1.0f), std::max(rect.w * h, 1.0f));
}

float Camera::aspect() const {
  Vec4 r = pixelRect();
  return r.z / r.w;
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // Only position and rotation go in, so a scaled object does not stretch its camera's view.
  Mat4 world = glm::translate(Mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  return glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
  // A perspective matrix needs a near plane above zero and a far plane beyond it, whatever the
  // fields hold.
  const float nearZ = std::max(nearClipPlane, 1e-4f);
  const float farZ = std::max(farClipPlane, nearZ + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize;
    const float w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
  }
  return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearZ, farZ);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 r = pixelRect();
  Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix() * view;
  // A point on the camera plane has no screen position; keep the division finite.
  float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  Vec2 ndc = Vec2(clip) / w;
  return Vec3(r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, view.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Vec4 r = pixelRect();
  Vec2 ndc((screen.x - r.x) / r.z * 2.0f - 1.0f, (screen.y - r.y) / r.w * 2.0f - 1.0f);
  Vec3 local;
  if (orthographic) {
    local = Vec3(ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, screen.z);
  } else {
    float halfH = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // The view widens with distance: at a 90° field of view the half height factor is 1, so 10
    // units ahead the top edge is 10 units above the centre.
    local = Vec3(ndc.x * halfH * aspect() * screen.z, ndc.y * halfH * screen.z, screen.z);
  }
  const Transform* t = transform();
  return t->position() + t->rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const float nearZ = std::max(nearClipPlane, 1e-4f);
  Vec3 start = ScreenToWorldPoint(Vec3(screen, nearZ));
  if (orthographic) return Ray(start, transform()->forward());
  // Both rays start on the near plane, so hit distances count from there and not from the camera.
  // The clamped nearZ keeps this difference from being zero, and Ray normalises it.
  return Ray(start, start - transform()->position());
}

float Camera::CullDistance(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return farClipPlane;
  float d = layerCullDistances[static_cast<size_t>(layer)];
  // With the far plane at 1000, an entry of 200 gives 200 and one of 5000 gives 1000.
  return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

ViewVolume ViewVolume::FromMatrix(const Mat4& viewProjection) {
  ViewVolume v;
  // The six planes from the rows of the combined matrix (Gribb and Hartmann).
  const Mat4 m = glm::transpose(viewProjection);
  // After the transpose m[i] is row i. Clip space keeps -w <= x <= w, so row 3 plus row 0 is the
  // left plane and row 3 minus row 0 the right; y and z follow alike.
  const Vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (int i = 0; i < 6; ++i) {
    float len = glm::length(Vec3(planes[i]));
    // Unit normals make plane distances world units. A plane without a normal becomes one that
    // holds every point.
    v.planes[i] = len > 0.0f ? planes[i] / len : Vec4(0, 0, 0, 1);
  }
  return v;
}

ViewVolume Camera::viewVolume() const {
  ViewVolume v = ViewVolume::FromMatrix(viewProjectionMatrix());
  v.position = transform()->position();
  v.forward = transform()->forward();
  v.spherical = layerCullSpherical;
  return v;
}

// Errs towards keeping: a box beyond a corner of the volume, but not wholly behind any single
// plane, is reported as not outside.
bool ViewVolume::Outside(const Bounds& b) const {
  for (const Vec4& p : planes) {
    // The box's reach towards the plane's normal: its centre's distance less this is its nearest corner's.
    const float reach = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
    if (glm::dot(Vec3(p), b.center) + p.w < -reach) return true;
  }
  return false;
}

bool ViewVolume::SweptOutside(const Bounds& b, const Vec3& sweep, int pieces) const {
  pieces = std::max(pieces, 1);
  for (int k = 0; k < pieces; ++k) {
    const Vec3 from = b.center + sweep * (static_cast<float>(k) / static_cast<float>(pieces));
    const Vec3 to = b.center + sweep * (static_cast<float>(k + 1) / static_cast<float>(pieces));
    bool separated = false;
    for (const Vec4& p : planes) {
      const float reach = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
      const Vec3 n(p);
      // The outer side of a plane is convex, so if both ends lie there, so does everything
      // between. Each stretch may use a different plane, which is why more pieces can rule out
      // more boxes.
      if (glm::dot(n, from) + p.w < -reach && glm::dot(n, to) + p.w < -reach) {
        separated = true;
        break;
      }
    }
    if (!separated) return false;
  }
  return true;
}

bool ViewVolume::Culls(const Bounds& b, float cullDistance) const {
  // The distance is the bounding sphere's: a large merged mesh is kept while its sphere reaches
  // within the distance.
  const float radius = glm::length(b.extents);
  const float dist = spherical ? glm::length(b.center - position) : glm::dot(b.center - position, forward);
  // At distance 210 with radius 20 and a limit of 200, the near side is at 190, so the box goes on
  // to the plane test.
  if (dist - radius > cullDistance) return true;
  return Outside(b);
}

bool Camera::IsCulled(const Bounds& b, int layer) const {
  // A layer outside 0 to 31 has no mask bit; it skips this test and gets the far plane as its cull
  // distance.
  if (layer >= 0 && layer < kLayerCount && !(cullingMask & (1u << layer))) return true;
  // The volume is rebuilt on every call; to test many objects, take viewVolume once and call Culls
  // on it.
  return viewVolume().Culls(b, CullDistance(layer));
}

}  // namespace rx
