#pragma once
// The root of a UI layout. Everything under an enabled Canvas is drawn and can be touched; disabling
// the Canvas hides all of it at once (its objects stay active and keep running).
//
// Scaling: the layout is made for `referenceResolution` (1280 × 720). The canvas scales it by
// scaleFactor = min(W / 1280, H / 720) for a window of W × H pixels, so the reference layout always
// fits and keeps its proportions; the canvas then covers the whole window, W / scaleFactor by
// H / scaleFactor canvas units (one side 1280 or 720, the other at least as long). Anchors are fractions
// of that real screen, so an element anchored to a corner stays in the corner on any aspect ratio.
//
// Root canvases (no Canvas above them) draw in `sortingOrder`, higher on top, ties in the order they
// were first enabled; a root canvas's own Transform and RectTransform are ignored (it is the screen). A Canvas nested under another draws in place with its parent's scale; its
// enabled flag still hides its own part.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

enum class CanvasScaleMode {
  ScaleWithScreenSize,  // as above
  ConstantPixelSize,    // one canvas unit = one screen pixel
};

class Canvas final : public Behaviour {
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{1280.0f, 720.0f};
  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;

  // Screen pixels per canvas unit for the current Screen size.
  float scaleFactor() const;
  // The screen in canvas units.
  Vec2 size() const;
  // Order among canvases of equal sortingOrder (first enabled first); -1 until first enabled.
  int registrationOrder() const { return registrationOrder_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  int registrationOrder_ = -1;
};

}  // namespace rx
