/*
 * Drives the main menu from a table that maps each button name to an effect and a flag for leaving
 * the page. The base class consults the table twice per click: through LeavesPage when the press
 * is accepted, to decide on the hide animation, and through OnClickComplete after the wait, to run
 * the effect. Mode buttons set the mode flags before they navigate, so whatever opens next finds
 * them already written.
 */
#include "frontend/MenuPageHandler.h"

#include <array>

#include "frontend/MenuModes.h"
#include "frontend/MenuPopUp.h"
#include "frontend/UIHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "state/GlobalVariables.h"

namespace rx {
namespace {

using Row = MenuRow<MenuPageHandler>;

void ToPage(int id) {
  if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(id);
}

// The name is passed in because an effect receives only the page, not the row it belongs to.
void LogOnly(MenuPageHandler&, const char* name) { Debug::Log(name); }

// The array size has to match the rows. With fewer rows the remainder would have an empty name and
// a null effect, and a click with an empty name would find such a row and call through null.
const std::array<Row, 17> kRows{{
    {"BTN_PLAY",
     [](MenuPageHandler&) {
       MenuModes::SetLevels();
       ToPage(UIHandler::kModeSelection);
     },
     true},
    {"BTN_SETTING", [](MenuPageHandler&) { ToPage(UIHandler::kSettings); }, true},
    {"BTN_STORE", [](MenuPageHandler&) { ToPage(UIHandler::kStore); }, true},
    {"BTN_MORE_GAMES", [](MenuPageHandler& p) { Application::OpenURL(p.moreGamesUrl); }},
    {"BTN_GIFT", [](MenuPageHandler& p) { MenuPopUp::Show(p.giftbox.get()); }},
    {"BTN_GIFTCLOSE", [](MenuPageHandler& p) { MenuPopUp::Hide(p.giftbox.get()); }},
    // The achievements are the game's own, kept on this device (services/Achievements.h).
    {"BTN_ACHIEVEMENT", [](MenuPageHandler&) { ToPage(UIHandler::kAchievements); }, true},
    {"BTN_LEADERBOARD", [](MenuPageHandler& p) { LogOnly(p, "BTN_LEADERBOARD"); }},
    {"BTN_SIGN_IN", [](MenuPageHandler& p) { LogOnly(p, "BTN_SIGN_IN"); }},
    {"BTN_RATEUS", [](MenuPageHandler& p) { LogOnly(p, "BTN_RATEUS"); }},
    {"BTN_FACEBOOK", [](MenuPageHandler& p) { LogOnly(p, "BTN_FACEBOOK"); }},
    // The ways into the other two modes.
    {"BTN_ENDLESS",
     [](MenuPageHandler& p) {
       // Availability is tested here as well as in LeavesPage: that answer only governs the
       // animation, while this one stops the mode flags from changing when the scene is absent.
       if (!MenuPageHandler::EndlessAvailable()) {
         p.ShowNotice(MenuPageHandler::kEndlessComingSoon);
         return;
       }
       MenuModes::SetEndless();
       SceneManager::LoadScene(MenuModes::kTrainSelectionScene);
     },
     true},
    {"BTN_RACE",
     [](MenuPageHandler& p) {
       if (!MenuPageHandler::RaceAvailable()) {
         p.ShowNotice(MenuPageHandler::kRaceComingSoon);
         return;
       }
       MenuModes::SetRace();
       ToPage(UIHandler::kRaceSelection);
     },
     true},
    {"BTN_FREECOINS",
     [](MenuPageHandler& p) {
       // The panel is hidden separately because changing the page does not go through MenuPopUp;
       // with no panel assigned the call does nothing.
       MenuPopUp::Hide(p.giftbox.get());
       ToPage(UIHandler::kFreeCoins);
     },
     true},
    {"BTN_EXIT", [](MenuPageHandler& p) { MenuPopUp::Show(p.exitPrompt.get()); }},
    {"BTN_EXIT_YES", [](MenuPageHandler&) { Application::Quit(); }},
    {"BTN_EXIT_NO", [](MenuPageHandler& p) { MenuPopUp::Hide(p.exitPrompt.get()); }},
}};

}  // namespace

MenuPageHandler* MenuPageHandler::Instance() { return instance_.Get(); }

std::span<const MenuRow<MenuPageHandler>> MenuPageHandler::Rows() { return kRows; }

bool MenuPageHandler::EndlessAvailable() { return SceneRegistry::IndexOf(GlobalVariables::loadScene) >= 0; }

bool MenuPageHandler::RaceAvailable() { return SceneRegistry::IndexOf(MenuModes::kRaceScene) >= 0; }

void MenuPageHandler::Awake() { ShowCoins(); }

void MenuPageHandler::Start() {
  ShowCoins();
  if (GameObject* gift = giftbox.get()) gift->SetActive(false);
}

// Since ShowCoins also overwrites the manager's totalCoins, a balance changed only there is lost
// at the next frame; changes have to reach PlayerPrefs.
void MenuPageHandler::Update() { ShowCoins(); }

void MenuPageHandler::ShowNotice(const std::string& text) {
  if (MenuPopUp* n = notice.get()) n->ShowNotice(text);
}

bool MenuPageHandler::LeavesPage(const std::string& _click) const {
  const Row* row = FindMenuRow<MenuPageHandler>(kRows, _click);
  // Unknown names and rows without the flag, such as BTN_GIFT, keep the page in place.
  if (!row || !row->leavesPage) return false;
  // A mode that is not in the game yet keeps the player on the menu.
  if (_click == "BTN_ENDLESS") return EndlessAvailable();
  if (_click == "BTN_RACE") return RaceAvailable();
  return true;
}

void MenuPageHandler::OnClickComplete(const std::string& _click) {
  if (const Row* row = FindMenuRow<MenuPageHandler>(kRows, _click)) row->effect(*this);
}

}  // namespace rx
