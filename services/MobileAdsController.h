#pragma once
// Drives the second network (AdNetworks slot MobileAds): registers the test devices, initialises it,
// requests an interstitial, a rewarded advert and an app-open advert. When the window comes back after
// being away (minimised or unfocused) for at least `minAwaySeconds`, it shows the app-open advert if
// one is ready and nothing else is showing, and asks for a new one 3 s later; with none ready nothing
// happens. The adverts setting off (or --no-ads) shows no app-open advert. Its rewarded advert's
// earned event writes a diagnostic line and calls AdManager::OnRewardedEarned.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Component.h"

namespace rx {

class MobileAdsController : public Behaviour, public AdNetworkListener {
 public:
  static constexpr float kReloadSeconds = 3.0f;

  std::vector<std::string> testDeviceIds;
  double minAwaySeconds = 30.0;
  // Seconds on a monotonic clock; tests replace it.
  std::function<double()> clock = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };

  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void RequestAppOpen();
  void OnAdEvent(AdEvent event, std::string_view detail, const AdReward* reward) override;

 private:
  AdNetwork* network() const;
  double pausedAt_ = -1.0;
  bool started_ = false;
};

}  // namespace rx
