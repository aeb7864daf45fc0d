/*
 * Builds the photo mode's canvas, with a back button and a hint line, and a separate object
 * carrying the PhotoMode component. The canvas root is deactivated once filled and handed to the
 * component as its photoUi, while the back button finds the component through
 * PhotoMode::Instance() when pressed.
 */
#include "scenes/PhotoModeUi.h"

#include "camera/PhotoMode.h"
#include "platform/render/Icons.h"
#include "platform/ui/UiBuild.h"

namespace rx {

namespace {
constexpr int kPhotoOrder = 45;  // over the pop-ups and the tutorial; the only canvas shown anyway
}  // namespace

PhotoMode* BuildPhotoModeUi() {
  Canvas* canvas = MakeCanvas("PhotoModeCanvas", kPhotoOrder);
  GameObject* root = canvas->gameObject();

  Button* back = MakeButton(root, "PhotoBack", UiPlace::At(UiAnchor::TopLeft, {24, -20}, {92, 92}), "", Icons::Get("circle"),
                            Vec4(0.22f, 0.27f, 0.36f, 0.85f), [](const std::string&) {
                              // Looked up at press time, since the component is created after this
                              // button; with no instance the press does nothing.
                              if (PhotoMode* photo = PhotoMode::Instance()) photo->Leave();
                            });
  back->cancelButton = true;
  Image* icon = MakeImage(back, "Icon", UiPlace::Centered({54, 54}), Icons::Get("arrow_left"));
  icon->raycastTarget = false;

  Image* plate = MakePanel(root, "PhotoHint", UiPlace::At(UiAnchor::Bottom, {0, 24}, {760, 56}), Vec4(0.05f, 0.07f, 0.11f, 0.6f),
                           28.0f);
  plate->raycastTarget = false;
  Text* hint = MakeText(plate, "Text", UiPlace::Fill(), "Drag to look around,  pinch or scroll to zoom,  Esc to go back", 24);
  hint->outline = Vec4(0.0f, 0.0f, 0.0f, 0.75f);
  hint->raycastTarget = false;
  root->SetActive(false);

  // Not a child of the canvas, so deactivating the canvas leaves this object active.
  auto* photo = GameObject::Create("PhotoMode")->AddComponent<PhotoMode>();
  photo->photoUi = root;
  return photo;
}

}  // namespace rx
