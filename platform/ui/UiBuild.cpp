/*
 * Assembles UI objects with their components in one call, from a bare element to a complete
 * slider. The public Make functions open a BuildScope, create a placed child through NewElement,
 * add and configure components, and return the main one. MakeButton and MakeSlider call the
 * smaller builders for their children, so their scopes nest.
 */
#include "platform/ui/UiBuild.h"

#include "platform/core/Engine.h"

namespace rx {
namespace {

// Opens no BuildScope of its own; each caller has one open first.
GameObject* NewElement(UiParent parent, const std::string& name, const UiPlace& place) {
  GameObject* go = GameObject::Create(name, parent.transform);
  RectOf(go)->Place(place);
  return go;
}

}  // namespace

// Adds a rect only when none is there, so it serves both to create one and to fetch it later from
// a finished element.
RectTransform* RectOf(GameObject* go) {
  if (RectTransform* rt = go->GetComponent<RectTransform>()) return rt;
  return go->AddComponent<RectTransform>();
}

Canvas* MakeCanvas(const std::string& name, int sortingOrder, UiParent parent) {
  BuildScope scope;
  GameObject* go = NewElement(parent, name, UiPlace::Fill());
  auto* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

RectTransform* MakeElement(UiParent parent, const std::string& name, const UiPlace& place) {
  BuildScope scope;
  return RectOf(NewElement(parent, name, place));
}

Image* MakePanel(UiParent parent, const std::string& name, const UiPlace& place, Vec4 color, float cornerRadius) {
  BuildScope scope;
  auto* image = NewElement(parent, name, place)->AddComponent<Image>();
  image->color = color;
  image->cornerRadius = cornerRadius;
  return image;
}

Image* MakeImage(UiParent parent, const std::string& name, const UiPlace& place, std::shared_ptr<Sprite> sprite, Vec4 color) {
  BuildScope scope;
  auto* image = NewElement(parent, name, place)->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  return image;
}

Text* MakeText(UiParent parent, const std::string& name, const UiPlace& place, const std::string& text, int fontSize,
               Vec4 color, TextAlign alignment) {
  BuildScope scope;
  auto* label = NewElement(parent, name, place)->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  // Pointers pass through the label to whatever lies below, such as the background of its button.
  label->raycastTarget = false;
  return label;
}

Button* MakeButton(UiParent parent, const std::string& name, const UiPlace& place, const std::string& label,
                   std::shared_ptr<Sprite> icon, Vec4 color, std::function<void(const std::string&)> onClick) {
  BuildScope scope;
  GameObject* go = NewElement(parent, name, place);
  auto* background = go->AddComponent<Image>();
  background->color = color;
  if (icon) {
    background->sprite = std::move(icon);
  } else {
    background->cornerRadius = 12.0f;
  }
  auto* button = go->AddComponent<Button>();
  button->targetGraphic = background;
  // An empty callback leaves the button's own onClick untouched.
  if (onClick) button->onClick = std::move(onClick);
  if (!label.empty()) MakeText(go, "Text", UiPlace::Fill(), label, 28, Vec4(0.1f, 0.1f, 0.1f, 1.0f));
  return button;
}

Slider* MakeSlider(UiParent parent, const std::string& name, const UiPlace& place, SliderDirection direction,
                   float minValue, float maxValue, float value, bool wholeNumbers) {
  BuildScope scope;
  GameObject* go = NewElement(parent, name, place);
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  // The size across the slider, so `place` needs meeting anchors on that axis. A 300 × 40
  // horizontal slider gets inset 20 and a track 260 long, and at either end the handle's edge
  // meets the slider's edge.
  const float thickness = vertical ? place.size.x : place.size.y;
  const float inset = thickness * 0.5f;

  MakePanel(go, "Background", UiPlace::Fill(), Vec4(0.08f, 0.08f, 0.1f, 0.6f), inset);
  // Fill and handle share the inset track, so the fill ends under the handle's centre.
  const UiPlace track = vertical ? UiPlace::Stretch(0, inset, 0, inset) : UiPlace::Stretch(inset, 0, inset, 0);
  RectTransform* fillArea = MakeElement(go, "Fill Area", track);
  Image* fill = MakePanel(fillArea, "Fill", UiPlace::Fill(), Vec4(0.25f, 0.7f, 1.0f, 0.9f));
  // Presses on the fill fall through to the background, which belongs to the same slider.
  fill->raycastTarget = false;
  const UiPlace slideArea = track;
  RectTransform* handleArea = MakeElement(go, "Handle Slide Area", slideArea);
  // In the 300 × 40 case the handle ends up 40 × 40, and corner radius 20 makes it round.
  Image* handle = MakePanel(handleArea, "Handle", UiPlace::Fill(), Vec4(1.0f), inset);
  // The slider places the handle's anchors at the value; the size along the track is its thickness.
  RectOf(handle->gameObject())->sizeDelta = vertical ? Vec2(0.0f, thickness) : Vec2(thickness, 0.0f);

  auto* slider = go->AddComponent<Slider>();
  slider->direction = direction;
  slider->minValue = minValue;
  slider->maxValue = maxValue;
  slider->wholeNumbers = wholeNumbers;
  slider->fillRect = RectOf(fill->gameObject());
  slider->handleRect = RectOf(handle->gameObject());
  slider->targetGraphic = handle;
  // Set last, because the value is constrained to the range and shown through the rects assigned
  // above. Under the default 0 … 1 range, 50 would be cut to 1.
  slider->SetValueWithoutNotify(value);
  return slider;
}

}  // namespace rx
