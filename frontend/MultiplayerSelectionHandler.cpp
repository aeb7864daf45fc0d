#include "frontend/MultiplayerSelectionHandler.h"

#include <array>

#include "frontend/MenuModes.h"
#include "frontend/MenuPageHandler.h"
#include "frontend/MenuPopUp.h"
#include "frontend/UIHandler.h"
#include "platform/core/SceneManager.h"

namespace rx {
namespace {

using Row = MenuRow<MultiplayerSelectionHandler>;

void ToPage(int id) {
  if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(id);
}

const std::array<Row, 5> kRows{{
    {"BTN_1", [](MultiplayerSelectionHandler& p) { p.StartRace(); }, true},
    {"BTN_2", [](MultiplayerSelectionHandler& p) { p.StartRace(); }, true},
    {"BTN_3", [](MultiplayerSelectionHandler& p) { p.StartRace(); }, true},
    {"BTN_BACK", [](MultiplayerSelectionHandler&) { ToPage(UIHandler::kMainMenu); }, true},
    {"TEX_COINS_PLUS", [](MultiplayerSelectionHandler&) { ToPage(UIHandler::kStore); }, true},
}};

}  // namespace

MultiplayerSelectionHandler* MultiplayerSelectionHandler::Instance() { return instance_.Get(); }

std::span<const MenuRow<MultiplayerSelectionHandler>> MultiplayerSelectionHandler::Rows() { return kRows; }

void MultiplayerSelectionHandler::OnEnable() { ShowCoins(true); }

void MultiplayerSelectionHandler::StartRace() {
  if (!MenuPageHandler::RaceAvailable()) {
    if (MenuPopUp* n = notice.get()) n->ShowNotice(MenuPageHandler::kRaceComingSoon);
    return;
  }
  MenuModes::SetRace();
  SceneManager::LoadScene(MenuModes::kRaceScene);
}

bool MultiplayerSelectionHandler::LeavesPage(const std::string& _click) const {
  const Row* row = FindMenuRow<MultiplayerSelectionHandler>(kRows, _click);
  if (!row || !row->leavesPage) return false;
  if (_click.rfind("BTN_", 0) == 0 && _click.size() == 5) return MenuPageHandler::RaceAvailable();
  return true;
}

void MultiplayerSelectionHandler::OnClickComplete(const std::string& _click) {
  if (const Row* row = FindMenuRow<MultiplayerSelectionHandler>(kRows, _click)) row->effect(*this);
}

}  // namespace rx
