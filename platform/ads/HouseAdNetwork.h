#pragma once
// The desktop's advert network: no outside SDK exists here, so it serves the game's own adverts, cards
// for a train, a mode or a level theme, drawn through the UI canvas above everything else
// (HouseAdOverlay). It raises every event an SDK would, so the game's rules above the interface run
// exactly as they would on a phone.
//
// - Interstitial: ready once loaded while it has cards of that kind; a full-screen card closable after
//   `interstitialClosableAfter` seconds. Showing uses the loaded advert up: load again for the next.
// - Rewarded: available while it has rewarded cards and nothing full-screen shows; a card with a
//   visible countdown of `rewardedSeconds`. Watched to the end it raises RewardedEnded and
//   RewardedEarned (then RewardedClosed when the player closes it); skipped, only RewardedClosed.
// - Banner: a strip at `bannerPlace` (the game places it clear of its controls), shown by DisplayBanner
//   after a load and removed by RemoveBanner or by the next load.
// - App-open: ready once loaded and not expired (`appOpenLifetime` seconds on the clock); a card
//   closable after the interstitial's delay. Showing uses it up.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace rx {

class GameObject;
class HouseAdOverlay;

enum class HouseAdKind { Interstitial, Rewarded, Banner, AppOpen };

// One card: its kind, a headline, a line of text, an icon name from the icon atlas (may be empty) and
// its colour.
struct HouseAdCard {
  HouseAdKind kind = HouseAdKind::Interstitial;
  std::string title;
  std::string line;
  std::string icon;
  Vec4 color{0.2f, 0.45f, 0.8f, 1.0f};
};

class HouseAdNetwork final : public AdNetwork {
 public:
  explicit HouseAdNetwork(std::vector<HouseAdCard> cards);
  ~HouseAdNetwork() override;

  float interstitialClosableAfter = 2.0f;
  float rewardedSeconds = 5.0f;
  double appOpenLifetime = 4.0 * 3600.0;
  // Canvas sorting order of the cards: above every game canvas.
  int sortingOrder = 1000;
  UiPlace bannerPlace = UiPlace::At(UiAnchor::Bottom, {0.0f, 4.0f}, {400.0f, 56.0f});
  // Seconds on a monotonic clock; tests replace it.
  std::function<double()> clock = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };

  void ValidateIntegration() override;
  void Init(std::string_view appKey) override;
  void SetListener(AdNetworkListener* listener) override { listener_ = listener; }

  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitialReady_; }
  void ShowInterstitial() override;

  void LoadRewarded() override;
  bool IsRewardedAvailable() const override;
  void ShowRewarded() override;

  void LoadBanner(BannerPosition position) override;
  void DisplayBanner() override;
  void RemoveBanner() override;
  bool bannerShown() const override;

  void LoadAppOpen() override;
  bool IsAppOpenReady() const override;
  void ShowAppOpen() override;

  bool showingFullScreen() const override;
  void OnApplicationPause(bool paused) override;

  // The card on the screen (null when none): tests and scenarios press it as a player would.
  HouseAdOverlay* overlay() const;

 private:
  const HouseAdCard* NextCard(HouseAdKind kind);
  void Raise(AdEvent event, std::string_view detail = {}, const AdReward* reward = nullptr);
  HouseAdOverlay* ShowCard(const HouseAdCard& card, bool rewarded);

  std::vector<HouseAdCard> cards_;
  std::vector<size_t> next_ = std::vector<size_t>(4, 0);  // next card of each kind, in turn
  AdNetworkListener* listener_ = nullptr;
  bool initialised_ = false;
  bool interstitialReady_ = false;
  bool bannerLoaded_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Bottom;
  bool appOpenLoaded_ = false;
  double appOpenLoadedAt_ = 0.0;
  Ref<GameObject> card_;
  Ref<GameObject> banner_;
};

}  // namespace rx
