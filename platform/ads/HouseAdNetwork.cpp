/*
 * Serves adverts from a list of cards, drawn with the game's own UI. A Load call only checks that
 * a card of the kind exists and reports the result; a Show call takes the next such card, builds
 * it and raises the opening events, while the overlay's callbacks raise the later ones.
 * Interstitial, rewarded and app-open cards share card_, which is how one blocks another. The
 * banner has its own object and can stay up beside them.
 */
#include "platform/ads/HouseAdNetwork.h"

#include "platform/ads/HouseAdOverlay.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Icons.h"
#include "platform/ui/UiBuild.h"

namespace rx {
namespace {

constexpr Vec4 kBackdrop{0.02f, 0.03f, 0.05f, 0.82f};
constexpr Vec4 kPlate{0.1f, 0.12f, 0.16f, 0.96f};
constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kGold{1.0f, 0.8f, 0.25f, 1.0f};

size_t KindIndex(HouseAdKind kind) { return static_cast<size_t>(kind); }

// Scales the colour only; alpha is kept, so a darkened button is no more transparent than its
// card.
Vec4 Darker(Vec4 c, float f) { return Vec4(c.r * f, c.g * f, c.b * f, c.a); }

}  // namespace

HouseAdNetwork::HouseAdNetwork(std::vector<HouseAdCard> cards) : cards_(std::move(cards)) {}

HouseAdNetwork::~HouseAdNetwork() {
  // The cards belong to the engine's objects; a network dropped with them on screen leaves them
  // closable but silent.
  if (HouseAdOverlay* o = overlay()) {
    // Both callbacks capture this network, so they must be cut before it goes.
    o->onEarned = nullptr;
    o->onClosed = nullptr;
  }
}

void HouseAdNetwork::ValidateIntegration() {
  Debug::Log("House adverts: " + std::to_string(cards_.size()) + " cards");
}

void HouseAdNetwork::Init(std::string_view appKey) {
  // Set before the events, because IsRewardedAvailable answers false until then. The key is used
  // only as the event's detail.
  initialised_ = true;
  Raise(AdEvent::Initialised, appKey);
  Raise(IsRewardedAvailable() ? AdEvent::RewardedAvailable : AdEvent::RewardedUnavailable);
}

// The listener runs inside this call and may call back into the network, so callers bring their
// flags and card_ up to date first.
void HouseAdNetwork::Raise(AdEvent event, std::string_view detail, const AdReward* reward) {
  if (listener_) listener_->OnAdEvent(event, detail, reward);
}

// Deals the cards of one kind in turn, with a separate counter for each kind: three cards come as
// 0, 1, 2, 0. Returns null when the kind has none; the Show calls rule that out beforehand through
// their loaded or available checks.
const HouseAdCard* HouseAdNetwork::NextCard(HouseAdKind kind) {
  std::vector<const HouseAdCard*> ofKind;
  for (const HouseAdCard& c : cards_) {
    if (c.kind == kind) ofKind.push_back(&c);
  }
  if (ofKind.empty()) return nullptr;
  size_t& next = next_[KindIndex(kind)];
  const HouseAdCard* card = ofKind[next % ofKind.size()];
  ++next;
  return card;
}

HouseAdOverlay* HouseAdNetwork::overlay() const {
  GameObject* go = card_.get();
  // An object already marked for destruction counts as gone, so a card on its way out does not
  // block the next.
  return go && !go->pendingDestroy() ? go->GetComponent<HouseAdOverlay>() : nullptr;
}

bool HouseAdNetwork::showingFullScreen() const {
  HouseAdOverlay* o = overlay();
  return o && !o->closed();
}

// Builds the card and returns its overlay without raising events; the caller attaches its
// callbacks and then announces the advert. Needs a running engine, which each caller checks.
HouseAdOverlay* HouseAdNetwork::ShowCard(const HouseAdCard& card, bool rewarded) {
  Canvas* canvas = MakeCanvas("HouseAdCanvas", sortingOrder);
  GameObject* root = canvas->gameObject();
  // Keeps the card up through a scene change, so its closing event can still come.
  DontDestroyOnLoad(root);
  // The backdrop takes every touch meant for the game below.
  MakePanel(canvas, "HouseAdBackdrop", UiPlace::Fill(), kBackdrop);
  Image* plate = MakePanel(canvas, "HouseAdCard", UiPlace::Centered({900, 500}), kPlate, 30.0f);
  Image* band = MakePanel(plate, "Band", UiPlace::Stretch(0, 150, 0, 0), card.color, 30.0f);
  // Decoration is taken out of touch handling here and below, leaving touches to the panels and
  // the button.
  band->raycastTarget = false;
  if (!card.icon.empty()) {
    if (auto sprite = Icons::Get(card.icon)) {
      Image* icon = MakeImage(band, "Icon", UiPlace::At(UiAnchor::Left, {60, 0}, {150, 150}), sprite, kWhite);
      icon->raycastTarget = false;
    }
  }
  MakeText(band, "Title", UiPlace::Stretch(240, 150, 40, 60), card.title, 54, kWhite, TextAlign::MiddleLeft)->bold = true;
  Text* line = MakeText(band, "Line", UiPlace::Stretch(240, 40, 40, 200), card.line, 30, Darker(kWhite, 0.92f),
                        TextAlign::UpperLeft);
  line->wrap = true;
  Image* tag = MakePanel(plate, "AdTag", UiPlace::At(UiAnchor::TopLeft, {24, -20}, {120, 40}), Vec4(0, 0, 0, 0.45f), 20.0f);
  tag->raycastTarget = false;
  MakeText(tag, "Text", UiPlace::Fill(), "ADVERT", 22, kGold);

  auto* overlay = root->AddComponent<HouseAdOverlay>();
  Button* close = MakeButton(plate, HouseAdOverlay::kCloseName, UiPlace::At(UiAnchor::BottomRight, {-36, 36}, {240, 84}), "CLOSE",
                             nullptr, Darker(card.color, 0.7f));
  close->cancelButton = true;
  Ref<HouseAdOverlay> ref(overlay);
  // The press looks the overlay up through a Ref, so a button that outlasts it does nothing.
  close->onClick.AddListener([ref](const std::string&) {
    if (HouseAdOverlay* o = ref.get()) o->PressClose();
  });
  overlay->closeButton = close;
  // Relies on the button's caption being a child named "Text"; if it is not found, closeLabel
  // stays unset.
  if (Transform* t = close->transform()->Find("Text")) overlay->closeLabel = t->gameObject()->GetComponent<Text>();
  if (rewarded) {
    overlay->countdown = rewardedSeconds;
    overlay->countdownLabel = MakeText(plate, "Countdown", UiPlace::At(UiAnchor::BottomLeft, {40, 48}, {520, 60}), "", 36, kGold,
                                       TextAlign::MiddleLeft);
  } else {
    overlay->closableAfter = interstitialClosableAfter;
  }
  // Has to follow the countdown and label set-up above, since the countdown label is created
  // empty.
  overlay->Update();  // the first frame's labels
  card_ = root;
  return overlay;
}

void HouseAdNetwork::LoadInterstitial() {
  interstitialReady_ = false;
  for (const HouseAdCard& c : cards_) interstitialReady_ = interstitialReady_ || c.kind == HouseAdKind::Interstitial;
  Raise(interstitialReady_ ? AdEvent::InterstitialReady : AdEvent::InterstitialLoadFailed,
        interstitialReady_ ? "" : "no interstitial cards");
}

void HouseAdNetwork::ShowInterstitial() {
  if (!interstitialReady_ || showingFullScreen() || !Engine::CurrentOrNull()) {
    Raise(AdEvent::InterstitialShowFailed, interstitialReady_ ? "another advert is showing" : "not loaded");
    return;
  }
  const HouseAdCard* card = NextCard(HouseAdKind::Interstitial);
  // One load pays for one show; the next interstitial needs LoadInterstitial again.
  interstitialReady_ = false;
  HouseAdOverlay* o = ShowCard(*card, false);
  // Attached before the opening events, so a close prompted by the listener is still reported.
  o->onClosed = [this] { Raise(AdEvent::InterstitialClosed); };
  Raise(AdEvent::InterstitialOpened, card->title);
  Raise(AdEvent::InterstitialShowSucceeded);
}

void HouseAdNetwork::LoadRewarded() {
  Raise(AdEvent::RewardedAvailabilityChanged, IsRewardedAvailable() ? "available" : "unavailable");
}

bool HouseAdNetwork::IsRewardedAvailable() const {
  // Any full-screen card makes rewarded adverts unavailable, not just a rewarded one.
  if (!initialised_ || showingFullScreen()) return false;
  for (const HouseAdCard& c : cards_) {
    if (c.kind == HouseAdKind::Rewarded) return true;
  }
  return false;
}

void HouseAdNetwork::ShowRewarded() {
  if (!IsRewardedAvailable() || !Engine::CurrentOrNull()) {
    Raise(AdEvent::RewardedShowFailed, "not available");
    return;
  }
  const HouseAdCard* card = NextCard(HouseAdKind::Rewarded);
  HouseAdOverlay* o = ShowCard(*card, true);
  o->onEarned = [this] {
    Raise(AdEvent::RewardedEnded);
    // The reward lives only for the length of the event call, so a listener that needs it later
    // must copy it.
    const AdReward reward{"Reward", 1};
    Raise(AdEvent::RewardedEarned, "", &reward);
  };
  o->onClosed = [this] {
    Raise(AdEvent::RewardedClosed);
    // The card had made rewarded adverts unavailable, so the listener is told the state anew once
    // it closes.
    Raise(AdEvent::RewardedAvailabilityChanged, IsRewardedAvailable() ? "available" : "unavailable");
  };
  Raise(AdEvent::RewardedOpened, card->title);
  Raise(AdEvent::RewardedStarted);
}

void HouseAdNetwork::LoadBanner(BannerPosition position) {
  // Only remembered here: a banner already on screen stays where it is until it is removed and
  // displayed again.
  bannerPosition_ = position;
  bannerLoaded_ = false;
  for (const HouseAdCard& c : cards_) bannerLoaded_ = bannerLoaded_ || c.kind == HouseAdKind::Banner;
  Raise(bannerLoaded_ ? AdEvent::BannerLoaded : AdEvent::BannerLoadFailed, bannerLoaded_ ? "" : "no banner cards");
}

bool HouseAdNetwork::bannerShown() const {
  GameObject* go = banner_.get();
  return go && !go->pendingDestroy();
}

void HouseAdNetwork::DisplayBanner() {
  // Returns without an event. bannerLoaded_ is not used up by showing, so after RemoveBanner the
  // banner can be displayed again without another load.
  if (!bannerLoaded_ || bannerShown() || !Engine::CurrentOrNull()) return;
  const HouseAdCard* card = NextCard(HouseAdKind::Banner);
  // One step below the order given to full-screen cards.
  Canvas* canvas = MakeCanvas("HouseAdBanner", sortingOrder - 1);
  DontDestroyOnLoad(canvas->gameObject());
  UiPlace place = bannerPlace;
  if (bannerPosition_ == BannerPosition::Top) {
    // bannerPlace is written for the bottom edge; at the top the offset changes sign to keep
    // pointing inwards, so 12 up becomes 12 down.
    place = UiPlace::At(UiAnchor::Top, {place.position.x, -place.position.y}, place.size);
  }
  Button* strip = MakeButton(canvas, "HouseAdBannerStrip", place, "", nullptr, card->color);
  strip->onClick.AddListener([this](const std::string&) { Raise(AdEvent::BannerClicked); });
  if (!card->icon.empty()) {
    if (auto sprite = Icons::Get(card->icon)) {
      // The icon is a square 14 units smaller than the strip's height: a strip 60 high gets a 46
      // by 46 icon.
      MakeImage(strip, "Icon", UiPlace::At(UiAnchor::Left, {10, 0}, {place.size.y - 14, place.size.y - 14}), sprite, kWhite)
          ->raycastTarget = false;
    }
  }
  MakeText(strip, "Text", UiPlace::Stretch(place.size.y + 4, 0, 70, 0), card->title, 19, kWhite, TextAlign::MiddleLeft)
      ->raycastTarget = false;
  MakeText(strip, "AdTag", UiPlace::At(UiAnchor::Right, {-10, 0}, {60, 30}), "AD", 18, kGold)->raycastTarget = false;
  banner_ = canvas->gameObject();
}

void HouseAdNetwork::RemoveBanner() {
  if (GameObject* go = banner_.get()) Destroy(go);
  // Cleared at once, so DisplayBanner can build a new strip straight away.
  banner_ = nullptr;
}

void HouseAdNetwork::LoadAppOpen() {
  appOpenLoaded_ = false;
  for (const HouseAdCard& c : cards_) appOpenLoaded_ = appOpenLoaded_ || c.kind == HouseAdKind::AppOpen;
  appOpenLoadedAt_ = clock();
  Raise(appOpenLoaded_ ? AdEvent::AppOpenLoaded : AdEvent::AppOpenLoadFailed, appOpenLoaded_ ? "" : "no app-open cards");
}

bool HouseAdNetwork::IsAppOpenReady() const {
  // An advert whose age equals appOpenLifetime has already expired.
  return appOpenLoaded_ && !showingFullScreen() && clock() - appOpenLoadedAt_ < appOpenLifetime;
}

void HouseAdNetwork::ShowAppOpen() {
  // Gives up silently, as AdEvent has no show-failed event for app-open adverts.
  if (!IsAppOpenReady() || !Engine::CurrentOrNull()) return;
  const HouseAdCard* card = NextCard(HouseAdKind::AppOpen);
  appOpenLoaded_ = false;
  HouseAdOverlay* o = ShowCard(*card, false);
  o->onClosed = [this] { Raise(AdEvent::AppOpenClosed); };
  Raise(AdEvent::AppOpenOpened, card->title);
}

void HouseAdNetwork::OnApplicationPause(bool paused) { Debug::Log(paused ? "House adverts: paused" : "House adverts: resumed"); }

}  // namespace rx
