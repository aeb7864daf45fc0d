/*
 * Plays the ways a run can end and checks what each leaves behind: the game state, the canvases on
 * show, the stored coins and the time scale. Tests set XP and state directly, call the level
 * manager as a button or collision would, then step time across the delays after which pop-ups
 * appear. A crash has two stages, a first one that can be reversed and a final one that pays. Game
 * state, time scale and preferences are reached through static members, so tests that loop over
 * cases build a new engine for each round or reload the level scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/level/StationFixture.h"
#include "train/AIWayPointMovement.h"

namespace rx::test {
namespace {

class OutcomeTest : public StationFixture {
 protected:
  // The "Level3" builder registered below captures this, so the registry is emptied before the
  // fixture's members go; a later load would otherwise write into a dead object.
  ~OutcomeTest() override { SceneRegistry::Clear(); }

  // The level as the scene "Level3", with "LoadingPage" and "GameUI" standing by (each leaves a marker
  // object "Scene:<name>").
  void LoadLevelScene(const LevelSceneOptions& options = {}) {
    // Emptied first because a test may load the level more than once, and each call registers the
    // same three names with its own options.
    SceneRegistry::Clear();
    // The options are copied into the builder, which runs during the load and not here. Until then
    // s holds nothing of the new scene.
    SceneRegistry::Register("Level3", [this, options](Scene&) { s = BuildWithRoute(options); });
    for (const char* name : {"LoadingPage", "GameUI"}) {
      SceneRegistry::Register(name, [name](Scene&) { GameObject::Create(std::string("Scene:") + name); });
    }
    // A failed assertion returns from this helper only; the calling test still runs on.
    ASSERT_TRUE(engine->LoadSceneNow("Level3"));
    StepFrames(1);
  }

  // A stored running total, not the pay of one run; it outlives a new engine as long as the store
  // stays the same.
  int Coins() const { return PlayerPrefs::GetInt("sTotalCoinsAvaliable"); }
  // The name must belong to an existing object with a Canvas, since neither lookup is checked. It
  // reads the canvas's own switch, so a hidden pop-up is still found.
  bool Shown(const char* canvas) const { return GameObject::Find(canvas)->GetComponent<Canvas>()->enabled(); }
  // Enters the failed state before reporting, since the delayed failure pop-up appears only if
  // that state still holds when its time comes.
  void Crash() {
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    s.manager->OnLevelFailed();
  }
  // Replaces the XP rather than adding to it and counts the stars at once, so no frame has to
  // pass. For example, Earn(850) gives two stars, worth 851 coins on failure.
  void Earn(int xp) {
    s.manager->mi_XPPoint = xp;
    s.manager->calculateStarsCountInUpdate();
  }
  LevelScene s;
};

// ---- Failure ----

// The first crash only shows the crash pop-up; "CloseCrash" then fails for good: coins for the stars
// earned so far, the crash pop-up closed, the failure pop-up 0.5 s later with its figures.
TEST_F(OutcomeTest, FirstCrashThenCloseCrashFailsForGood) {
  LoadLevelScene();
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  s.timer->isTimmerUpdate = true;
  Earn(850);
  Crash();
  EXPECT_TRUE(s.crashed->enabled());
  EXPECT_TRUE(s.manager->levelCrashed);
  // Nothing is paid yet, because the run can still be taken back by the crash reverse.
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(s.timer->isTimmerUpdate) << "the clock keeps running under the crash pop-up";

  s.manager->OnButtonClick("CloseCrash");
  // The coins are paid within the click itself, ahead of the delayed pop-up.
  EXPECT_EQ(Coins(), 851);
  EXPECT_EQ(GamePlayManager::coinsColledted, 851);
  EXPECT_FALSE(s.crashed->enabled());
  EXPECT_FALSE(s.timer->isTimmerUpdate);
  EXPECT_TRUE(s.manager->mb_IsBreak);
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::CrashView);
  // Stops just short of the 0.5 s delay; the next 0.1 s brings the total to 0.55 s and past it.
  Step(0.45f);
  EXPECT_FALSE(s.failed->enabled());
  Step(0.1f);
  EXPECT_TRUE(s.failed->enabled());
  EXPECT_FALSE(s.hud->enabled());
  EXPECT_FALSE(s.catchTrain->enabled());
  EXPECT_EQ(s.manager->_ExitState, eGAME_STATE::LevelFailed);
  // About 2.15 s after the click the figures must have reached their final values: 851 coins, and
  // the 850 XP shown as the distance.
  Step(1.6f);
  EXPECT_EQ(GameObject::Find("LF_Coins")->GetComponent<Text>()->text, "851");
  EXPECT_EQ(GameObject::Find("LF_Distance")->GetComponent<Text>()->text, "850Km");

  // Nothing reaches the failure a second time: another report, or the clock, pays nothing more.
  s.manager->OnLevelFailed();
  // The failure stopped the clock, so it is started again by hand with no time left, giving
  // time-up its chance to fail the run twice.
  s.timer->isTimmerUpdate = true;
  s.timer->UpdateTime(0);
  Step(0.5f);
  EXPECT_EQ(Coins(), 851);
}

// A failure pays the coins of the stars earned (nothing without a star); a race fails at once.
TEST_F(OutcomeTest, FailurePaysTheStarsEarnedSoFar) {
  struct Case {
    int xp;
    int coins;
  };
  // The XP values are those at which a star is reached, plus zero: 500 gives one star and 501
  // coins, 1000 gives three and 1001.
  for (const Case& c : {Case{0, 0}, Case{500, 501}, Case{850, 851}, Case{1000, 1001}}) {
    SCOPED_TRACE(c.xp);
    // The old engine is destroyed before the next is built; assigning alone would construct the
    // new one while the old still lives.
    engine.reset();
    engine = std::make_unique<Engine>();
    s = LoadWithRoute();
    GlobalVariables::isMultiPlayerMode = true;
    // The store is kept between rounds, so the coins add up and only the difference belongs to
    // this case.
    const int before = Coins();
    Earn(c.xp);
    Crash();
    EXPECT_FALSE(s.crashed->enabled()) << "no crash pop-up in a race";
    EXPECT_EQ(Coins() - before, c.coins);
    Step(0.6f);
    EXPECT_TRUE(s.failed->enabled());
  }
}

// Time up fails at once, even with the crash pop-up shown, and shows "TimesUpText".
TEST_F(OutcomeTest, TimeUpUnderTheCrashPopUpFailsAtOnce) {
  LoadLevelScene();
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Crash();
  ASSERT_TRUE(s.crashed->enabled());
  // The clock is set to zero and switched on, but the failure comes from its frame update, hence
  // the two frames before the checks.
  s.timer->UpdateTime(0);
  s.timer->isTimmerUpdate = true;
  StepFrames(2);
  EXPECT_TRUE(s.manager->mb_isTimeUp);
  EXPECT_TRUE(GameObject::Find("TimesUpText")->GetComponent<Text>()->enabled());
  EXPECT_FALSE(s.crashed->enabled());
  Step(0.6f);
  EXPECT_TRUE(s.failed->enabled());
}

// The race flag makes the crash final at once, so the pop-up is already waiting out its 0.5 s when
// the state changes to Pause. The waiting step has to look at the state again before it shows
// anything.
TEST_F(OutcomeTest, FailurePopUpStaysAwayWhenTheStateMovedOn) {
  LoadLevelScene();
  GlobalVariables::isMultiPlayerMode = true;
  Crash();
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  Step(0.6f);
  EXPECT_FALSE(s.failed->enabled());
}

// ---- Crash reverse ----

TEST_F(OutcomeTest, CrashReverseRunsBackTwelveSecondsAndPutsTheWorldBack) {
  LoadLevelScene();
  BoxCollider* stationVolume = nullptr;
  BoxCollider* obstacle = nullptr;
  BoxCollider* aiBody = nullptr;
  AIWayPointMovement* aiTrain = nullptr;
  {
    BuildScope scope;
    for (int i = 0; i < 2; ++i) Make("Boom")->tag = "Explosions";
    stationVolume = Make("StationVolume")->AddComponent<BoxCollider>();
    obstacle = Make("Obstacle")->AddComponent<BoxCollider>();
    GameObject* ai = Make("AITrain");
    aiTrain = ai->AddComponent<AIWayPointMovement>();
    aiBody = Make("AITrainBody", ai->transform())->AddComponent<BoxCollider>();
    // The AI train is later placed at z 70, between these points and heading for index 1, so a
    // return to z 50 can only come from the reset.
    for (float z : {50.0f, 80.0f}) {
      GameObject* point = Make("AIPoint");
      point->transform()->SetPosition(Vec3(10, 0, z));
      aiTrain->_WayPoints.emplace_back(point->transform());
    }
  }
  StepFrames(1);
  aiTrain->transform()->SetPosition(Vec3(10, 0, 70));
  aiTrain->mb_IsStart = true;
  aiTrain->waypointID = 1;
  // Both colliders start switched off, so finding them on after the reverse proves that it
  // restored them.
  stationVolume->SetEnabled(false);
  obstacle->SetEnabled(false);
  TrainCollisionHandler* engineHandler = TrainCollisionHandler::mee;
  ASSERT_TRUE(engineHandler);
  // The station volume belongs to this one handler, while the other two colliders are static and
  // shared by every handler.
  engineHandler->_cCollider = stationVolume;
  TrainCollisionHandler::disabledCollider = obstacle;
  // This collider sits on a child, but the position and start flag checked below are those of its
  // parent, the train.
  TrainCollisionHandler::AiMovingTrainCollider = aiBody;

  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Crash();
  // Takes the crash back: play resumes with the train direction at -1, and the AI train returns to
  // its first point and waits there.
  s.manager->VWatchedContinue();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_FALSE(s.crashed->enabled());
  EXPECT_TRUE(s.manager->isReverse);
  EXPECT_EQ(LevelEnabler::TrainDirection, -1);
  EXPECT_EQ(s.manager->f_DiffInSpeed, 1.0f);
  EXPECT_EQ(Debug::CountContaining("TrainDir: -1 isReverse: True f_DiffInSpeed: 1"), 1);
  EXPECT_TRUE(GameObject::Find("CrashResetAlert")->GetComponent<Text>()->enabled());
  EXPECT_EQ(aiTrain->transform()->position(), Vec3(10, 0, 50));
  EXPECT_FALSE(aiTrain->mb_IsStart);
  StepFrames(1);
  // Looked up a frame later, unlike the values above, which have changed by the time the call
  // returns.
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Explosions").empty());

  // The accelerator is ignored while reversing.
  s.accel->SetValue(0.3f);
  // With the single frame before it this stays just under 12 s; the 0.3 s step further down
  // crosses the limit.
  Step(11.8f);
  EXPECT_EQ(s.manager->f_DiffInSpeed, 1.0f);
  // The crash flag stays set for the whole reverse, which is what makes another crash in that time
  // final. Only the end of the reverse clears it.
  EXPECT_TRUE(s.manager->levelCrashed);
  EXPECT_EQ(LevelEnabler::TrainDirection, -1);
  Step(0.3f);
  EXPECT_FALSE(s.manager->isReverse);
  EXPECT_FALSE(s.manager->levelCrashed);
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_TRUE(obstacle->enabled());
  EXPECT_TRUE(stationVolume->enabled());
  EXPECT_TRUE(aiTrain->mb_IsStart);
  EXPECT_FALSE(TrainCollisionHandler::AiMovingTrainCollider);
  EXPECT_FALSE(GameObject::Find("CrashResetAlert")->GetComponent<Text>()->enabled());
  // Play goes on; the next crash shows the crash pop-up again.
  Crash();
  EXPECT_TRUE(s.crashed->enabled());
  EXPECT_EQ(Coins(), 0);
}

// At 5 s the 12 s reverse is still running, so the second crash skips the pop-up and pays 501
// coins for the one star earned.
TEST_F(OutcomeTest, CrashDuringTheReverseFailsAtOnce) {
  LoadLevelScene();
  Earn(500);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Crash();
  s.manager->VWatchedContinue();
  Step(5.0f);
  Crash();
  EXPECT_FALSE(s.crashed->enabled());
  EXPECT_EQ(Coins(), 501);
  Step(0.6f);
  EXPECT_TRUE(s.failed->enabled());
}

// ---- Leaving the level ----

TEST_F(OutcomeTest, NextLevelGoesThroughTheLoadingPageToTrainSelection) {
  struct Case {
    int stored;
    int level;
  };
  // Level 4 is taken as stored, while 31 lies one past the last level and starts over at 1.
  for (const Case& c : {Case{4, 4}, Case{31, 1}}) {
    SCOPED_TRACE(c.stored);
    // Loaded anew each round, because the round before ended on the loading page.
    LoadLevelScene();
    PlayerPrefs::SetInt("CurrentLevel_Playerpref", c.stored);
    s.manager->OnNextLevelClick();
    StepFrames(1);
    EXPECT_EQ(GlobalVariables::iCurrentLevel, c.level);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "TrainSelectionPage");
    // The loading page here is a bare marker object that loads nothing further, so it stays the
    // active scene and the target is checked by name only.
    EXPECT_EQ(engine->activeSceneName(), "LoadingPage");
  }
}

// ---- Exit pop-up ----

TEST_F(OutcomeTest, BackKeyOpensTheExitPopUpAndEachControlClosesIt) {
  enum class Close { Exit, PlayOn, Fail, Early };
  for (Close how : {Close::Exit, Close::PlayOn, Close::Fail, Close::Early}) {
    SCOPED_TRACE(static_cast<int>(how));
    engine.reset();
    engine = std::make_unique<Engine>();
    // The checks for 1 and 0 below depend on each round starting with time running.
    Time::SetTimeScale(1.0f);
    s = LoadWithRoute();
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    s.manager->EnableExitPopUp();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::ExitPopUp);
    EXPECT_TRUE(Shown("ExitCanvas"));
    s.manager->OnButtonClick("PauseButton");
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::ExitPopUp) << "the level's buttons rest under it";
    // Opening the pop-up stops time only after a delay. Closed at once, it must also call off that
    // pending stop, so the step of 1 s goes well beyond the moment it would have struck.
    if (how == Close::Early) {
      s.manager->CloseExit();
      Step(1.0f);
      EXPECT_EQ(Time::timeScale(), 1.0f) << "closed before time stopped: time runs on";
      EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
      continue;
    }
    // Brackets the delay: time still runs 0.75 s after opening and has stopped by 0.85 s.
    Step(0.75f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Step(0.1f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    switch (how) {
      case Close::Exit: s.manager->CloseExit(); break;
      case Close::PlayOn: s.manager->OnPlayOnClick(); break;
      // Only Fail gets here, since Early has already left the round.
      default: s.manager->ShowFailRef(); break;
    }
    EXPECT_FALSE(Shown("ExitCanvas"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    if (how == Close::Fail) {
      EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
      // Leaving ends the run as the pop-up says: the failure itself, with no crash pop-up to back up.
      EXPECT_FALSE(s.crashed->enabled());
      s.manager->VWatchedContinue();
      EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
      Step(0.6f);
      EXPECT_TRUE(Shown("LevelFailed"));
    } else {
      EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    }
  }
  // Only while driving.
  GlobalVariables::mGameState = eGAME_STATE::Pause;
  s.manager->EnableExitPopUp();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
}

// Play On normally goes back to driving, but when _ExitState names a result it returns to that
// result. The state is set directly here, without playing a run to its end.
TEST_F(OutcomeTest, PlayOnReturnsToTheResultItCameFrom) {
  struct Case {
    eGAME_STATE exitState;
    const char* canvas;
  };
  for (const Case& c : {Case{eGAME_STATE::LevelFailed, "LevelFailed"}, Case{eGAME_STATE::LevelComplete, "LevelComplete"}}) {
    SCOPED_TRACE(c.canvas);
    engine.reset();
    engine = std::make_unique<Engine>();
    s = LoadWithRoute();
    s.manager->_ExitState = c.exitState;
    GlobalVariables::mGameState = eGAME_STATE::ExitPopUp;
    // Time stands still, as it does once the exit pop-up has been open for a while; Play On must
    // start it again.
    Time::SetTimeScale(0.0f);
    s.manager->OnPlayOnClick();
    EXPECT_TRUE(Shown(c.canvas));
    EXPECT_EQ(GlobalVariables::mGameState, c.exitState);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

// ---- Rate and share ----

TEST_F(OutcomeTest, RatePopUpNeverOpensAgainOnceEitherKeyIsSet) {
  struct Case {
    const char* key;
    bool opens;
  };
  // The null key stands for a player who has not answered yet, the one case in which the pop-up
  // opens.
  for (const Case& c : {Case{nullptr, true}, Case{"DoneWithRating", false}, Case{"CanclRatingForCurrentGame", false}}) {
    SCOPED_TRACE(c.key ? c.key : "none");
    engine.reset();
    engine = std::make_unique<Engine>();
    // A new store keeps one round's answer from reaching the next. PlayerPrefs gets a bare pointer
    // while the fixture owns the store, so it must be pointed at the new one before the level
    // loads.
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    s = LoadWithRoute();
    if (c.key) PlayerPrefs::SetInt(c.key, 1);
    GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
    // The result is shown first, so the checks can tell whether the rating pop-up replaced it or
    // left it standing.
    s.manager->EnabledLevelCompletePopUp();
    s.manager->OnShowRatePopUp();
    EXPECT_EQ(Shown("RateCanvas"), c.opens);
    EXPECT_EQ(Shown("LevelComplete"), !c.opens);
    EXPECT_EQ(GlobalVariables::mGameState, c.opens ? eGAME_STATE::Rate : eGAME_STATE::LevelComplete);
  }
}

TEST_F(OutcomeTest, RateButtonsStoreTheirAnswerAndReturnToTheResult) {
  struct Case {
    const char* button;
    const char* storedKey;
    bool opensStore;
  };
  // "Later" stores neither key, so the pop-up may open again another time.
  for (const Case& c : {Case{"Rate", "DoneWithRating", true}, Case{"Cancel", "CanclRatingForCurrentGame", false},
                        Case{"Later", nullptr, false}}) {
    SCOPED_TRACE(c.button);
    engine.reset();
    engine = std::make_unique<Engine>();
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    Application::ClearOpenedURLs();
    s = LoadWithRoute();
    s.manager->storePageUrl = "https://store.example/railexpress";
    // Opened without entering the LevelComplete state first, so that state, checked below, has to
    // come from the button.
    s.manager->OnShowRatePopUp();
    s.manager->OnButtonClick(c.button);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
    EXPECT_FALSE(Shown("RateCanvas"));
    EXPECT_TRUE(Shown("LevelComplete"));
    for (const char* key : {"DoneWithRating", "CanclRatingForCurrentGame"}) {
      // The null test comes first because "Later" has no key to compare with; the whole condition
      // then selects 1 or 0.
      EXPECT_EQ(PlayerPrefs::GetInt(key), c.storedKey && std::string(key) == c.storedKey ? 1 : 0) << key;
    }
    EXPECT_EQ(Application::OpenedURLs(),
              c.opensStore ? std::vector<std::string>{"https://store.example/railexpress"} : std::vector<std::string>{});
  }
}

TEST_F(OutcomeTest, SharePopUpOpensFromTheResultAndReturnsToIt) {
  s = LoadWithRoute();
  GlobalVariables::mGameState = eGAME_STATE::LevelComplete;
  s.manager->OnSharePopUp();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Share);
  EXPECT_TRUE(Shown("ShareCanvas"));
  EXPECT_FALSE(Shown("LevelComplete"));
  // Sharing goes through LevelEnabler instead of the manager, yet it must close the pop-up and
  // bring back the result in the same call.
  LevelEnabler::mee->AutoShare();
  EXPECT_EQ(Debug::CountContaining("auto share?"), 1);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_FALSE(Shown("ShareCanvas"));
  EXPECT_TRUE(Shown("LevelComplete"));
}

// Outside a race, running a red signal costs 100 XP through OnSignalBroke. This call must leave
// the 300 XP and the game state as they were.
TEST_F(OutcomeTest, RaceSignalRunOnlyShowsItsMessage) {
  s = LoadWithRoute();
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  s.manager->mi_XPPoint = 300;
  s.manager->OnSignalBrokeMP();
  EXPECT_EQ(s.warning->text, "Signal broke.");
  EXPECT_EQ(s.warning->color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(s.manager->mi_XPPoint, 300);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

}  // namespace
}  // namespace rx::test
