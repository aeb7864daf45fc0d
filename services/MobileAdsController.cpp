/*
 * Runs the network in the MobileAds slot and shows its app-open advert when the player returns
 * after a long enough absence. Start loads the adverts, a pause stores the time, and the matching
 * resume measures the absence and decides whether to show.
 */
#include "services/MobileAdsController.h"

#include "platform/core/Debug.h"
#include "services/AdManager.h"

namespace rx {

AdNetwork* MobileAdsController::network() const { return started_ ? AdNetworks::Get(AdNetworkSlot::MobileAds) : nullptr; }

void MobileAdsController::Start() {
  AdNetwork* n = AdNetworks::Get(AdNetworkSlot::MobileAds);
  if (!n) return;
  started_ = true;
  for (const std::string& id : testDeviceIds) Debug::Log("Test device: " + id);
  // Set before Init, so events raised while the network starts are logged too.
  n->SetListener(this);
  n->Init("");
  n->LoadInterstitial();
  n->LoadRewarded();
  RequestAppOpen();
}

void MobileAdsController::OnDestroy() {
  if (AdNetwork* n = network()) n->SetListener(nullptr);
}

void MobileAdsController::RequestAppOpen() {
  if (AdNetwork* n = network()) n->LoadAppOpen();
}

void MobileAdsController::OnApplicationPause(bool paused) {
  AdNetwork* n = network();
  if (!n) return;
  if (paused) {
    pausedAt_ = clock();
    return;
  }
  // A negative pausedAt_ means no pause is recorded. With the default 30 s, a pause at 100 and a
  // return at 130 counts as long; a return at 129 does not.
  const bool longAway = pausedAt_ >= 0.0 && clock() - pausedAt_ >= minAwaySeconds;
  pausedAt_ = -1.0;
  if (!longAway || !AdManager::AdvertsOn()) return;
  AdNetwork* main = AdNetworks::Get(AdNetworkSlot::Main);
  // Both networks are asked, so an app-open advert does not cover a full-screen one from either.
  if (!n->IsAppOpenReady() || n->showingFullScreen() || (main && main->showingFullScreen())) return;
  n->ShowAppOpen();
  Invoke(&MobileAdsController::RequestAppOpen, kReloadSeconds);
}

void MobileAdsController::OnAdEvent(AdEvent event, std::string_view detail, const AdReward*) {
  if (event == AdEvent::RewardedEarned) {
    Debug::Log("Mobile ads: reward earned");
    if (AdManager* m = AdManager::Instance()) m->OnRewardedEarned();
    return;
  }
  std::string line = "Mobile ads event: ";
  line += AdEventName(event);
  if (!detail.empty()) {
    line += " ";
    line += detail;
  }
  Debug::Log(line);
}

}  // namespace rx
