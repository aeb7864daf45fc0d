/*
 * Maps screen points to a value and the value to anchors for the fill and handle. A press or drag
 * becomes a 0 … 1 position along the track, flipped for reversed directions, and goes through
 * SetValue, which constrains it, places the visuals and then notifies. One finger at a time owns
 * the drag, the latest to press.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"

namespace rx {

float Slider::Constrain(float v) const {
  // Sorted bounds keep the clamp valid when minValue is above maxValue.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  // The old value is read under the current range: if 8 is stored and maxValue has since dropped
  // to 5, SetValue(5) reports no change.
  const float before = value();
  value_ = Constrain(v);
  UpdateVisuals();
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, value()); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  // RightToLeft at 0.25 gives 0.75: the fill spans 0.75 … 1 and the handle sits at 0.75.
  const float at = isReversed() ? 1.0f - t : t;  // position from the left / bottom
  const int axis = isVertical() ? 1 : 0;
  if (RectTransform* fill = fillRect.get()) {
    Vec2 mn{0, 0};
    Vec2 mx{1, 1};
    if (isReversed()) {
      mn[axis] = at;
    } else {
      mx[axis] = at;
    }
    fill->SetAnchors(mn, mx);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 mn{0, 0};
    Vec2 mx{1, 1};
    mn[axis] = mx[axis] = at;
    handle->SetAnchors(mn, mx);
  }
}

const GameObject* Slider::TrackObject() const {
  for (const RectTransform* r : {handleRect.get(), fillRect.get()}) {
    if (r && r->transform()->parent()) return r->transform()->parent()->gameObject();
  }
  return gameObject();
}

bool Slider::NormalizedAt(Vec2 screen, float& t) const {
  UiFrame frame;
  if (!UiLayout::FrameOf(TrackObject(), frame)) return false;
  Vec2 local;
  if (!UiLayout::ScreenToLocal(frame, screen, local)) return false;
  const int axis = isVertical() ? 1 : 0;
  const float length = frame.rect.size[axis];
  // A collapsed track has no positions and would divide by zero.
  if (length <= 0.0f) return false;
  t = Mathf::Clamp01((local[axis] - frame.rect.min[axis]) / length);
  if (isReversed()) t = 1.0f - t;
  return true;
}

bool Slider::ScreenPointAt(float t, Vec2& screen) const {
  UiFrame frame;
  if (!UiLayout::FrameOf(TrackObject(), frame)) return false;
  const int axis = isVertical() ? 1 : 0;
  if (isReversed()) t = 1.0f - t;
  Vec2 local = frame.rect.center();
  local[axis] = frame.rect.min[axis] + Mathf::Clamp01(t) * frame.rect.size[axis];
  screen = frame.toScreen.Apply(local);
  return true;
}

void Slider::Awake() { UpdateVisuals(); }

// Repeated each frame because the range and direction are public fields that can change without a
// call.
void Slider::LateUpdate() { UpdateVisuals(); }

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  onPointerDown.Invoke();
  // Key bindings and scripts set the value themselves (EventSystem::DragSliderTo).
  if (!interactable || e.pointerId >= EventSystem::kVirtualPointerBase) return;
  float t = 0.0f;
  if (!NormalizedAt(e.position, t)) return;
  dragPointer_ = e.pointerId;
  grabOffset_ = 0.0f;
  UiFrame handleFrame;
  Vec2 local;
  if (handleRect && UiLayout::FrameOf(handleRect->gameObject(), handleFrame) &&
      UiLayout::ScreenToLocal(handleFrame, e.position, local) && handleFrame.rect.Contains(local)) {
    // A touch at 0.53 with the value at 0.50 stores 0.03; dragging to 0.63 then sets 0.60.
    grabOffset_ = t - normalizedValue();  // grabbed the handle: it does not jump under the finger
    return;
  }
  SetNormalizedValue(t);
}

void Slider::OnDrag(const PointerEventData& e) {
  if (!interactable || e.pointerId != dragPointer_) return;
  float t = 0.0f;
  if (NormalizedAt(e.position, t)) SetNormalizedValue(t - grabOffset_);
}

void Slider::OnPointerUp(const PointerEventData& e) {
  Selectable::OnPointerUp(e);
  // Cleared before the listeners run; another pointer's lift leaves the drag going.
  if (e.pointerId == dragPointer_) dragPointer_ = -1;
  onPointerUp.Invoke();
}

}  // namespace rx
