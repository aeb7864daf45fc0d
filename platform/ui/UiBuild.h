#pragma once
// One-call builders for scene code: a canvas, a panel, an image, a text, a button, a slider. Each opens
// a build scope, so the components wake with their fields set (inside a scene builder the scene's own
// scope is used). Parents can be given as a Transform, a GameObject or any of its components:
//
//   Canvas* hud = MakeCanvas("GamePlayUICanvas", 1);
//   Button* horn = MakeButton(hud, "Horn", UiPlace::At(UiAnchor::BottomLeft, {40, 40}, {140, 140}), "", hornIcon);
//   horn->onClick = [](const std::string& name) { … };
//   Slider* accel = MakeSlider(hud, "Accelerometer", UiPlace::At(UiAnchor::BottomRight, {-60, 60}, {90, 360}),
//                              SliderDirection::BottomToTop, 0.0f, 1.0f, 0.0f);
#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rx {

// Anything that names a parent object.
struct UiParent {
  Transform* transform = nullptr;
  UiParent(std::nullptr_t) {}
  UiParent(Transform* t) : transform(t) {}
  UiParent(GameObject* go) : transform(go ? go->transform() : nullptr) {}
  UiParent(const Component* c) : transform(c ? c->transform() : nullptr) {}
};

// The RectTransform of an object, added when missing.
RectTransform* RectOf(GameObject* go);

// A root canvas (or a nested one under `parent`) covering the screen.
Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, UiParent parent = nullptr);
// An empty element (a group to lay others out in).
RectTransform* MakeElement(UiParent parent, const std::string& name, const UiPlace& place);
// A solid panel; a corner radius rounds it.
Image* MakePanel(UiParent parent, const std::string& name, const UiPlace& place, Vec4 color, float cornerRadius = 0.0f);
Image* MakeImage(UiParent parent, const std::string& name, const UiPlace& place, std::shared_ptr<Sprite> sprite,
                 Vec4 color = Vec4(1.0f));
// A label; it does not catch pointers (what lies below gets them).
Text* MakeText(UiParent parent, const std::string& name, const UiPlace& place, const std::string& text, int fontSize = 24,
               Vec4 color = Vec4(1.0f), TextAlign alignment = TextAlign::MiddleCenter);
// A button with a background image (the icon sprite when given, else a rounded panel of `color`) and,
// when `label` is not empty, a child text "Text" over it.
Button* MakeButton(UiParent parent, const std::string& name, const UiPlace& place, const std::string& label = "",
                   std::shared_ptr<Sprite> icon = nullptr, Vec4 color = Vec4(1.0f),
                   std::function<void(const std::string&)> onClick = {});
// A slider with children "Background", "Fill Area"/"Fill" and "Handle Slide Area"/"Handle". The handle
// is a square as thick as the slider; the track is inset by half of it at both ends.
Slider* MakeSlider(UiParent parent, const std::string& name, const UiPlace& place, SliderDirection direction,
                   float minValue, float maxValue, float value, bool wholeNumbers = false);

}  // namespace rx
