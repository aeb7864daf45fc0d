/*
 * Keeps its whole state in public fields that a test sets and reads directly. Events reach the
 * listener inside the call that raises them, so its handler has run before ShowRewarded or
 * FinishRewarded returns. Interstitial and app-open shows are only counted.
 */
#pragma once
// An advert network whose readiness the test decides and whose calls it counts. Show calls raise the
// events a real network would; FinishRewarded(watched) ends the rewarded advert on the screen.
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"

namespace rx::test {

class ScriptedAdNetwork final : public AdNetwork {
 public:
  bool interstitialReady = false;
  bool rewardedAvailable = true;
  bool appOpenReady = true;
  int interstitialLoads = 0, interstitialShows = 0, rewardedShows = 0, bannerDisplays = 0, appOpenShows = 0;
  bool banner = false;
  bool rewardedShowing = false;
  // Not owned; it must outlive its use here or be replaced through SetListener.
  AdNetworkListener* listener = nullptr;

  void ValidateIntegration() override {}
  void Init(std::string_view) override {}
  void SetListener(AdNetworkListener* l) override { listener = l; }
  void LoadInterstitial() override { ++interstitialLoads; }
  bool IsInterstitialReady() const override { return interstitialReady; }
  void ShowInterstitial() override {
    ++interstitialShows;
    // A show uses the advert up, and loading only counts, so the test must set this again for
    // another one.
    interstitialReady = false;
  }
  void LoadRewarded() override {}
  bool IsRewardedAvailable() const override { return rewardedAvailable && !rewardedShowing; }
  void ShowRewarded() override {
    ++rewardedShows;
    rewardedShowing = true;
    Raise(AdEvent::RewardedOpened);
  }
  void LoadBanner(BannerPosition) override {}
  void DisplayBanner() override {
    ++bannerDisplays;
    banner = true;
  }
  void RemoveBanner() override { banner = false; }
  bool bannerShown() const override { return banner; }
  void LoadAppOpen() override {}
  bool IsAppOpenReady() const override { return appOpenReady; }
  void ShowAppOpen() override { ++appOpenShows; }
  bool showingFullScreen() const override { return rewardedShowing; }
  void OnApplicationPause(bool) override {}

  // A watched advert raises ended, earned and closed in that order; one left early raises only
  // closed.
  void FinishRewarded(bool watched) {
    if (watched) {
      Raise(AdEvent::RewardedEnded);
      // Lives only for this block, so a listener must not keep the pointer.
      const AdReward reward{"Reward", 1};
      Raise(AdEvent::RewardedEarned, &reward);
    }
    // Cleared before the closing event, so a handler already sees the screen as free.
    rewardedShowing = false;
    Raise(AdEvent::RewardedClosed);
  }

 private:
  void Raise(AdEvent e, const AdReward* reward = nullptr) {
    if (listener) listener->OnAdEvent(e, "", reward);
  }
};

}  // namespace rx::test
