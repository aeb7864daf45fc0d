/*
 * Keeps the installed advert networks in one process-wide table indexed by slot, and turns advert
 * events into names for diagnostics. Install puts a network into its slot, Get lends it out as a
 * plain pointer, and Clear empties the table. The table holds a share in each network, so a
 * network lives at least as long as it stays installed.
 */
#include "platform/ads/AdNetwork.h"

#include <array>

namespace rx {
namespace {

// Built on first use, so it is ready however early the first call comes. The size matches the two
// AdNetworkSlot values; a further slot needs a larger array, or its index runs past the end.
std::array<std::shared_ptr<AdNetwork>, 2>& Slots() {
  static std::array<std::shared_ptr<AdNetwork>, 2> slots;
  return slots;
}

}  // namespace

std::string_view AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::Initialised: return "Initialised";
    case AdEvent::RewardedOpened: return "RewardedOpened";
    case AdEvent::RewardedClosed: return "RewardedClosed";
    case AdEvent::RewardedStarted: return "RewardedStarted";
    case AdEvent::RewardedEnded: return "RewardedEnded";
    case AdEvent::RewardedAvailable: return "RewardedAvailable";
    case AdEvent::RewardedUnavailable: return "RewardedUnavailable";
    case AdEvent::RewardedAvailabilityChanged: return "RewardedAvailabilityChanged";
    case AdEvent::RewardedShowFailed: return "RewardedShowFailed";
    case AdEvent::RewardedClicked: return "RewardedClicked";
    case AdEvent::RewardedEarned: return "RewardedEarned";
    case AdEvent::InterstitialReady: return "InterstitialReady";
    case AdEvent::InterstitialLoadFailed: return "InterstitialLoadFailed";
    case AdEvent::InterstitialOpened: return "InterstitialOpened";
    case AdEvent::InterstitialClicked: return "InterstitialClicked";
    case AdEvent::InterstitialShowSucceeded: return "InterstitialShowSucceeded";
    case AdEvent::InterstitialShowFailed: return "InterstitialShowFailed";
    case AdEvent::InterstitialClosed: return "InterstitialClosed";
    case AdEvent::BannerLoaded: return "BannerLoaded";
    case AdEvent::BannerLoadFailed: return "BannerLoadFailed";
    case AdEvent::BannerClicked: return "BannerClicked";
    case AdEvent::BannerScreenPresented: return "BannerScreenPresented";
    case AdEvent::BannerScreenDismissed: return "BannerScreenDismissed";
    case AdEvent::BannerLeftApplication: return "BannerLeftApplication";
    case AdEvent::AppOpenLoaded: return "AppOpenLoaded";
    case AdEvent::AppOpenLoadFailed: return "AppOpenLoadFailed";
    case AdEvent::AppOpenOpened: return "AppOpenOpened";
    case AdEvent::AppOpenClosed: return "AppOpenClosed";
    case AdEvent::OfferWallChanged: return "OfferWallChanged";
    case AdEvent::ImpressionData: return "ImpressionData";
  }
  // Reached only by a value outside the enum's named events; a newly added event also lands here
  // until it gets its own case.
  return "Unknown";
}

// Replaces what the slot held and gives up the table's share in it; a null network empties the
// slot.
void AdNetworks::Install(AdNetworkSlot slot, std::shared_ptr<AdNetwork> network) {
  Slots()[static_cast<size_t>(slot)] = std::move(network);
}

// The caller gets no ownership: the pointer can dangle after a later Install on this slot or a
// Clear, so fetch it anew rather than keep it.
AdNetwork* AdNetworks::Get(AdNetworkSlot slot) { return Slots()[static_cast<size_t>(slot)].get(); }

void AdNetworks::Clear() {
  for (auto& s : Slots()) s.reset();
}

}  // namespace rx
