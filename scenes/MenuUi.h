#pragma once
// The pages of the menu scene "GameUI", laid out at the 1280 × 720 reference with corners anchored to
// the corners (4:3, 16:9 and 20:9 screens alike), and the page switcher that shows them.
//
//   "MenuCanvas":   the pages, one root each, inactive until the switcher shows them:
//                   "MainMenuPage" (0, MenuPageHandler), "SettingsPage" (1), "StorePage" (2),
//                   "ModeSelectionPage" (3), "RaceSelectionPage" (4), "FreeCoinsPage" (5)
//   "PopUpCanvas":  "GiftPanel", "ExitPrompt", "RatePanel", "SharePanel", over a dimming backdrop
//   "NoticeCanvas": "Notice", a short message near the bottom ("coming soon")
//   "UIHandler", "RateAndShare": the page switcher and the rate-and-share panels' component
//
// Every button carries its exact name; the page buttons report to their page's OnClick. A page's Back
// and every pop-up's No are cancel buttons (the back key presses them); on the main menu the back key
// presses "BTN_EXIT", which asks whether to quit.
#include "scenes/MenuContent.h"

namespace rx {

void BuildMenuUi(const MenuContentDef& content);

}  // namespace rx
