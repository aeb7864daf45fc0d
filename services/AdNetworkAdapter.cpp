/*
 * Connects the game's advert requests to the network in the Main slot and turns that network's
 * events into calls on AdManager. Start must find a network first: until then network() returns
 * null, and the request, show and hide methods do nothing. Loading and showing are separate steps,
 * so an advert is shown only if an earlier request has made it ready.
 */
#include "services/AdNetworkAdapter.h"

#include "platform/core/Debug.h"
#include "services/AdManager.h"

namespace rx {

AdNetworkAdapter* AdNetworkAdapter::_instance() { return instance_.get(); }

AdNetwork* AdNetworkAdapter::network() const { return started_ ? AdNetworks::Get(AdNetworkSlot::Main) : nullptr; }

void AdNetworkAdapter::Start() {
  // Set even when no network is installed, so AdManager still finds an adapter and its calls
  // simply have no effect.
  instance_ = this;
  AdNetwork* n = AdNetworks::Get(AdNetworkSlot::Main);
  if (!n) {
    Debug::Log("No ad network installed: no adverts");
    return;
  }
  started_ = true;
  n->ValidateIntegration();
  n->Init(adAppKey);
  request();
}

void AdNetworkAdapter::OnDestroy() {
  // Detaches this listener so the network keeps no pointer to a destroyed component.
  if (AdNetwork* n = network()) n->SetListener(nullptr);
  if (instance_.get() == this) instance_ = nullptr;
}

void AdNetworkAdapter::OnApplicationPause(bool paused) {
  if (AdNetwork* n = network()) n->OnApplicationPause(paused);
}

void AdNetworkAdapter::request() {
  AdNetwork* n = network();
  if (!n) return;
  // Subscribed before the loads below, so their events reach OnAdEvent.
  n->SetListener(this);
  requestmainad();
  requestbanner();
  n->LoadRewarded();
}

void AdNetworkAdapter::requestmainad() {
  AdNetwork* n = network();
  if (!n) return;
  n->LoadInterstitial();
  Debug::Log("Ad Show");
}

void AdNetworkAdapter::requestbanner() {
  if (AdNetwork* n = network()) n->LoadBanner(BannerPosition::Bottom);
}

void AdNetworkAdapter::Showmainad() {
  AdNetwork* n = network();
  if (!n) return;
  if (n->IsInterstitialReady()) {
    n->ShowInterstitial();
  } else {
    Debug::Log("Interstitial not ready");
  }
  // Runs whether or not an advert was ready, so a failed attempt also leads to a new request 1 s
  // later.
  Invoke(&AdNetworkAdapter::requestmainad, kRequestDelay);
}

void AdNetworkAdapter::showreward() {
  AdNetwork* n = network();
  if (n && n->IsRewardedAvailable()) {
    n->ShowRewarded();
  } else {
    Debug::Log("Rewarded video not available");
  }
}

bool AdNetworkAdapter::rewardedAvailable() const {
  AdNetwork* n = network();
  return n && n->IsRewardedAvailable();
}

bool AdNetworkAdapter::rewardedShowing() const {
  AdNetwork* n = network();
  // Asked by AdManager::ShowRewardedFor right after the show call, to notice a network that did
  // not start the advert.
  return n && n->showingFullScreen();
}

void AdNetworkAdapter::showbanner() {
  AdNetwork* n = network();
  if (!n) return;
  n->DisplayBanner();
  requestbanner();
}

void AdNetworkAdapter::hidebanner() {
  if (AdNetwork* n = network()) n->RemoveBanner();
}

bool AdNetworkAdapter::bannerShown() const {
  AdNetwork* n = network();
  return n && n->bannerShown();
}

void AdNetworkAdapter::OnAdEvent(AdEvent event, std::string_view detail, const AdReward* reward) {
  AdManager* manager = AdManager::Instance();
  switch (event) {
    case AdEvent::RewardedEarned:
      if (manager) manager->OnRewardedEarned();
      // Comes second, after the rewardnum action; the grant callback runs only if a
      // ShowRewardedFor request is pending.
      if (manager) manager->OnRewardedWatched();
      Debug::Log("Rewarded: " + std::to_string(reward ? reward->amount : 0) + " " + (reward ? reward->name : std::string()));
      return;
    case AdEvent::RewardedClosed:
    // A failed show is treated as a closing. Otherwise the manager would stay pending and refuse
    // every later rewarded request.
    case AdEvent::RewardedShowFailed:
      if (manager) manager->OnRewardedClosed();
      break;
    default: break;
  }
  std::string line = "Ad event: ";
  line += AdEventName(event);
  if (!detail.empty()) {
    line += " ";
    line += detail;
  }
  Debug::Log(line);
}

}  // namespace rx
