#pragma once
// The look of the scenes outside a level (menu pages, start-up, loading page, the selection
// placeholders), in one place: colours, labels, the three kinds of button, page roots with their slide
// in and out, pop-up panels over a dimming backdrop, and the coin read-out. Every button made here
// reports its object name to `onClick` and carries the press effect (UIButtonClickAnimation).
//
// Sizes are canvas units of the 1280 × 720 reference layout; texts are sized to fit their buttons at
// that layout (the menu tests measure every label against its rect).
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/UiBuild.h"

namespace rx {

class Button;
class MenuPopUp;
class MoveUIBase;

namespace MenuLook {
inline const Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const Vec4 kMuted{0.8f, 0.85f, 0.92f, 1.0f};
inline const Vec4 kGold{1.0f, 0.8f, 0.18f, 1.0f};
inline const Vec4 kOutline{0.0f, 0.0f, 0.0f, 0.7f};
inline const Vec4 kPanel{0.07f, 0.1f, 0.16f, 0.94f};
inline const Vec4 kPanelSoft{0.05f, 0.07f, 0.12f, 0.72f};
inline const Vec4 kPlate{0.08f, 0.11f, 0.18f, 0.8f};
inline const Vec4 kGreen{0.18f, 0.66f, 0.32f, 1.0f};
inline const Vec4 kBlue{0.16f, 0.46f, 0.86f, 1.0f};
inline const Vec4 kOrange{0.93f, 0.5f, 0.13f, 1.0f};
inline const Vec4 kRed{0.8f, 0.2f, 0.18f, 1.0f};
inline const Vec4 kGrey{0.36f, 0.4f, 0.47f, 1.0f};
}  // namespace MenuLook

using ClickFn = std::function<void(const std::string&)>;

Text* MenuLabel(UiParent parent, const std::string& name, const UiPlace& place, const std::string& text, int size,
                Vec4 color = MenuLook::kWhite, TextAlign align = TextAlign::MiddleCenter, bool bold = true);

// A round plate with an icon of the atlas (Icons: the game's and the menu's).
Button* MenuRoundButton(UiParent parent, const std::string& name, const UiPlace& place, const char* icon, Vec4 plate,
                        ClickFn onClick);
// A pill with an optional icon at the left and a caption.
Button* MenuWideButton(UiParent parent, const std::string& name, const UiPlace& place, const char* icon,
                       const std::string& caption, Vec4 plate, ClickFn onClick, int fontSize = 0);
// A large tile: an icon over a title and a line under it.
Button* MenuTile(UiParent parent, const std::string& name, const UiPlace& place, const char* icon, const std::string& title,
                 const std::string& line, Vec4 plate, ClickFn onClick);

// The element slides in from `offset` (canvas units, x or y) when its page shows, `delay` seconds
// late, and slides back out by the same distance when the page leaves.
MoveUIBase* SlideIn(GameObject* element, Vec2 offset, float delay = 0.0f, float seconds = 0.42f);

// A page of the menu scene: an inactive full-screen element whose page-animation group replays its
// slides each time the page shows.
GameObject* MenuPageRoot(UiParent parent, const std::string& name);

// A pop-up: an inactive full-screen backdrop that catches every touch, with a panel of `size` that
// slides in (title bar in `accent`). The root carries MenuPopUp and its animation group; returns
// the panel to fill.
RectTransform* MenuPopUpPanel(UiParent parent, const std::string& name, Vec2 size, const std::string& title, Vec4 accent,
                              GameObject** root = nullptr);

// The coin read-out: a dark pill with a coin and the amount, and a "+" button named `plusName` when
// it is not empty. Returns the amount's text.
Text* CoinPill(UiParent parent, const std::string& name, const UiPlace& place, const std::string& plusName = "",
               ClickFn onPlus = {});

// A page heading with a thin gold underline.
Text* PageTitle(UiParent parent, const std::string& text);

}  // namespace rx
