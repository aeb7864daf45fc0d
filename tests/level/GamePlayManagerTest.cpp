/*
 * Drives a level's controller through its start, camera views, floating message, freezing, pause,
 * tutorial and failure, and checks what each leaves behind. Load builds a level scene and returns
 * handles to its objects; a test then calls the controller directly, lets time pass with Step or
 * StepFrames, and reads public fields, panels and GlobalVariables. That global state is static and
 * outlives a scene. Values the level start must see are therefore written before Load, and values
 * it would overwrite, such as mGameState, are written after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/level/LevelFixture.h"

namespace rx::test {
namespace {

using Mode = e_CAMERA_MODE;

class GamePlayManagerTest : public LevelFixture {};

// ---- Level start ----

TEST_F(GamePlayManagerTest, StartPreparesTheSceneAndTheLevel) {
  // These globals get values the start has to overwrite, so the checks below cannot pass on what
  // was there before.
  GlobalVariables::mInsState = e_INSTRUCTION_STATE::Horn;
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu;
  GlobalVariables::isMultiPlayerMode = true;
  LevelScene s = Load();
  GamePlayManager& gm = *s.manager;

  EXPECT_FALSE(s.snow->activeSelf());
  EXPECT_FALSE(s.rain->activeSelf());
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::NoInstruction);
  EXPECT_EQ(GlobalVariables::mCurrentScene, eCURRENT_SCENE::GamePlay);
  EXPECT_FALSE(GlobalVariables::isMultiPlayerMode);
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 3);
  // The level's time shows at once; the rewards were derived before the controller started.
  EXPECT_FLOAT_EQ(s.timer->mf_LevelCompleteTimer, 120.0f);
  // 120 s is shown as 2 minutes and 0 seconds. The countdown already holds its time but stands
  // still until play starts.
  EXPECT_EQ(s.timerText->text, "02:00");
  EXPECT_FALSE(s.timer->isTimmerUpdate);
  EXPECT_EQ(gm.requiredXP1, 500);
  EXPECT_EQ(gm.requiredXP2, 850);
  EXPECT_EQ(gm.requiredXP3, 1000);
  // Every panel but the driving controls is hidden; result stars and figures are blank.
  EXPECT_FALSE(s.hud->enabled());
  EXPECT_FALSE(s.catchTrain->enabled());
  EXPECT_FALSE(s.pause->enabled());
  EXPECT_FALSE(s.failed->enabled());
  EXPECT_FALSE(s.crashed->enabled());
  EXPECT_TRUE(s.gamePlayUI->enabled());
  EXPECT_FALSE(GameObject::Find("LC_Star2")->GetComponent<Image>()->enabled());
  EXPECT_EQ(GameObject::Find("LC_XPEarned")->GetComponent<Text>()->text, "");
  EXPECT_FALSE(GameObject::Find("CrashResetAlert")->GetComponent<Text>()->enabled());
  EXPECT_EQ(TrainClip(s), "crowd");
  ASSERT_TRUE(gm._gAccelSlider);
  EXPECT_EQ(gm._gAccelSlider.get(), s.accel);
  EXPECT_EQ(gm._scrLevelData.get(), s.data);
  EXPECT_EQ(GamePlayManager::Instance(), &gm);
}

TEST_F(GamePlayManagerTest, OptionalCrashObjectsMayBeMissing) {
  LevelScene s = Load({.withCrashPopUp = false});
  // Both references stay null when the scene lacks the objects, and the lookup logs no complaint,
  // so code that uses them has to test them first.
  EXPECT_FALSE(s.manager->_LevelCrashed);
  EXPECT_FALSE(s.manager->crashResetAlertText);
  EXPECT_EQ(Debug::CountContaining("scene has no"), 0);
  // A first crash without the pop-up still marks the crash.
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  // OnLevelFailed acts on the crash only while mGameState is LevelFailed, which is why the state
  // is set first.
  s.manager->OnLevelFailed();
  EXPECT_TRUE(s.manager->levelCrashed);
}

// A retry loads the scene anew: the controller starts from its defaults, while the global state and
// the static coin figure keep their values.
TEST_F(GamePlayManagerTest, SceneLoadedAnewStartsWithDefaults) {
  SceneRegistry::Clear();
  // The builder is registered under the scene's name so that both the first load and the retry can
  // construct the level from it.
  SceneRegistry::Register("Level3", [](Scene&) { BuildLevelScene(); });
  ASSERT_TRUE(engine->LoadSceneNow("Level3"));
  StepFrames(1);
  GamePlayManager* first = GamePlayManager::Instance();
  ASSERT_TRUE(first);
  // From here each value differs from the default expected after the retry; a field carried over
  // to the new controller would show up in the checks.
  first->f_DiffInSpeed = 0.7f;
  first->mb_IsBreak = true;
  first->isLightsOn = true;
  first->mb_HornEnabled = true;
  first->mDirectionToChange = eDIRECTION_TO_CHANGE::Left;
  first->mi_DirectionChangeArrayVal = 2;
  first->iCameraCurrentView = 2;
  first->isStaticCamera = true;
  first->levelCrashed = true;
  first->mi_XPPoint = 400;
  first->unlockedStars = 2;
  first->_ExitState = eGAME_STATE::LevelFailed;
  first->mb_IsStationLeftSide = false;
  GamePlayManager::coinsColledted = 77;
  GlobalVariables::i_CurrentTrainSelected = 4;
  LevelEnabler::TrainDirection = -1;
  LevelEnabler::ReverseDone = true;

  // This reference turns false once the controller is destroyed, which a raw pointer cannot show.
  // After the retry, first dangles and must not be used.
  Ref<GamePlayManager> firstRef(first);
  first->OnRetryClick();
  // The retry does not swap scenes within the call's own checks; the frames let the old scene go
  // and the new controller start.
  StepFrames(2);
  ASSERT_FALSE(firstRef) << "the old controller went with its scene";
  GamePlayManager* gm = GamePlayManager::Instance();
  ASSERT_TRUE(gm);
  EXPECT_EQ(gm->f_DiffInSpeed, 0.0f);
  EXPECT_EQ(gm->f_DiffInSpeed_AI, 0.0f);
  EXPECT_FALSE(gm->mb_IsBreak);
  EXPECT_FALSE(gm->mb_IsAIBreak);
  EXPECT_FALSE(gm->isReverse);
  EXPECT_FALSE(gm->isLightsOn);
  EXPECT_FALSE(gm->mb_HornEnabled);
  EXPECT_EQ(gm->mDirectionToChange, eDIRECTION_TO_CHANGE::None);
  EXPECT_EQ(gm->mi_DirectionChangeArrayVal, 0);
  EXPECT_EQ(gm->iCameraCurrentView, 0);
  EXPECT_FALSE(gm->isStaticCamera);
  EXPECT_FALSE(gm->isTrainOnTunnel);
  EXPECT_EQ(gm->_iCurrentStationIndex, 0);
  EXPECT_TRUE(gm->mb_IsStationLeftSide);
  EXPECT_FALSE(gm->levelCrashed);
  EXPECT_FALSE(gm->mb_isTimeUp);
  EXPECT_FALSE(gm->IsGameResult);
  EXPECT_EQ(gm->mi_XPPoint, 0);
  EXPECT_EQ(gm->mf_TimerTargetToCalculateXP, 1.0f);
  EXPECT_EQ(gm->unlockedStars, 0);
  EXPECT_EQ(gm->previousStarsCount, 0);
  EXPECT_EQ(gm->InGameCoins, 0);
  EXPECT_EQ(gm->InGameDistance, 0.0f);
  EXPECT_FALSE(gm->IsInstructionAvlaiable);
  EXPECT_FALSE(gm->isTutorialCompletePopUpShow);
  EXPECT_EQ(gm->_ExitState, eGAME_STATE::Pause);
  EXPECT_TRUE(gm->selectedBodies.empty());
  // These two are static, so a new scene alone would leave them at -1 and true. They have to be
  // put back explicitly on the way through the retry.
  EXPECT_EQ(LevelEnabler::TrainDirection, 1);
  EXPECT_FALSE(LevelEnabler::ReverseDone);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  EXPECT_EQ(GamePlayManager::coinsColledted, 77);
  EXPECT_EQ(GlobalVariables::i_CurrentTrainSelected, 4);
  SceneRegistry::Clear();
}

TEST_F(GamePlayManagerTest, PlayStartsWithTheTutorialOnlyOnAFirstNumberedRun) {
  struct Case {
    bool singlePlayer;
    int tutorialDone;
    bool tutorial;
  };
  // The tutorial needs a single-player run and a stored flag of 0. The first row meets both
  // conditions, and each of the other rows breaks one.
  for (const Case& c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "single " << c.singlePlayer << " done " << c.tutorialDone);
    // The old engine is destroyed before the next is constructed. Assigning the new one directly
    // would construct it first, leaving two alive for a moment.
    engine.reset();
    engine = std::make_unique<Engine>();
    GlobalVariables::isSinglePlayerMode = c.singlePlayer;
    PlayerPrefs::SetInt("Kivra_TutorialDone", c.tutorialDone);
    LevelScene s = Load();
    // Boarding comes in two steps: this call enters StartStation and shows the catch-train panel,
    // and the next one enters GamePlay and shows the HUD.
    s.manager->DoorAfterInitialCameraPos();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::StartStation);
    EXPECT_TRUE(s.catchTrain->enabled());
    s.manager->StartGamePlayAfterInitialCameraPos();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_TRUE(s.hud->enabled());
    EXPECT_EQ(s.manager->IsInstructionAvlaiable, c.tutorial);
    EXPECT_EQ(s.manager->isTutorialMode, c.tutorial);
    EXPECT_EQ(GlobalVariables::mInsState,
              c.tutorial ? e_INSTRUCTION_STATE::CameraButton : e_INSTRUCTION_STATE::NoInstruction);
    // With a tutorial the countdown stays stopped, so reading instructions costs the player no
    // time.
    EXPECT_EQ(s.timer->isTimmerUpdate, !c.tutorial);
  }
}

// ---- Camera views ----

TEST_F(GamePlayManagerTest, CameraButtonStepsThroughItsThreeViews) {
  LevelScene s = Load();
  std::vector<Mode> modes;
  // The view index starts at 0, so the presses give 1, 2, 0 and 1. The fourth press shows that the
  // cycle goes on after wrapping.
  for (int i = 0; i < 4; ++i) {
    s.manager->OnChangeCameraButtonClick();
    modes.push_back(GlobalVariables::mCameraMode);
  }
  EXPECT_EQ(modes, (std::vector<Mode>{Mode::FrontView, Mode::TrainFullView, Mode::FreeHandView, Mode::FrontView}));
  EXPECT_EQ(s.manager->iCameraCurrentView, 1);
}

// Tags and button views share iCameraCurrentView but map to modes differently: 2 is the front view
// as a tag and the full train view as a button step. A change to one table must not be copied to
// the other.
TEST_F(GamePlayManagerTest, ViewTagsFollowTheirOwnTable) {
  LevelScene s = Load();
  struct Case {
    int tag;
    Mode mode;
  };
  // Tag 5 has no view: it keeps the mode in force (CrashView from the row before).
  for (const Case& c : {Case{0, Mode::FreeHandView}, Case{1, Mode::FrontView}, Case{2, Mode::FrontView},
                        Case{3, Mode::TrainFullView}, Case{4, Mode::StationView}, Case{10, Mode::CrashView},
                        Case{5, Mode::CrashView}}) {
    SCOPED_TRACE(c.tag);
    s.manager->SetCameraBasedOnTag(c.tag);
    // The tag is stored even when it has no view, so after tag 5 the next button press counts on
    // from 5.
    EXPECT_EQ(s.manager->iCameraCurrentView, c.tag);
    EXPECT_EQ(GlobalVariables::mCameraMode, c.mode);
  }
  // From tag 5 the next button press wraps round to the free-hand view.
  s.manager->OnChangeCameraButtonClick();
  EXPECT_EQ(s.manager->iCameraCurrentView, 0);
  EXPECT_EQ(GlobalVariables::mCameraMode, Mode::FreeHandView);

  // The button's view 2 (full train) read back as a tag after a station stop is the front view.
  s.manager->OnChangeCameraButtonClick();
  s.manager->OnChangeCameraButtonClick();
  ASSERT_EQ(GlobalVariables::mCameraMode, Mode::TrainFullView);
  // Two presses from view 0 leave 2 here. Tag 4 then overwrites the index, as a station stop does,
  // so the old value has to be kept aside to be restored.
  const int saved = s.manager->iCameraCurrentView;
  s.manager->SetCameraBasedOnTag(4);
  s.manager->SetCameraBasedOnTag(saved);
  EXPECT_EQ(GlobalVariables::mCameraMode, Mode::FrontView);
}

TEST_F(GamePlayManagerTest, StaticTrackCameraHoldsTheButtonUntilItLetsGo) {
  LevelScene s = Load();
  GameObject* anchor = Make("StaticAnchor");
  s.manager->OnChangeCameraButtonClick();
  // The second press brings the index to 2, a value other than the default, so that cameraOldTag
  // is seen to copy it.
  s.manager->OnChangeCameraButtonClick();
  s.manager->OnStaticCameraEntry(Mode::OnPlaceView, anchor->transform());
  EXPECT_TRUE(s.manager->isStaticCamera);
  EXPECT_EQ(s.manager->cameraOldTag, 2);
  EXPECT_EQ(Debug::CountContaining("cameraOldTag :2"), 1);
  EXPECT_EQ(s.manager->_currentTraget.get(), anchor->transform());
  EXPECT_EQ(GlobalVariables::mCameraMode, Mode::OnPlaceView);

  // While isStaticCamera is set, a press changes neither the index nor the mode.
  s.manager->OnChangeCameraButtonClick();
  EXPECT_EQ(s.manager->iCameraCurrentView, 2);
  EXPECT_EQ(GlobalVariables::mCameraMode, Mode::OnPlaceView);

  s.manager->OnStaticCameraExit();
  EXPECT_FALSE(s.manager->isStaticCamera);
  // Leaving goes to view 0, not back to the 2 held in cameraOldTag.
  EXPECT_EQ(s.manager->iCameraCurrentView, 0);
  EXPECT_EQ(GlobalVariables::mCameraMode, Mode::FreeHandView);

  // Another mode does not take the anchor.
  s.manager->_currentTraget = nullptr;
  s.manager->OnStaticCameraEntry(Mode::BridgeView_1, anchor->transform());
  EXPECT_FALSE(s.manager->_currentTraget);
}

TEST_F(GamePlayManagerTest, TunnelEntrySwitchesToFreeHandAndRecordsTheFlag) {
  LevelScene s = Load();
  GlobalVariables::mCameraMode = Mode::FrontView;
  s.manager->OnTunnelEnterTrain(true);
  EXPECT_TRUE(s.manager->isTrainOnTunnel);
  EXPECT_EQ(GlobalVariables::mCameraMode, Mode::FreeHandView);
  // The mode is moved away from free-hand again, so the call with false can be seen to change the
  // flag and leave the camera alone.
  GlobalVariables::mCameraMode = Mode::FrontView;
  s.manager->OnTunnelEnterTrain(false);
  EXPECT_FALSE(s.manager->isTrainOnTunnel);
  EXPECT_EQ(GlobalVariables::mCameraMode, Mode::FrontView);
}

// ---- Floating message ----

TEST_F(GamePlayManagerTest, FloatingMessageRisesAndIsClearedOneAndAHalfSecondsAfterItWasSet) {
  LevelScene s = Load();
  Transform* t = s.warning->transform();
  s.manager->SetWarningText("250XP", Vec4(1, 1, 1, 1), 0);
  EXPECT_EQ(s.warning->text, "250XP");
  EXPECT_FLOAT_EQ(s.manager->OnWarningTextYPosition, 100.0f);
  Step(0.75f);
  // The message starts at 100 and clears after 1.5 s, so at 0.75 s it stands at 100 + 200 = 300.
  // The tolerance covers the frame steps.
  EXPECT_NEAR(t->localPosition().y, 300.0f, 10.0f);  // halfway up the 400-unit rise

  // A second message 1 s after the first is cleared with the first, 0.5 s later.
  Step(0.25f);
  // Setting a new text puts the line back at its start height but does not cancel the first
  // message's clearing, due at 1.5 s. At 1.45 s the second text still stands, and at 1.55 s it is
  // gone, having been visible for about half a second.
  s.manager->SetWarningText("- 100XP", Vec4(1, 0, 0, 1), 0);
  EXPECT_FLOAT_EQ(t->localPosition().y, 100.0f);
  EXPECT_EQ(s.warning->color, Vec4(1, 0, 0, 1));
  Step(0.45f);
  EXPECT_EQ(s.warning->text, "- 100XP");
  Step(0.1f);
  EXPECT_EQ(s.warning->text, "");
  EXPECT_FLOAT_EQ(t->localPosition().y, 100.0f);
}

TEST_F(GamePlayManagerTest, FloatingMessageWaitsOutItsDelayBeforeRising) {
  LevelScene s = Load();
  // The last argument delays the rise, not the text, which shows at once.
  s.manager->SetWarningText("Station Reached", Vec4(1, 1, 1, 1), 1);
  Step(0.9f);
  EXPECT_FLOAT_EQ(s.warning->transform()->localPosition().y, 100.0f);
  EXPECT_EQ(s.warning->text, "Station Reached");
  // This makes 1.6 s since the call. The clearing counts from the call and not from the end of the
  // delay, otherwise the text would stay until 2.5 s.
  Step(0.7f);
  EXPECT_EQ(s.warning->text, "");
}

// ---- Freezing ----

TEST_F(GamePlayManagerTest, FreezePinsEveryBodyOfTheTrainAndReleaseFreesThem) {
  LevelScene s = Load();
  Transform* train = s.train->transform();
  std::vector<Rigidbody*> bodies;
  for (const char* name : {"Engine", "Coach"}) {
    // Bodies are found by their place under the train's transform, so the car made below without a
    // parent must keep its drag of 0.5.
    Rigidbody* body = Make(name, train)->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->velocity = Vec3(0, 0, 12);
    body->angularVelocity = Vec3(3, 0, 0);
    bodies.push_back(body);
  }
  Rigidbody* elsewhere = Make("Car")->AddComponent<Rigidbody>();
  elsewhere->drag = 0.5f;

  s.manager->freezeRigidBodies();
  s.manager->freezeRigidBodies();  // twice: each body is recorded once
  EXPECT_EQ(s.manager->allrigidBodies.size(), 2u);
  EXPECT_EQ(s.manager->selectedBodies.size(), 2u);
  for (Rigidbody* body : bodies) {
    EXPECT_EQ(body->velocity, Vec3(0.0f));
    EXPECT_EQ(body->angularVelocity, Vec3(0.0f));
    EXPECT_EQ(body->drag, 1000.0f);
    EXPECT_EQ(body->angularDrag, 1000.0f);
  }
  EXPECT_EQ(elsewhere->drag, 0.5f);

  // A body can pick up speed while frozen, for example when other code writes to it. Release
  // zeroes the velocity again, so the train does not jump off when the drag drops from 1000 to 0.
  bodies[0]->velocity = Vec3(0, 0, 1);
  s.manager->UnFreezeRigidBodies();
  for (Rigidbody* body : bodies) {
    EXPECT_EQ(body->velocity, Vec3(0.0f));
    EXPECT_EQ(body->drag, 0.0f);
    EXPECT_EQ(body->angularDrag, 0.0f);
  }
}

// ---- Pause ----

TEST_F(GamePlayManagerTest, PauseTakesEffectAfterPointEightSecondsAndResumes) {
  LevelScene s = Load();
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  s.manager->OnButtonClick("PauseButton");
  // Station is the holding state between the press and the real pause. Time still runs in it,
  // which the 0.8 s delay needs in order to elapse.
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  EXPECT_TRUE(s.pause->enabled());
  EXPECT_FALSE(s.gamePlayUI->enabled());
  // Presses in the meantime are not handled.
  s.manager->OnButtonClick("Resume");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  // 0.75 s is just short of the delay and the next step makes 0.85 s, so the two checks enclose
  // the moment at which time stops.
  Step(0.75f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  Step(0.1f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  EXPECT_EQ(Time::timeScale(), 0.0f);

  // Buttons are handled although the time scale is 0; if they depended on running time, the game
  // could not leave its pause.
  s.manager->OnButtonClick("Resume");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(s.gamePlayUI->enabled());
  EXPECT_FALSE(s.pause->enabled());
}

TEST_F(GamePlayManagerTest, TutorialHoldsBackPauseAndLights) {
  LevelScene s = Load();
  // With the game in GamePlay, the tutorial step is what stands in the way of both buttons. The
  // same Light press works once the step is cleared.
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  s.manager->ChangeInstructionState(e_INSTRUCTION_STATE::Speed);
  s.manager->OnButtonClick("PauseButton");
  s.manager->OnButtonClick("Light");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_FALSE(s.manager->isLightsOn);
  s.manager->ChangeInstructionState(e_INSTRUCTION_STATE::NoInstruction);
  s.manager->OnButtonClick("Light");
  EXPECT_TRUE(s.manager->isLightsOn);
}

TEST_F(GamePlayManagerTest, TutorialTriggerStopsTimeUntilConfirmed) {
  LevelScene s = Load();
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  s.manager->SetInstructionVisibleOnTrigger(e_INSTRUCTION_STATE::ChangeDirection_Left);
  // The side is kept in mInsSubState, while mInsState takes the general ChangeDirection step that
  // covers it.
  EXPECT_EQ(GlobalVariables::mInsSubState, e_INSTRUCTION_STATE::ChangeDirection_Left);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::ChangeDirection);
  EXPECT_TRUE(s.manager->IsInstructionAvlaiable);
  // Time stops shortly after the trigger, so the frozen state is checked after a short run and not
  // straight after the call.
  Step(0.25f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  s.manager->OnButtonClick("Halt");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::NoInstruction);
  EXPECT_FALSE(s.manager->IsInstructionAvlaiable);
}

// ---- Failure handling ----

TEST_F(GamePlayManagerTest, LevelFailedOutsideTheFailedStateOnlyLogs) {
  LevelScene s = Load();
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  s.manager->OnLevelFailed();
  EXPECT_EQ(Debug::CountContaining(" show fail GamePlay"), 1);
  EXPECT_FALSE(s.manager->levelCrashed);
  EXPECT_FALSE(s.crashed->enabled());
}

TEST_F(GamePlayManagerTest, FirstCrashShowsTheCrashPopUpAndASecondFailsForGood) {
  LevelScene s = Load();
  // Two stars are worth 851 coins on a final failure. The first crash must pay nothing, since the
  // player may still go on.
  s.manager->unlockedStars = 2;
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  s.manager->OnLevelFailed();
  EXPECT_TRUE(s.manager->levelCrashed);
  EXPECT_TRUE(s.crashed->enabled());
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 0);

  // levelCrashed is now set, so the same call in the same state takes the final path: crash
  // camera, brake and payment happen at once, and the failed panel follows about half a second
  // later.
  s.manager->OnLevelFailed();
  EXPECT_EQ(GlobalVariables::mCameraMode, Mode::CrashView);
  EXPECT_TRUE(s.manager->mb_IsBreak);
  EXPECT_EQ(GamePlayManager::coinsColledted, 851);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 851);
  EXPECT_FALSE(s.failed->enabled());
  Step(0.55f);
  EXPECT_TRUE(s.failed->enabled());
  EXPECT_FALSE(s.gamePlayUI->enabled());
  Step(1.6f);
  EXPECT_EQ(GameObject::Find("LF_Coins")->GetComponent<Text>()->text, "851");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
}

}  // namespace
}  // namespace rx::test
