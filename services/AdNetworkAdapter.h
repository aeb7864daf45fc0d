#pragma once
// Drives the main ad network (AdNetworks slot Main): initialises it with `adAppKey`, subscribes to its
// events, requests an interstitial and a banner, shows them when AdManager asks, and passes pause and
// resume on. Every event writes a diagnostic line; a rewarded advert's earned event also calls
// AdManager::OnRewardedEarned, and its end and closing reach the facade's rewarded-grant callbacks.
// With no network installed it does nothing beyond a diagnostic line.
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class AdNetworkAdapter : public Behaviour, public AdNetworkListener {
 public:
  static constexpr float kRequestDelay = 1.0f;

  std::string adAppKey;

  static AdNetworkAdapter* _instance();
  static void ResetStatics() { instance_ = nullptr; }

  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void request();
  void requestmainad();
  void requestbanner();
  void Showmainad();
  void showreward();
  void showbanner();
  void hidebanner();
  bool rewardedAvailable() const;
  bool rewardedShowing() const;
  bool bannerShown() const;

  void OnAdEvent(AdEvent event, std::string_view detail, const AdReward* reward) override;

 private:
  AdNetwork* network() const;
  bool started_ = false;
  static inline Ref<AdNetworkAdapter> instance_;
};

}  // namespace rx
