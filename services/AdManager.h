#pragma once
// The one facade through which the game shows adverts and opens store links. Made once in the
// start-up scene and alive until the process ends: a later AdManager destroys its own object at once.
// When it starts it shows `loadingimage` and, 1 s later, opens build position 1, provided the scene it
// started in is still the one shown (a scene opened meanwhile by a flag or a script is never replaced).
//
// Adverts setting: the player's "Adverts" switch (stored under kAdvertsKey, 1 on, 0 off, absent on)
// and the run's --no-ads both turn off interstitials, the banner and the app-open advert. Rewarded
// adverts stay: the player asks for them.
//
// Rewarded adverts for a grant (train selection's video unlock):
//   if (AdManager::RewardedAvailable()) AdManager::ShowRewardedFor(onEarned, onClosed);
// onEarned runs once when the advert was watched to its end; onClosed runs once when it goes away,
// watched or skipped (after onEarned when both run). While one is showing, a second request is refused.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace rx {

class AdManager : public Behaviour {
 public:
  static constexpr const char* kAdvertsKey = "AdvertsEnabled";
  // The reward code whose finished rewarded video sends the player to build position 1.
  static constexpr int kRewardToTitle = 14;
  static constexpr float kCallMenuSeconds = 1.0f;

  std::string PackageName;
  // What a finished rewarded video does: kRewardToTitle sends the player to build position 1. The game
  // ships 0: its rewarded videos are watched for a grant (a train), never to leave the scene.
  int rewardnum = 0;
  Ref<GameObject> loadingimage;
  // The store's application-details address, completed with "?id=" and PackageName; the maker's
  // developer page. Both http or https.
  std::string storeDetailsUrl;
  std::string developerPageUrl;

  static AdManager* Instance();
  // Puts this class's statics back to their process-start values (ResetGameStatics calls this).
  static void ResetStatics();

  void Awake() override;
  // At every scene change: the achievements check, and the banner, shown on the menu scene only so it
  // never covers a driving control.
  void Update() override;
  void OnDestroy() override;

  void ShowInterstitial();
  void ShowRewarded();
  void ShowMoregames();
  void RateUS();
  void Showbanner();
  void Hidebanner();
  void OnRewardedEarned();
  void CallMenu();
  void callbonus();

  // Interstitials, the banner and the app-open advert are shown.
  static bool AdvertsOn();
  // The player's stored switch, whatever --no-ads does to this run.
  static bool AdvertsSetting();
  static void SetAdvertsSetting(bool on);
  // --no-ads: no interstitial, banner or app-open advert for this run, whatever the setting.
  static void SetNoAdsForRun(bool noAds);
  static bool noAdsForRun() { return noAdsForRun_; }

  static bool RewardedAvailable();
  static bool ShowRewardedFor(std::function<void()> onEarned, std::function<void()> onClosed);
  // Called by the adapters when their network reports the rewarded advert's end and its closing.
  void OnRewardedWatched();
  void OnRewardedClosed();

 private:
  void LoadMenuScene();

  int menuSceneIndex_ = -1;
  int seenScene_ = -2;
  std::function<void()> pendingEarned_;
  std::function<void()> pendingClosed_;
  bool rewardedPending_ = false;

  static inline Ref<AdManager> instance_;
  static inline bool noAdsForRun_ = false;
};

}  // namespace rx
