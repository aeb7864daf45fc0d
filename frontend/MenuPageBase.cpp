/*
 * Carries a button press through two stages: OnClick accepts it and stores its name, and
 * CompleteClick later hands that name to the derived page and then to the listeners. The coin
 * functions format the stored balance and copy it to the manager.
 */
#include "frontend/MenuPageBase.h"

#include "frontend/ButtonAnims.h"
#include "frontend/UIHandler.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "state/SoundController.h"

namespace rx {

std::string MenuPageBase::FormatCoins(int coins) {
  // Widened before negating, since the lowest int has no positive counterpart.
  std::string digits = std::to_string(coins < 0 ? -static_cast<long long>(coins) : coins);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 2500, three digits remain at i = 1, so the comma lands there.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return coins < 0 ? "-" + out : out;
}

void MenuPageBase::ShowCoins(bool needsManager) {
  GameManager* manager = GameManager::Instance();
  if (needsManager && !manager) return;
  const int coins = PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable);
  if (manager) manager->totalCoins = coins;
  if (Text* text = _totalCoins.get()) text->text = FormatCoins(coins);
}

void MenuPageBase::OnClick(const std::string& _click) {
  if (pending_ || !gameObject()->activeInHierarchy()) return;
  UIHandler* pages = UIHandler::Instance();
  // Asked last, because a granted BeginClick is paired with the EndClick in CompleteClick.
  if (pages && !pages->BeginClick()) return;
  pending_ = true;
  pendingClick_ = _click;
  if (SoundController* sound = SoundController::Instance()) sound->OnButtonClick();
  if (LeavesPage(_click)) {
    if (ButtonAnims* group = GetComponent<ButtonAnims>()) group->ReverseAll();
  }
  Invoke(&MenuPageBase::CompleteClick, pages ? pages->navigationTime : 0.0f);
}

void MenuPageBase::CompleteClick() {
  pending_ = false;
  // Copied and cleared first, so a click started by the effects below is not wiped.
  const std::string click = pendingClick_;
  pendingClick_.clear();
  if (UIHandler* pages = UIHandler::Instance()) pages->EndClick();
  // Left meanwhile (the page switcher was told to show another page): the click is stale.
  if (!gameObject()->activeInHierarchy()) return;
  OnClickComplete(click);
  onClickComplete.Invoke(click);
}

}  // namespace rx
