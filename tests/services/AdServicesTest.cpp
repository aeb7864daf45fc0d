// The ad facade over a scripted network: one AdManager per process, what a finished rewarded video
// does for each reward code, the rewarded-grant callbacks, the adverts setting, the level's advert
// buttons and the app-open advert after a long absence.
#include <gtest/gtest.h>

#include "frontend/AdRewardedVideo.h"
#include "level/GamePlayManager.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/level/LevelFixture.h"
#include "tests/services/AdFixture.h"

namespace rx::test {
namespace {

class AdServicesTest : public AdFixture {
 protected:
  // Registration order gives the build positions, so Title, registered second, is position 1. The
  // registry is cleared first because a test may call this again after RestartProcess. Loading
  // Level3 overwrites `level`, so level.manager then belongs to the newest scene.
  void Scenes() {
    SceneRegistry::Clear();
    SceneRegistry::Register("Start", [](Scene&) { GameObject::Create("Scene:Start"); });
    SceneRegistry::Register("Title", [](Scene&) { GameObject::Create("Scene:Title"); });
    SceneRegistry::Register("Level3", [this](Scene&) { level = BuildLevelScene(); });
    SceneRegistry::Register("GameUI", [](Scene&) { GameObject::Create("Scene:GameUI"); });
  }
  std::string scene() const { return engine->activeSceneName(); }
  LevelScene level;
};

TEST_F(AdServicesTest, ASecondAdManagerDestroysItselfAndSchedulesNothing) {
  Scenes();
  ASSERT_TRUE(engine->LoadSceneNow("Start"));
  AdManager* first = MakeAds();
  Step(1.1f);
  EXPECT_EQ(scene(), "Title") << "the first one leads on to build position 1 after 1 s";
  // The Ref turns false once its object is destroyed, which a plain pointer could not show.
  Ref<AdManager> second(MakeAds());
  StepFrames(1);
  EXPECT_FALSE(second) << "a later one destroys its own object";
  EXPECT_EQ(AdManager::Instance(), first);
  // Waits longer than the 1 s start-up delay, so a scene change scheduled by the second manager
  // would have happened by now.
  Step(1.5f);
  EXPECT_EQ(scene(), "Title") << "and schedules no scene change";
}

TEST_F(AdServicesTest, AnEarnedRewardOpensBuildPositionOneOnlyForRewardCode14) {
  for (int code : {14, 0}) {
    SCOPED_TRACE(code);
    RestartProcess();
    AdNetworks::Install(AdNetworkSlot::Main, main);
    Scenes();
    AdManager* ads = MakeAds(code);  // made before any scene: its own start-up load does nothing
    ASSERT_TRUE(engine->LoadSceneNow("Level3"));
    // Outlasts the 1 s start-up load, so a later move to Title can only come from the reward.
    Step(1.5f);
    ASSERT_EQ(scene(), "Level3");
    ads->ShowRewarded();
    main->FinishRewarded(true);
    // 0.9 s and then 0.2 s bracket the 1 s delay between the earned reward and the scene change:
    // nothing at 0.9 s, Title at 1.1 s for code 14.
    Step(0.9f);
    EXPECT_EQ(scene(), "Level3");
    Step(0.2f);
    EXPECT_EQ(scene(), code == 14 ? "Title" : "Level3");
  }
}

TEST_F(AdServicesTest, ARewardedGrantRunsOnceWhenWatchedAndNeverWhenSkipped) {
  MakeAds();
  StepFrames(1);
  for (bool watched : {false, true}) {
    SCOPED_TRACE(watched);
    int earned = 0, closed = 0;
    ASSERT_TRUE(AdManager::RewardedAvailable());
    ASSERT_TRUE(AdManager::ShowRewardedFor([&] { ++earned; }, [&] { ++closed; }));
    // The refused call passes callbacks on the same counters, so if they were kept and run, closed
    // would be 2 after the video ends.
    EXPECT_FALSE(AdManager::ShowRewardedFor([&] { ++earned; }, [&] { ++closed; })) << "one at a time";
    main->FinishRewarded(watched);
    EXPECT_EQ(earned, watched ? 1 : 0);
    EXPECT_EQ(closed, 1);
  }
  main->rewardedAvailable = false;
  EXPECT_FALSE(AdManager::ShowRewardedFor([] {}, [] {}));
  // Two videos were accepted, one skipped and one watched. Neither the refused second calls nor
  // the call without an available video reached the network.
  EXPECT_EQ(main->rewardedShows, 2);
}

TEST_F(AdServicesTest, TheTrainPagesVideoUnlockCountsOnlyVideosWatchedWhole) {
  MakeAds();
  StepFrames(1);
  AdRewardedVideo video;
  int earned = 0;
  // The skipped video comes first, so the availability check of the second round also shows that a
  // skipped video frees the way for the next.
  for (bool watched : {false, true}) {
    ASSERT_TRUE(video.IsRewardedVideoAvailable());
    video.ShowRewardedVideo([&] { ++earned; });
    EXPECT_FALSE(video.IsRewardedVideoAvailable()) << "one video at a time";
    main->FinishRewarded(watched);
  }
  EXPECT_EQ(earned, 1);
  main->rewardedAvailable = false;
  EXPECT_FALSE(video.IsRewardedVideoAvailable());
}

TEST_F(AdServicesTest, AdvertsOffHidesInterstitialsBannersAndAppOpenButKeepsRewarded) {
  // Either switch alone is enough to hide the adverts: the saved setting turned off, or the
  // no-adverts flag of this run.
  struct Case {
    bool setting;
    bool noAds;
    bool shown;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << c.noAds);
    // The networks are reset in place, so the fixture's pointers stay valid, and installed again
    // after the restart. Both switches are set before MakeAds, so the services start with them.
    RestartProcess();
    *main = ScriptedAdNetwork{};
    *mobile = ScriptedAdNetwork{};
    AdNetworks::Install(AdNetworkSlot::Main, main);
    AdNetworks::Install(AdNetworkSlot::MobileAds, mobile);
    AdManager::SetAdvertsSetting(c.setting);
    AdManager::SetNoAdsForRun(c.noAds);
    AdManager* ads = MakeAds();
    StepFrames(1);
    main->interstitialReady = true;
    ads->ShowInterstitial();
    ads->Showbanner();
    controller->OnApplicationPause(true);
    // The controller reads its time from the fixture's `now`, so moving it by 31 stands for an
    // absence just over the 30 s limit without any waiting.
    now += 31.0;
    controller->OnApplicationPause(false);
    EXPECT_EQ(main->interstitialShows, c.shown ? 1 : 0);
    EXPECT_EQ(main->banner, c.shown);
    EXPECT_EQ(mobile->appOpenShows, c.shown ? 1 : 0);
    EXPECT_TRUE(AdManager::RewardedAvailable()) << "the player asks for rewarded adverts";
    EXPECT_TRUE(AdManager::ShowRewardedFor({}, {}));
  }
}

TEST_F(AdServicesTest, TheAppOpenAdvertNeedsThirtySecondsAway) {
  MakeAds();
  StepFrames(1);
  // 29 s is too short and exactly 30 s is enough. Absences do not add up: together they make 59 s,
  // yet one advert is shown, for the second.
  for (double away : {29.0, 30.0}) {
    controller->OnApplicationPause(true);
    now += away;
    controller->OnApplicationPause(false);
  }
  EXPECT_EQ(mobile->appOpenShows, 1);
}

TEST_F(AdServicesTest, RetryWithoutAReadyInterstitialRestartsAndRequestsOneASecondLater) {
  Scenes();
  MakeAds();
  ASSERT_TRUE(engine->LoadSceneNow("Level3"));
  StepFrames(1);
  // Requests made at start-up are counted first, so the test looks only at the one that follows
  // the retry.
  const int loads = main->interstitialLoads;
  // Keeps hold of the manager from before the click, because the reload replaces the one in
  // `level`.
  Ref<GamePlayManager> old(level.manager);
  GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
  level.manager->OnButtonClick("Retry");
  StepFrames(1);
  EXPECT_FALSE(old) << "the level was loaded anew";
  EXPECT_EQ(scene(), "Level3");
  EXPECT_EQ(main->interstitialShows, 0);
  // The request comes 1 s after the restart: the count is unchanged at about 0.9 s and one higher
  // at about 1.1 s.
  Step(0.9f);
  EXPECT_EQ(main->interstitialLoads, loads);
  Step(0.2f);
  EXPECT_EQ(main->interstitialLoads, loads + 1);
}

TEST_F(AdServicesTest, ReverseOnTheFailurePopUpRestartsWithoutARewardedVideo) {
  Scenes();
  MakeAds();
  ASSERT_TRUE(engine->LoadSceneNow("Level3"));
  StepFrames(1);
  Ref<GamePlayManager> old(level.manager);
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  // The old manager must be gone, which proves a reload, while the count of rewarded shows stays
  // 0.
  level.manager->OnButtonClick("ReverseBtn");
  StepFrames(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(main->rewardedShows, 0);
}

TEST_F(AdServicesTest, TheBannerShowsOnTheMenuSceneOnly) {
  Scenes();
  MakeAds();
  ASSERT_TRUE(engine->LoadSceneNow("GameUI"));
  // Only scene loads happen between the two checks; no test code calls Showbanner, so the services
  // themselves must follow the active scene.
  StepFrames(2);
  EXPECT_TRUE(main->banner);
  ASSERT_TRUE(engine->LoadSceneNow("Level3"));
  StepFrames(2);
  EXPECT_FALSE(main->banner) << "never over the driving controls";
}

TEST_F(AdServicesTest, StoreLinksOpenTheConfiguredAddresses) {
  // Addresses are recorded instead of opened, and the list is emptied first so the comparison sees
  // just these two, in call order. The package name is appended to the details address as its id.
  Application::SetRecordOnly(true);
  Application::ClearOpenedURLs();
  AdManager* ads = MakeAds();
  ads->PackageName = "com.example.game";
  ads->storeDetailsUrl = "https://store.example/details";
  ads->developerPageUrl = "https://store.example/developer";
  ads->RateUS();
  ads->ShowMoregames();
  EXPECT_EQ(Application::OpenedURLs(),
            (std::vector<std::string>{"https://store.example/details?id=com.example.game", "https://store.example/developer"}));
}

}  // namespace
}  // namespace rx::test
