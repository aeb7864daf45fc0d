/*
 * Keeps one manager alive across scenes and passes advert requests on to AdNetworkAdapter, after
 * checking the adverts setting where it applies. ShowRewardedFor parks two callbacks here; the
 * adapter's events later come back through OnRewardedWatched and OnRewardedClosed, which run them.
 * rewardedPending_ is set from the request until the closing, and it is what makes late or
 * repeated reports harmless to the callbacks.
 */
#include "services/AdManager.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "services/Achievements.h"
#include "services/AdNetworkAdapter.h"

namespace rx {
namespace {

constexpr int kMenuBuildIndex = 1;
constexpr const char* kBannerScene = "GameUI";

AdNetworkAdapter* Adapter() { return AdNetworkAdapter::_instance(); }

}  // namespace

AdManager* AdManager::Instance() {
  if (AdManager* m = instance_.get()) return m;
  Engine* e = Engine::CurrentOrNull();
  // Covers calls made before Awake has set instance_; without an engine the answer is null.
  return e ? e->FindObjectOfType<AdManager>() : nullptr;
}

void AdManager::ResetStatics() {
  instance_ = nullptr;
  noAdsForRun_ = false;
}

void AdManager::Awake() {
  if (AdManager* other = instance_.get(); other && other != this) {
    Destroy(gameObject());
    return;
  }
  instance_ = this;
  DontDestroyOnLoad(gameObject());
  CallMenu();
}

void AdManager::Update() {
  const int scene = SceneManager::GetActiveSceneIndex();
  // seenScene_ starts at -2, so the first Update already counts as a change for any index from 0
  // up.
  if (scene == seenScene_) return;
  seenScene_ = scene;
  Achievements::Check();
  if (SceneManager::GetActiveSceneName() == kBannerScene) {
    Showbanner();
  } else {
    Hidebanner();
  }
}

void AdManager::OnDestroy() {
  // A duplicate that Awake destroyed also gets here and must not clear the reference to the
  // surviving manager.
  if (instance_.get() == this) instance_ = nullptr;
  // A grant still waiting on an advert that can no longer report is dropped, never run late.
  pendingEarned_ = nullptr;
  pendingClosed_ = nullptr;
}

bool AdManager::AdvertsSetting() { return PlayerPrefs::GetInt(kAdvertsKey, 1) != 0; }

bool AdManager::AdvertsOn() { return !noAdsForRun_ && AdvertsSetting(); }

void AdManager::SetAdvertsSetting(bool on) {
  PlayerPrefs::SetInt(kAdvertsKey, on ? 1 : 0);
  // Switching off removes the banner at once; switching on shows none until the next change to the
  // banner scene.
  if (!AdvertsOn()) {
    if (AdManager* m = Instance()) m->Hidebanner();
  }
}

void AdManager::SetNoAdsForRun(bool noAds) { noAdsForRun_ = noAds; }

void AdManager::ShowInterstitial() {
  if (!AdvertsOn()) return;
  if (AdNetworkAdapter* a = Adapter()) a->Showmainad();
}

void AdManager::ShowRewarded() {
  if (AdNetworkAdapter* a = Adapter()) a->showreward();
}

void AdManager::ShowMoregames() { Application::OpenURL(developerPageUrl); }

void AdManager::RateUS() { Application::OpenURL(storeDetailsUrl + "?id=" + PackageName); }

void AdManager::Showbanner() {
  if (!AdvertsOn()) return;
  if (AdNetworkAdapter* a = Adapter()) a->showbanner();
}

void AdManager::Hidebanner() {
  if (AdNetworkAdapter* a = Adapter()) a->hidebanner();
}

void AdManager::OnRewardedEarned() {
  if (rewardnum == kRewardToTitle) CallMenu();
}

void AdManager::CallMenu() {
  if (GameObject* overlay = loadingimage.get()) overlay->SetActive(true);
  // Remembered so that LoadMenuScene can tell, after the delay, whether another scene has opened
  // meanwhile.
  menuSceneIndex_ = SceneManager::GetActiveSceneIndex();
  Invoke(&AdManager::LoadMenuScene, kCallMenuSeconds);
}

void AdManager::LoadMenuScene() {
  // Hidden before the scene test, so the overlay goes away even when the load is skipped.
  if (GameObject* overlay = loadingimage.get()) overlay->SetActive(false);
  if (SceneManager::GetActiveSceneIndex() != menuSceneIndex_) return;
  SceneManager::LoadScene(kMenuBuildIndex);
}

void AdManager::callbonus() { CallMenu(); }

bool AdManager::RewardedAvailable() {
  AdManager* m = Instance();
  AdNetworkAdapter* a = Adapter();
  return m && !m->rewardedPending_ && a && a->rewardedAvailable();
}

bool AdManager::ShowRewardedFor(std::function<void()> onEarned, std::function<void()> onClosed) {
  if (!RewardedAvailable()) {
    Debug::Log("No rewarded advert to show");
    return false;
  }
  AdManager* m = Instance();
  // Callbacks and flag are set before the advert is asked for, so a report that arrives during
  // ShowRewarded finds them.
  m->pendingEarned_ = std::move(onEarned);
  m->pendingClosed_ = std::move(onClosed);
  m->rewardedPending_ = true;
  m->ShowRewarded();
  // A network that refused to show leaves nothing pending.
  if (m->rewardedPending_ && !Adapter()->rewardedShowing()) m->OnRewardedClosed();
  // True means the request was taken; if the network showed nothing, onClosed has already run.
  return true;
}

void AdManager::OnRewardedWatched() {
  if (!rewardedPending_) return;
  // Moved out before the call, so a second earned report finds nothing to run.
  std::function<void()> earned = std::move(pendingEarned_);
  pendingEarned_ = nullptr;
  if (earned) earned();
}

void AdManager::OnRewardedClosed() {
  if (!rewardedPending_) return;
  // Cleared before onClosed runs, so that callback may ask for another advert. A grant not earned
  // by now is dropped.
  rewardedPending_ = false;
  pendingEarned_ = nullptr;
  std::function<void()> closed = std::move(pendingClosed_);
  pendingClosed_ = nullptr;
  if (closed) closed();
}

}  // namespace rx
