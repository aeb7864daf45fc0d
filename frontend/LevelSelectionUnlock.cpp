// LevelSelectionHandler: the gate markers, the decision at page start and the unlock panel.
#include <algorithm>

#include "frontend/LevelSelectionHandler.h"
#include "frontend/MenuPopUp.h"
#include "frontend/UIHandler.h"
#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "state/GameManager.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"

namespace rx {
namespace {

using P = e_POPUP_STATE;
using Page = LevelSelectionHandler;

int StarTotal() { return PlayerPrefs::GetInt(GlobalVariables::sTotalStarsGained); }
int CoinBalance() { return PlayerPrefs::GetInt(std::string(ProgressKeys::kTotalCoinsAvaliable)); }

}  // namespace

LevelSelectionHandler::Gate LevelSelectionHandler::GateOf(int count) {
  const struct {
    int count;
    int level;
    const int* coins;
    const int* stars;
  } gates[] = {
      {5, 6, &GlobalVariables::iRequiredCoinsForLevel6, &GlobalVariables::iRequiredStarsForLevel6},
      {10, 11, &GlobalVariables::iRequiredCoinsForLevel11, &GlobalVariables::iRequiredStarsForLevel11},
      {15, 16, &GlobalVariables::iRequiredCoinsForLevel16, &GlobalVariables::iRequiredStarsForLevel16},
      {20, 21, &GlobalVariables::iRequiredCoinsForLevel21, &GlobalVariables::iRequiredStarsForLevel21},
      {25, 26, &GlobalVariables::iRequiredCoinsForLevel26, &GlobalVariables::iRequiredStarsForLevel26},
      {30, 31, &GlobalVariables::iRequiredCoinsForLevel31, &GlobalVariables::iRequiredStarsForLevel31},
      {35, 36, &GlobalVariables::iRequiredCoinsForLevel36, &GlobalVariables::iRequiredStarsForLevel36},
      {40, 41, &GlobalVariables::iRequiredCoinsForLevel41, &GlobalVariables::iRequiredStarsForLevel41},
      {45, 46, &GlobalVariables::iRequiredCoinsForLevel46, &GlobalVariables::iRequiredStarsForLevel46},
  };
  for (const auto& g : gates) {
    // A gate beyond the game's last level opens nothing.
    if (g.count == count && g.level <= GlobalVariables::iTotalLevels) return {g.level, *g.coins, *g.stars};
  }
  return {};
}

bool LevelSelectionHandler::IsGateLevel(int level) {
  return level >= 6 && level <= 46 && (level - 1) % 5 == 0;
}

std::array<GameObject*, 9> LevelSelectionHandler::GateMarkers() const {
  return {_UnlockLevel6.get(),  _UnlockLevel11.get(), _UnlockLevel16.get(), _UnlockLevel21.get(), _UnlockLevel26.get(),
          _UnlockLevel31.get(), _UnlockLevel36.get(), _UnlockLevel41.get(), _UnlockLevel46.get()};
}

void LevelSelectionHandler::UnlockVisibility(int count) {
  const std::array<GameObject*, 9> markers = GateMarkers();
  for (size_t i = 0; i < markers.size(); ++i) {
    const int gate = 6 + 5 * static_cast<int>(i);
    if (count < gate) break;
    if (markers[i]) markers[i]->SetActive(false);
  }
}

void LevelSelectionHandler::SetLockForImages() {
  int count = UnlockedCount();
  const int next = GlobalVariables::iNextLevelToUnlock;
  if (count < next && count < GlobalVariables::iTotalLevels) {
    if (IsGateLevel(next)) {
      // The panel offers the gate that follows the count; a stored gate further on first opens the
      // levels before it, so the panel never opens without a level to offer.
      const int before = std::min(next - 1, GlobalVariables::iTotalLevels);
      if (GateOf(count).level == 0 && before > count) {
        PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, before);
        count = before;
      }
      isShowUnlockUsingStarsPopUp = GateOf(count).level != 0;
    } else {
      count = std::min(next, GlobalVariables::iTotalLevels);
      PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, count);
      isShowUnlockUsingStarsPopUp = false;
    }
  }
  SetUnlockedLevelCount(count);
  UnlockVisibility(count);
}

void LevelSelectionHandler::ShowUnlockPopUp() {
  ShowPanels(false);
  openCoinPageOnUnlock = false;
  mPopUpState = P::UnlockUsingStarsPopUp;
  if (ButtonAnims* panel = _UnlockUsingStarsPopUp.get()) MenuPopUp::Show(panel->gameObject());
  StarsCount();
  const Gate gate = GateOf(UnlockedCount());
  if (Text* t = _StarReqText.get()) t->text = "Req : " + std::to_string(gate.stars) + "\nAva : " + std::to_string(StarTotal());
  if (Text* t = _CoinReqText.get()) t->text = "Req : " + std::to_string(gate.coins) + "\nAva : " + std::to_string(CoinBalance());
}

void LevelSelectionHandler::OnUnlockUsingCoins() {
  const Gate gate = GateOf(UnlockedCount());
  const int balance = CoinBalance();
  Debug::LogError("level to unlock aaa:  " + std::to_string(gate.level));
  if (gate.level == 0) {
    closeUnlockUsingStarsPopUp();
    return;
  }
  if (balance < gate.coins) {
    openCoinPageOnUnlock = true;
    closeUnlockUsingStarsPopUp();
    Debug::Log("Store Call");
    return;
  }
  PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, gate.level);
  closeUnlockUsingStarsPopUp();
  GlobalVariables::iNextLevelToUnlock = gate.level;
  SetUnlockedLevelCount(gate.level);
  // Spending goes through the game manager's saturating sum, and the unlock is a point worth keeping.
  GameManager::AddCoins(-gate.coins);
  GameManager::Checkpoint();
  SetCoinAndStarData();
  MakeItLarge();
}

void LevelSelectionHandler::OnUnlockUsingStars() {
  const Gate gate = GateOf(UnlockedCount());
  StarsCount();
  const int total = StarTotal();
  Debug::LogWarning(std::to_string(GlobalVariables::iNextLevelToUnlock) + " level to unlock " + std::to_string(gate.level));
  if (gate.level == 0) {
    closeUnlockUsingStarsPopUp();
    return;
  }
  if (total < gate.stars) {
    Debug::Log("jarToast");
    return;
  }
  PlayerPrefs::SetInt(GlobalVariables::sTotalUnlockedLevels, gate.level);
  closeUnlockUsingStarsPopUp();
  GlobalVariables::iNextLevelToUnlock = gate.level;
  SetUnlockedLevelCount(gate.level);
  GameManager::Checkpoint();
  MakeItLarge();
}

void LevelSelectionHandler::closeUnlockUsingStarsPopUp() {
  Debug::Log("close unlock stars ");
  ShowPanels(true);
  if (ButtonAnims* panel = _UnlockUsingStarsPopUp.get()) MenuPopUp::Hide(panel->gameObject());
  // No input while the panel slides out; the page takes input again once it is back in Levels.
  mPopUpState = P::None;
  if (openCoinPageOnUnlock) {
    Debug::Log("Store Call");
    openCoinPageOnUnlock = false;
    // Too few coins: on to the store page to get more (the page itself goes back to Levels first,
    // so that should the store not open, Back and the levels still answer).
    isShowUnlockUsingStarsPopUp = false;
    Invoke(&Page::EntryStep, kTransitionSeconds);
    Invoke(&Page::OnShopClick, kTransitionSeconds * 3.0f);
    return;
  }
  Invoke(&Page::EntryStep, kTransitionSeconds);
}

}  // namespace rx
