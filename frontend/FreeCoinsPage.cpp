/*
 * Pays one-time coin rewards, each recorded by a marker key in PlayerPrefs. The three offer
 * handlers differ just in marker, address and button image and share TakeOffer, while Start uses
 * the same marker test to dim what was taken before. Update reads the stored balance again each
 * frame, so a reward shows without a separate refresh.
 */
#include "frontend/FreeCoinsPage.h"

#include "frontend/MenuPageBase.h"
#include "frontend/UIHandler.h"
#include "platform/core/Debug.h"
#include "platform/services/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "state/GameEnums.h"
#include "state/GameManager.h"
#include "state/ProgressKeys.h"
#include "state/SoundController.h"

namespace rx {

FreeCoinsPage* FreeCoinsPage::Instance() { return instance_.Get(); }

// The key's presence alone decides; the stored text is not read.
bool FreeCoinsPage::Taken(const std::string& marker) { return PlayerPrefs::HasKey(marker); }

void FreeCoinsPage::Dim(const Ref<Image>& button) {
  if (Image* image = button.get()) image->color.a = kTakenAlpha;
}

void FreeCoinsPage::Start() {
  // An offer taken in an earlier run looks taken.
  if (Taken(GameEnums::FB_Like)) Dim(FB_Btn);
  if (Taken(GameEnums::Subscribe)) Dim(Subscibe_Btn);
  if (Taken(GameEnums::Follow)) Dim(Follow_Btn);
}

void FreeCoinsPage::Update() {
  if (Text* text = coinsText.get()) text->text = MenuPageBase::FormatCoins(PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable));
}

void FreeCoinsPage::TakeOffer(const std::string& marker, const std::string& url, const Ref<Image>& button) {
  if (SoundController* sound = SoundController::Instance()) sound->OnButtonClick();
  // Dim changes only the alpha, so a dimmed button can still get here; this test stops a second
  // reward.
  if (Taken(marker)) return;
  PlayerPrefs::SetString(marker, "Done");
  Application::OpenURL(url);
  // Adds to the stored balance, not to the manager's copy, then writes the sum to both: 1200
  // becomes 1700.
  const int coins = PlayerPrefs::GetInt(ProgressKeys::kTotalCoinsAvaliable) + kReward;
  PlayerPrefs::SetInt(ProgressKeys::kTotalCoinsAvaliable, coins);
  if (GameManager* manager = GameManager::Instance()) manager->totalCoins = coins;
  Dim(button);
}

void FreeCoinsPage::Fb_Like() { TakeOffer(GameEnums::FB_Like, socialPageUrl, FB_Btn); }

void FreeCoinsPage::Subscribe() { TakeOffer(GameEnums::Subscribe, videoChannelUrl, Subscibe_Btn); }

void FreeCoinsPage::Follow() { TakeOffer(GameEnums::Follow, photoPageUrl, Follow_Btn); }

void FreeCoinsPage::HidePage() {
  if (SoundController* sound = SoundController::Instance()) sound->OnButtonClick();
  if (UIHandler* pages = UIHandler::Instance()) pages->RequestToEnableObject(UIHandler::kMainMenu);
}

void FreeCoinsPage::DownLoadFreeGame() {}

}  // namespace rx
