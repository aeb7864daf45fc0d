#pragma once
// The rectangle of a UI element, a component beside the object's Transform.
//
// The rect is laid out in the parent's rect, in canvas units (reference pixels of the 1280 × 720
// layout): anchorMin/anchorMax are fractions of the parent rect (equal for a fixed-size element, apart
// to stretch with the parent); sizeDelta is the size beyond the anchor span (the whole size when the
// anchors meet); the pivot is the fraction of the element's own rect that sits at the anchor reference
// point plus the anchored position.
//
// The anchored position is the Transform's local position (x, y), so moving the Transform (a tween, an
// effect) moves the element; the Transform's local scale (x, y) scales the element and its children
// about the pivot, and its rotation about z turns them. Local z is ignored.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

// Common anchor points of a parent rect.
namespace UiAnchor {
inline constexpr Vec2 BottomLeft{0.0f, 0.0f};
inline constexpr Vec2 Bottom{0.5f, 0.0f};
inline constexpr Vec2 BottomRight{1.0f, 0.0f};
inline constexpr Vec2 Left{0.0f, 0.5f};
inline constexpr Vec2 Center{0.5f, 0.5f};
inline constexpr Vec2 Right{1.0f, 0.5f};
inline constexpr Vec2 TopLeft{0.0f, 1.0f};
inline constexpr Vec2 Top{0.5f, 1.0f};
inline constexpr Vec2 TopRight{1.0f, 1.0f};
}  // namespace UiAnchor

// A complete placement, for builders: `UiPlace::At(UiAnchor::BottomRight, {-120, 120}, {160, 160})`.
struct UiPlace {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};

  // Fixed size at a point of the parent; the element's own point of the same name sits there, moved
  // by `position` (so At(TopRight, {-20, -20}, …) keeps the element 20 units inside the corner).
  static UiPlace At(Vec2 anchor, Vec2 position, Vec2 size) { return {anchor, anchor, anchor, position, size}; }
  static UiPlace Centered(Vec2 size, Vec2 position = {0, 0}) { return At(UiAnchor::Center, position, size); }
  // Stretched over the parent with margins (canvas units) on each side.
  static UiPlace Stretch(float left, float bottom, float right, float top) {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f}, {-(left + right), -(bottom + top)}};
  }
  static UiPlace Fill(float margin = 0.0f) { return Stretch(margin, margin, margin, margin); }
};

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // The Transform's local (x, y).
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  void Place(const UiPlace& place);
};

}  // namespace rx
