/*
 * Builds the shared interface pieces of the menu scenes: labels, buttons, page headings, the coin
 * read-out, and the roots of pages and pop-ups. Each button passes through Pressable for its press
 * effect, and its icon or caption is added as a child laid out from the size in the button's
 * UiPlace. Pages and pop-ups are built inactive with a ButtonAnims group on their root, and
 * SlideIn configures the MoveUIBase of an element inside them. No state is kept between calls: the
 * caller fills what it gets back and activates the root to show it.
 */
#include "scenes/MenuWidgets.h"

#include <algorithm>
#include <cmath>

#include "frontend/ButtonAnims.h"
#include "frontend/MenuPopUp.h"
#include "frontend/MoveUIBase.h"
#include "frontend/UIButtonClickAnimation.h"
#include "platform/core/Engine.h"
#include "platform/render/Icons.h"
#include "platform/ui/Button.h"

namespace rx {
namespace {

// Hands back the button it was given, so that a MakeButton call can be wrapped in place.
Button* Pressable(Button* b) {
  b->gameObject()->AddComponent<UIButtonClickAnimation>();
  return b;
}

// The icon takes no raycasts, so a press on it goes to the button beneath.
Image* Icon(UiParent parent, const char* icon, const UiPlace& place, Vec4 color = MenuLook::kWhite) {
  Image* i = MakeImage(parent, "Icon", place, Icons::Get(icon), color);
  i->raycastTarget = false;
  return i;
}

}  // namespace

Text* MenuLabel(UiParent parent, const std::string& name, const UiPlace& place, const std::string& text, int size, Vec4 color,
                TextAlign align, bool bold) {
  Text* t = MakeText(parent, name, place, text, size, color, align);
  t->bold = bold;
  t->outline = MenuLook::kOutline;
  return t;
}

Button* MenuRoundButton(UiParent parent, const std::string& name, const UiPlace& place, const char* icon, Vec4 plate,
                        ClickFn onClick) {
  Button* b = Pressable(MakeButton(parent, name, place, "", Icons::Get("plate"), plate, std::move(onClick)));
  // The shorter side sets the icon, which keeps it square on an uneven plate: 92 by 80 gives an
  // icon of about 45 units.
  const float size = std::min(place.size.x, place.size.y);
  Icon(b, icon, UiPlace::Centered({size * 0.56f, size * 0.56f}));
  return b;
}

Button* MenuWideButton(UiParent parent, const std::string& name, const UiPlace& place, const char* icon,
                       const std::string& caption, Vec4 plate, ClickFn onClick, int fontSize) {
  Button* b = Pressable(MakeButton(parent, name, place, "", nullptr, plate, std::move(onClick)));
  const float h = place.size.y;
  if (Image* bg = b->gameObject()->GetComponent<Image>()) bg->cornerRadius = h * 0.5f;
  if (icon) Icon(b, icon, UiPlace::At(UiAnchor::Left, {h * 0.32f, 0.0f}, {h * 0.56f, h * 0.56f}));
  // A fontSize of zero or less derives the size from the height and drops the fraction: a button
  // 80 high gets 28.
  const int size = fontSize > 0 ? fontSize : static_cast<int>(h * 0.36f);
  // The icon's offset and width add up to 0.88 of the height, so the caption starts at 0.95 to
  // stay clear of it. Without an icon both sides get the same 0.3 inset.
  MenuLabel(b, "Caption", UiPlace::Stretch(icon ? h * 0.95f : h * 0.3f, 0, h * 0.3f, 0), caption, size);
  return b;
}

Button* MenuTile(UiParent parent, const std::string& name, const UiPlace& place, const char* icon, const std::string& title,
                 const std::string& line, Vec4 plate, ClickFn onClick) {
  Button* b = Pressable(MakeButton(parent, name, place, "", nullptr, plate, std::move(onClick)));
  const Vec2 s = place.size;
  if (Image* bg = b->gameObject()->GetComponent<Image>()) bg->cornerRadius = 28.0f;
  // A lighter band across the top gives the tile some depth.
  Image* shine = MakePanel(b, "Shine", UiPlace::Stretch(10, s.y * 0.56f, 10, 10), Vec4(1, 1, 1, 0.1f), 22.0f);
  shine->raycastTarget = false;
  // Positions and the icon scale with the tile's height, but the font sizes and the heights of the
  // text boxes are fixed, so a much smaller tile needs those changed too.
  Icon(b, icon, UiPlace::At(UiAnchor::Top, {0.0f, -s.y * 0.1f}, {s.y * 0.36f, s.y * 0.36f}));
  MenuLabel(b, "Title", UiPlace::At(UiAnchor::Bottom, {0.0f, s.y * 0.22f}, {s.x - 24.0f, 52.0f}), title, 40);
  MenuLabel(b, "Line", UiPlace::At(UiAnchor::Bottom, {0.0f, s.y * 0.08f}, {s.x - 24.0f, 34.0f}), line, 20,
            Vec4(1, 1, 1, 0.88f), TextAlign::MiddleCenter, false);
  return b;
}

// Only the larger component of `offset` counts, and a tie goes to the vertical. Its sign becomes a
// flag and its size a whole number: {0, -760} gives yDir with `up` false and an addValue of 760. A
// fraction of a unit is dropped.
MoveUIBase* SlideIn(GameObject* element, Vec2 offset, float delay, float seconds) {
  auto* slide = element->AddComponent<MoveUIBase>();
  const bool horizontal = std::fabs(offset.x) > std::fabs(offset.y);
  const float distance = horizontal ? offset.x : offset.y;
  slide->xDir = horizontal;
  slide->yDir = !horizontal;
  slide->left = horizontal && distance < 0.0f;
  slide->up = !horizontal && distance > 0.0f;
  slide->addValue = static_cast<int>(std::fabs(distance));
  slide->reverseOffset = slide->addValue;
  slide->time = seconds;
  slide->delay = delay;
  // The delay staggers only the way in; the way out has none.
  slide->revdelay = 0.0f;
  slide->effectType = Ease::OutBack;
  return slide;
}

GameObject* MenuPageRoot(UiParent parent, const std::string& name) {
  BuildScope scope;
  RectTransform* rt = MakeElement(parent, name, UiPlace::Fill());
  GameObject* go = rt->gameObject();
  auto* group = go->AddComponent<ButtonAnims>();
  group->mb_IsOnStart = true;
  group->showOnEnable = true;
  go->SetActive(false);
  return go;
}

// The caller deals with two objects: content goes into the returned panel, while the root, written
// to `rootOut` unless that is null, is the one to activate, since it holds the backdrop, MenuPopUp
// and the animation group.
RectTransform* MenuPopUpPanel(UiParent parent, const std::string& name, Vec2 size, const std::string& title, Vec4 accent,
                              GameObject** rootOut) {
  BuildScope scope;
  Image* backdrop = MakePanel(parent, name, UiPlace::Fill(), Vec4(0.0f, 0.0f, 0.0f, 0.55f));
  GameObject* root = backdrop->gameObject();
  auto* group = root->AddComponent<ButtonAnims>();
  group->mb_IsOnStart = true;
  group->showOnEnable = true;
  auto* popUp = root->AddComponent<MenuPopUp>();
  popUp->hideSeconds = 0.3f;

  Image* panel = MakePanel(root, "Panel", UiPlace::Centered(size), MenuLook::kPanel, 26.0f);
  // The panel comes from 760 units below its place. At the 720-unit reference height the screen
  // ends 360 below the centre, so a panel less than 800 high starts wholly out of sight.
  MoveUIBase* slide = SlideIn(panel->gameObject(), {0.0f, -760.0f}, 0.0f, 0.4f);
  slide->time = 0.4f;
  // A bottom inset of the height less 84 leaves a strip 84 units high at the top, which the title
  // shares.
  MakePanel(panel, "TitleBar", UiPlace::Stretch(0, size.y - 84.0f, 0, 0), accent, 26.0f)->raycastTarget = false;
  MenuLabel(panel, "Title", UiPlace::Stretch(24, size.y - 84.0f, 24, 0), title, 38);
  root->SetActive(false);
  if (rootOut) *rootOut = root;
  return RectOf(panel->gameObject());
}

Text* CoinPill(UiParent parent, const std::string& name, const UiPlace& place, const std::string& plusName, ClickFn onPlus) {
  Image* pill = MakePanel(parent, name, place, MenuLook::kPanelSoft, place.size.y * 0.5f);
  pill->raycastTarget = false;
  const float h = place.size.y;
  Image* coin = MakeImage(pill, "Coin", UiPlace::At(UiAnchor::Left, {h * 0.12f, 0.0f}, {h * 0.8f, h * 0.8f}),
                          Icons::Get("coin"), MenuLook::kGold);
  coin->raycastTarget = false;
  // The plus button's width and margin take 0.92 of the height, so the amount stops at 1.05. On a
  // pill 60 high that is 63 units, against 24 without the button.
  const float right = plusName.empty() ? h * 0.4f : h * 1.05f;
  Text* amount = MenuLabel(pill, "Amount", UiPlace::Stretch(h * 1.05f, 0, right, 0), "0", static_cast<int>(h * 0.46f),
                           MenuLook::kWhite, TextAlign::MiddleRight);
  if (!plusName.empty()) {
    // A plus sign of two bars on a green disc.
    Button* plus = Pressable(MakeButton(pill, plusName, UiPlace::At(UiAnchor::Right, {-h * 0.08f, 0.0f}, {h * 0.84f, h * 0.84f}),
                                        "", Icons::Get("plate"), MenuLook::kGreen, std::move(onPlus)));
    MakePanel(plus, "Bar", UiPlace::Centered({h * 0.46f, h * 0.12f}), MenuLook::kWhite, 2.0f)->raycastTarget = false;
    MakePanel(plus, "Bar2", UiPlace::Centered({h * 0.12f, h * 0.46f}), MenuLook::kWhite, 2.0f)->raycastTarget = false;
  }
  return amount;
}

Text* PageTitle(UiParent parent, const std::string& text) {
  Text* t = MenuLabel(parent, "PageTitle", UiPlace::At(UiAnchor::Top, {0.0f, -34.0f}, {700.0f, 64.0f}), text, 48,
                      MenuLook::kWhite);
  // A child of the heading, so the line moves with it.
  MakePanel(t, "Underline", UiPlace::At(UiAnchor::Bottom, {0.0f, -6.0f}, {140.0f, 5.0f}), MenuLook::kGold, 2.0f)
      ->raycastTarget = false;
  return t;
}

}  // namespace rx
