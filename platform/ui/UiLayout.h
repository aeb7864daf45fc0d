#pragma once
// Where UI elements are on screen. Drawing (BuildUiDrawList), hit-testing (EventSystem::Raycast) and
// the slider's finger mapping all go through ChildFrame, so what is drawn is what is touched.
//
// Each element has a frame: its rect in canvas units, in the coordinates of its parent's rect, and an
// affine map from those coordinates to screen pixels (bottom-left origin) that carries the canvas scale
// and every scale and rotation of the element and its ancestors.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace rx {

class Canvas;
class RectTransform;

// p' = x * p.x + y * p.y + t.
struct Affine2 {
  Vec2 x{1.0f, 0.0f};
  Vec2 y{0.0f, 1.0f};
  Vec2 t{0.0f, 0.0f};

  Vec2 Apply(Vec2 p) const { return x * p.x + y * p.y + t; }
  Vec2 ApplyVector(Vec2 v) const { return x * v.x + y * v.y; }
  float Determinant() const { return x.x * y.y - y.x * x.y; }
  // False (and `out` untouched) when the map squashes everything to a line, e.g. a scale of 0.
  bool Inverse(Affine2& out) const;
  friend Affine2 operator*(const Affine2& a, const Affine2& b) { return {a.ApplyVector(b.x), a.ApplyVector(b.y), a.Apply(b.t)}; }

  static Affine2 Translate(Vec2 d) { return {{1, 0}, {0, 1}, d}; }
  static Affine2 Scale(Vec2 s) { return {{s.x, 0}, {0, s.y}, {0, 0}}; }
  static Affine2 Rotate(float degrees);
};

struct UiRect {
  Vec2 min{0.0f, 0.0f};
  Vec2 size{0.0f, 0.0f};

  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

struct UiFrame {
  Affine2 toScreen;
  UiRect rect;
};

// A shown element, as collected for one frame.
struct UiNode {
  GameObject* object = nullptr;
  UiFrame frame;
};

namespace UiLayout {

// The whole screen in a canvas's units, mapped by its scale factor.
UiFrame CanvasFrame(const Canvas& canvas);
// The frame of an element with RectTransform `rt` (null: stretched over the parent) and Transform `tr`
// inside a parent of frame `parent`.
UiFrame ChildFrame(const UiFrame& parent, const RectTransform* rt, const Transform& tr);
// The outermost Canvas on or above `go`, or null when it is not part of a UI.
Canvas* RootCanvasOf(const GameObject* go);
// The frame of any element under a canvas (shown or not). False when there is no canvas above it.
bool FrameOf(const GameObject* go, UiFrame& out);
// A screen point in the coordinates of the frame's rect.
bool ScreenToLocal(const UiFrame& frame, Vec2 screen, Vec2& local);
// True when `go` is active, is under a canvas and every Canvas from it up to the root is enabled.
bool IsShown(const GameObject* go);
// Every shown element under the given root canvases (already in drawing order), back to front:
// parents before children, children in sibling order.
void CollectShown(const std::vector<Canvas*>& rootCanvases, std::vector<UiNode>& out);

}  // namespace UiLayout

}  // namespace rx
