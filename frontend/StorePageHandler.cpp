#include "frontend/StorePageHandler.h"

#include <array>

#include "frontend/UIHandler.h"
#include "platform/core/Debug.h"

namespace rx {
namespace {

using Row = MenuRow<StorePageHandler>;

const std::array<Row, 3> kRows{{
    {"BTN_HOME",
     [](StorePageHandler&) {
       if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(UIHandler::kMainMenu);
     },
     true},
    // Back to the page shown before the store.
    {"BTN_BACK",
     [](StorePageHandler&) {
       if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(pages->previousPage);
     },
     true},
    {"BTN_MORE_GAMES", [](StorePageHandler&) { Debug::Log("BTN_MORE_GAMES"); }},
}};

}  // namespace

StorePageHandler* StorePageHandler::Instance() { return instance_.Get(); }

std::span<const MenuRow<StorePageHandler>> StorePageHandler::Rows() { return kRows; }

void StorePageHandler::OnEnable() { ShowCoins(); }

bool StorePageHandler::LeavesPage(const std::string& _click) const {
  const Row* row = FindMenuRow<StorePageHandler>(kRows, _click);
  return row && row->leavesPage;
}

void StorePageHandler::OnClickComplete(const std::string& _click) {
  if (const Row* row = FindMenuRow<StorePageHandler>(kRows, _click)) row->effect(*this);
}

}  // namespace rx
