// The house-advert network as the game's adapters see it: the events of each advert kind, the
// rewarded countdown that grants only when watched to its end, the interstitial's close delay, and
// one action however often the close button is tapped.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/HouseAdOverlay.h"
#include "platform/ui/EventSystem.h"
#include "tests/support/EngineFixture.h"

namespace rx::test {
namespace {

// Keeps the events in order of arrival and sums the reward amounts. An earned event without a
// reward raises the count but not the sum, which is why the rewarded test checks both.
struct Recorder : AdNetworkListener {
  std::vector<AdEvent> events;
  int earned = 0;
  void OnAdEvent(AdEvent e, std::string_view, const AdReward* reward) override {
    events.push_back(e);
    if (e == AdEvent::RewardedEarned && reward) earned += reward->amount;
  }
  int Count(AdEvent e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

std::vector<HouseAdCard> Cards() {
  return {{HouseAdKind::Interstitial, "Card", "Line", "", Vec4(1)},
          {HouseAdKind::Rewarded, "Video", "Line", "", Vec4(1)},
          {HouseAdKind::Banner, "Strip", "", "", Vec4(1)},
          {HouseAdKind::AppOpen, "Welcome", "", "", Vec4(1)}};
}

class HouseAdNetworkTest : public EngineFixture {
 protected:
  HouseAdNetworkTest() : network(Cards()) {
    // The listener is set before Init so that events raised from then on are recorded.
    network.SetListener(&events);
    network.Init("key");
  }
  // The tap must find the close button even when it is too early to close or when a first tap has
  // just landed. A failed assert here leaves this helper, not the calling test.
  void Tap() { ASSERT_TRUE(EventSystem::Current().Tap(HouseAdOverlay::kCloseName)); }

  // Declared before the network, which is given its address, so it is destroyed after it.
  Recorder events;
  HouseAdNetwork network;
};

TEST_F(HouseAdNetworkTest, ARewardedAdvertGrantsOnlyWhenWatchedToItsEnd) {
  struct Case {
    float watch;
    // The reward falls due between 4.5 and 5.2 seconds, and watching on to 9 seconds must not
    // grant it twice.
    int earned;
  } cases[] = {{0.5f, 0}, {4.5f, 0}, {5.2f, 1}, {9.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watch);
    // Clears the log in place; the network keeps the same listener, and counts from the previous
    // case would spoil this one.
    events = {};
    ASSERT_TRUE(network.IsRewardedAvailable());
    network.ShowRewarded();
    EXPECT_FALSE(network.IsRewardedAvailable()) << "one full-screen advert at a time";
    Step(c.watch);
    Tap();  // skip, or close once earned
    Tap();  // a second tap finds nothing more to do
    // Both taps land before this frame, and the overlay is expected to be gone after it.
    StepFrames(1);
    EXPECT_EQ(events.earned, c.earned);
    EXPECT_EQ(events.Count(AdEvent::RewardedEarned), c.earned);
    EXPECT_EQ(events.Count(AdEvent::RewardedClosed), 1);
    EXPECT_EQ(network.overlay(), nullptr);
  }
}

TEST_F(HouseAdNetworkTest, AnInterstitialClosesOnlyAfterTwoSecondsAndOnce) {
  network.ShowInterstitial();
  // Showing without a load reports a failure to the listener and opens nothing.
  EXPECT_EQ(events.Count(AdEvent::InterstitialShowFailed), 1) << "not loaded yet";
  network.LoadInterstitial();
  ASSERT_TRUE(network.IsInterstitialReady());
  network.ShowInterstitial();
  EXPECT_EQ(events.Count(AdEvent::InterstitialOpened), 1);
  EXPECT_FALSE(network.IsInterstitialReady()) << "a shown advert is used up";
  Step(1.5f);
  Tap();
  // A frame passes before the check, so a close wrongly accepted at 1.5 seconds would have time to
  // show.
  StepFrames(1);
  EXPECT_TRUE(network.showingFullScreen()) << "too early to close";
  // 1.5 + 0.6 = 2.1 seconds, just past the delay.
  Step(0.6f);
  Tap();
  Tap();
  StepFrames(1);
  EXPECT_FALSE(network.showingFullScreen());
  EXPECT_EQ(events.Count(AdEvent::InterstitialClosed), 1);
}

TEST_F(HouseAdNetworkTest, TheBackKeyClosesACardAsItsButtonDoes) {
  network.LoadAppOpen();
  ASSERT_TRUE(network.IsAppOpenReady());
  network.ShowAppOpen();
  // Waits out the close delay first, as the button would need.
  Step(2.1f);
  // A true result means the cancel press was taken by something, here the card.
  EXPECT_TRUE(EventSystem::Current().focus().PressCancel());
  StepFrames(1);
  EXPECT_EQ(events.Count(AdEvent::AppOpenClosed), 1);
  EXPECT_FALSE(network.IsAppOpenReady()) << "shown once per load";
}

TEST_F(HouseAdNetworkTest, TheBannerShowsAfterALoadAndGoesWhenRemoved) {
  network.DisplayBanner();
  EXPECT_FALSE(network.bannerShown()) << "nothing loaded";
  network.LoadBanner(BannerPosition::Bottom);
  network.DisplayBanner();
  EXPECT_TRUE(network.bannerShown());
  network.RemoveBanner();
  StepFrames(1);
  EXPECT_FALSE(network.bannerShown());
}

}  // namespace
}  // namespace rx::test
