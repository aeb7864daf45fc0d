#pragma once
// An advert network as the game drives it: what a mobile ads SDK offers (an integration check,
// initialisation, interstitials, rewarded adverts, a banner, an app-open advert, pause and resume),
// reduced to plain calls. Everything a network has to say comes back as events to its one listener, on
// the main thread, during a frame; the listener is what the SDK's event subscription is.
//
// A network serves at most one full-screen advert at a time; Show calls while one is showing raise the
// matching show-failed event and show nothing.
#include <memory>
#include <string>
#include <string_view>

namespace rx {

enum class AdEvent {
  Initialised,
  // Rewarded adverts.
  RewardedOpened,
  RewardedClosed,
  RewardedStarted,
  RewardedEnded,
  RewardedAvailable,
  RewardedUnavailable,
  RewardedAvailabilityChanged,
  RewardedShowFailed,
  RewardedClicked,
  RewardedEarned,
  // Interstitials.
  InterstitialReady,
  InterstitialLoadFailed,
  InterstitialOpened,
  InterstitialClicked,
  InterstitialShowSucceeded,
  InterstitialShowFailed,
  InterstitialClosed,
  // The banner.
  BannerLoaded,
  BannerLoadFailed,
  BannerClicked,
  BannerScreenPresented,
  BannerScreenDismissed,
  BannerLeftApplication,
  // The app-open advert.
  AppOpenLoaded,
  AppOpenLoadFailed,
  AppOpenOpened,
  AppOpenClosed,
  // Offer wall and impression data (networks that have them).
  OfferWallChanged,
  ImpressionData,
};

// "RewardedClosed": the event's name as diagnostic lines print it.
std::string_view AdEventName(AdEvent event);

// What a finished rewarded advert grants, as the network describes it.
struct AdReward {
  std::string name;
  int amount = 0;
};

class AdNetworkListener {
 public:
  virtual ~AdNetworkListener() = default;
  // `detail` is empty or a short description (the failure's reason, the card shown). For
  // RewardedEarned, `reward` names the grant; it is null for every other event.
  virtual void OnAdEvent(AdEvent event, std::string_view detail, const AdReward* reward) = 0;
};

enum class BannerPosition { Bottom, Top };

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // Diagnostic output about the network's set-up only.
  virtual void ValidateIntegration() = 0;
  virtual void Init(std::string_view appKey) = 0;
  // The one listener (null: none); events raised with no listener are dropped.
  virtual void SetListener(AdNetworkListener* listener) = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;

  virtual void LoadRewarded() = 0;
  virtual bool IsRewardedAvailable() const = 0;
  virtual void ShowRewarded() = 0;

  virtual void LoadBanner(BannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void RemoveBanner() = 0;
  virtual bool bannerShown() const = 0;

  virtual void LoadAppOpen() = 0;
  // Loaded, not expired and not showing.
  virtual bool IsAppOpenReady() const = 0;
  virtual void ShowAppOpen() = 0;

  // A full-screen advert (interstitial, rewarded or app-open) is on the screen.
  virtual bool showingFullScreen() const = 0;
  virtual void OnApplicationPause(bool paused) = 0;
};

// The networks installed for this run: the main network (interstitials, rewarded adverts, the banner)
// and the mobile-ads network (the app-open advert). Null until the program installs one; the game's ad
// components then show nothing.
enum class AdNetworkSlot { Main, MobileAds };

class AdNetworks {
 public:
  AdNetworks() = delete;
  static void Install(AdNetworkSlot slot, std::shared_ptr<AdNetwork> network);
  static AdNetwork* Get(AdNetworkSlot slot);
  static void Clear();
};

}  // namespace rx
