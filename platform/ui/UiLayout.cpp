/*
 * Builds element frames from the root canvas downwards: each rect is worked out in its parent's
 * coordinates, while scale and rotation go into the map to the screen. Collect does this for a
 * whole tree; FrameOf climbs from one object to the root and replays the same steps down. Only the
 * root's scale factor enters the map, so a nested canvas is laid out like an ordinary element.
 * Nothing is cached, so a frame is valid only until a transform above it changes.
 */
#include "platform/ui/UiLayout.h"

#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace rx {

bool Affine2::Inverse(Affine2& out) const {
  const float det = Determinant();
  // A uniform scale s has determinant s * s, so scales below about 0.000001 count as squashed.
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  Affine2 r;
  r.x = Vec2(y.y, -x.y) * inv;
  r.y = Vec2(-y.x, x.x) * inv;
  // Undoes the translation after the inverse axes are known: for scale 2 and t (10, 0) the inverse
  // has scale 0.5 and t (-5, 0).
  r.t = -(r.x * t.x + r.y * t.y);
  out = r;
  return true;
}

// Counter-clockwise with y up: 90 degrees takes (1, 0) to (0, 1).
Affine2 Affine2::Rotate(float degrees) {
  const float c = std::cos(degrees * kDeg2Rad);
  const float s = std::sin(degrees * kDeg2Rad);
  return {{c, s}, {-s, c}, {0, 0}};
}

namespace UiLayout {
namespace {

// Turn about the screen's normal of a local rotation (UI rotates about z only).
float RollDegrees(const Quat& q) {
  const Vec3 x = q * Vec3(1, 0, 0);
  if (x.x == 0.0f && x.y == 0.0f) return 0.0f;
  return std::atan2(x.y, x.x) * kRad2Deg;
}

bool IsIdentityRotation(const Quat& q) { return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f; }

void Collect(GameObject* go, const UiFrame& frame, std::vector<UiNode>& out) {
  out.push_back({go, frame});
  for (Transform* child : go->transform()->children()) {
    GameObject* c = child->gameObject();
    // Skipping a child drops its whole subtree. The object passed in at the top is not tested.
    if (!c->activeSelf() || c->pendingDestroy()) continue;
    if (Canvas* nested = c->GetComponent<Canvas>(); nested && !nested->enabled()) continue;
    Collect(c, ChildFrame(frame, c->GetComponent<RectTransform>(), *child), out);
  }
}

}  // namespace

UiFrame CanvasFrame(const Canvas& canvas) {
  const float s = canvas.scaleFactor();
  return {Affine2::Scale({s, s}), {{0, 0}, canvas.size()}};
}

UiFrame ChildFrame(const UiFrame& parent, const RectTransform* rt, const Transform& tr) {
  // Without a RectTransform an element stretches over its parent.
  const Vec2 anchorMin = rt ? rt->anchorMin : Vec2(0, 0);
  const Vec2 anchorMax = rt ? rt->anchorMax : Vec2(1, 1);
  const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
  const Vec2 sizeDelta = rt ? rt->sizeDelta : Vec2(0, 0);
  const Vec3& lp = tr.localPosition();
  const Vec2 anchored{lp.x, lp.y};

  const UiRect& p = parent.rect;
  const Vec2 aMin = p.min + p.size * anchorMin;
  const Vec2 aMax = p.min + p.size * anchorMax;
  // With a parent of 200 x 100 at (0, 0), anchors (0, 0) to (1, 1), sizeDelta (-20, -20), a
  // centred pivot and no offset, the size is 180 x 80, the pivot point (100, 50) and the rect's
  // min (10, 10). When both anchors coincide, sizeDelta is the size itself.
  const Vec2 size = (aMax - aMin) + sizeDelta;
  const Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchored;

  UiFrame f;
  // The rect stays unscaled; children anchor to it as it is and inherit the scale through
  // toScreen.
  f.rect = {pivotPoint - size * pivot, size};
  f.toScreen = parent.toScreen;
  const Vec3& ls = tr.localScale();
  const Quat& lr = tr.localRotation();
  const bool scaled = ls.x != 1.0f || ls.y != 1.0f;
  const bool rotated = !IsIdentityRotation(lr);
  if (scaled || rotated) {
    // Read right to left: pivot to the origin, scale, rotate, and back, so the pivot stays in
    // place. With scale 2 about (100, 50), the point (110, 50) lands on (120, 50).
    Affine2 local = Affine2::Translate(pivotPoint);
    if (rotated) local = local * Affine2::Rotate(RollDegrees(lr));
    if (scaled) local = local * Affine2::Scale({ls.x, ls.y});
    local = local * Affine2::Translate(-pivotPoint);
    f.toScreen = parent.toScreen * local;
  }
  return f;
}

Canvas* RootCanvasOf(const GameObject* go) {
  Canvas* root = nullptr;
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  }
  return root;
}

bool FrameOf(const GameObject* go, UiFrame& out) {
  // Also covers a null object, which has no root, before it is dereferenced below.
  Canvas* root = RootCanvasOf(go);
  if (!root) return false;
  std::vector<const Transform*> chain;  // from go up to, not including, the root canvas object
  // The root is left out because CanvasFrame already supplies its frame; for the root itself the
  // chain is empty.
  for (const Transform* t = go->transform(); t && t->gameObject() != root->gameObject(); t = t->parent()) {
    chain.push_back(t);
  }
  UiFrame f = CanvasFrame(*root);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    f = ChildFrame(f, (*it)->gameObject()->GetComponent<RectTransform>(), **it);
  }
  out = f;
  return true;
}

bool ScreenToLocal(const UiFrame& frame, Vec2 screen, Vec2& local) {
  Affine2 inv;
  if (!frame.toScreen.Inverse(inv)) return false;
  local = inv.Apply(screen);
  return true;
}

bool IsShown(const GameObject* go) {
  if (!go || !go->alive() || go->pendingDestroy()) return false;
  bool underCanvas = false;
  // Climbs past the root canvas to the top of the hierarchy, so an inactive object above the
  // canvas hides it too.
  for (const Transform* t = go->transform(); t; t = t->parent()) {
    const GameObject* g = t->gameObject();
    if (!g->activeSelf()) return false;
    if (const Canvas* c = g->GetComponent<Canvas>()) {
      if (!c->enabled()) return false;
      underCanvas = true;
    }
  }
  return underCanvas;
}

// Appends to the list without clearing it, and takes the canvases as given: the caller must pass
// only active, enabled ones.
void CollectShown(const std::vector<Canvas*>& rootCanvases, std::vector<UiNode>& out) {
  for (Canvas* canvas : rootCanvases) Collect(canvas->gameObject(), CanvasFrame(*canvas), out);
}

}  // namespace UiLayout
}  // namespace rx
