#include "frontend/ModeSelectionHandler.h"

#include <array>

#include "frontend/MenuModes.h"
#include "frontend/UIHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "state/GlobalVariables.h"

namespace rx {
namespace {

using Row = MenuRow<ModeSelectionHandler>;

constexpr const char* kEndlessScene = "FreeMode-Unlimited";

void ToPage(int id) {
  if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(id);
}

const std::array<Row, 4> kRows{{
    {"BTN_ENDLESS",
     [](ModeSelectionHandler& p) {
       GlobalVariables::loadScene = kEndlessScene;
       GlobalVariables::isSinglePlayerMode = true;
       p.Invoke(&ModeSelectionHandler::LoadTrainSelection, ModeSelectionHandler::kButtonLoadSeconds);
     },
     true},
    {"BTN_MULTIPLAYER",
     [](ModeSelectionHandler& p) {
       GlobalVariables::isEndlessMode = false;
       GlobalVariables::isSinglePlayerMode = false;
       p.Invoke(&ModeSelectionHandler::LoadTrainSelection, ModeSelectionHandler::kButtonLoadSeconds);
     },
     true},
    {"BTN_BACK", [](ModeSelectionHandler&) { ToPage(UIHandler::kMainMenu); }, true},
    {"TEX_COINS_PLUS", [](ModeSelectionHandler&) { ToPage(UIHandler::kStore); }, true},
}};

}  // namespace

ModeSelectionHandler* ModeSelectionHandler::Instance() { return instance_.Get(); }

std::span<const MenuRow<ModeSelectionHandler>> ModeSelectionHandler::Rows() { return kRows; }

void ModeSelectionHandler::OnEnable() {
  ShowCoins(true);
  GlobalVariables::loadScene = kEndlessScene;
  GlobalVariables::isSinglePlayerMode = true;
  Invoke(&ModeSelectionHandler::LoadTrainSelection, kForwardSeconds);
}

void ModeSelectionHandler::Update() { ShowCoins(); }

void ModeSelectionHandler::LoadTrainSelection() {
  if (!gameObject()->activeInHierarchy()) return;
  if (UIHandler* pages = UIHandler::Instance(); pages && pages->currentPage != UIHandler::kModeSelection) return;
  SceneManager::LoadScene(MenuModes::kTrainSelectionScene);
}

bool ModeSelectionHandler::LeavesPage(const std::string& _click) const {
  const Row* row = FindMenuRow<ModeSelectionHandler>(kRows, _click);
  return row && row->leavesPage;
}

void ModeSelectionHandler::OnClickComplete(const std::string& _click) {
  if (const Row* row = FindMenuRow<ModeSelectionHandler>(kRows, _click)) row->effect(*this);
}

}  // namespace rx
