#pragma once
// A value between minValue and maxValue set by dragging. Putting a finger on the track jumps the value
// there; putting it on the handle grabs the handle where it was touched; moving the finger then moves
// the value. With wholeNumbers the value is always rounded. The fill child spans from the start to the
// value and the handle child sits at the value (MakeSlider builds both).
//
// onValueChanged reports every change (from a finger, a key binding, a script or SetValue); onPointerUp
// reports the finger lifting, so a component can spring the slider back (a steering slider returning
// to 0). A slider that is not interactable ignores fingers; SetValue still works.
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace rx {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    // spans start … value
  Ref<RectTransform> handleRect;  // sits at the value; its parent rect is the track a finger drags along
  UiEvent<float> onValueChanged;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

  // The value, kept within the range and rounded when wholeNumbers.
  float value() const { return Constrain(value_); }
  // Sets the value and reports the change (only if it changed).
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  bool isVertical() const { return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom; }
  bool isReversed() const { return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom; }

  // Places the fill and the handle for the current value (done on every change and every frame).
  void UpdateVisuals();
  // The normalised position (0 … 1 along the slider's direction) under a screen point.
  bool NormalizedAt(Vec2 screen, float& t) const;
  // The screen point at normalised position `t` on the middle line of the track.
  bool ScreenPointAt(float t, Vec2& screen) const;

  void Awake() override;
  void LateUpdate() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;

 private:
  float Constrain(float v) const;
  const GameObject* TrackObject() const;

  float value_ = 0.0f;
  int dragPointer_ = -1;    // the finger that moves the value (the last one put down)
  float grabOffset_ = 0.0f;  // normalised distance from the handle's centre where the finger grabbed it
};

}  // namespace rx
