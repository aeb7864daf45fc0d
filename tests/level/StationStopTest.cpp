/*
 * Drives a level through its station stops on simulated time and checks what has changed on either
 * side of each delay. Tests load the scene with its route, put the game into the wanted state,
 * call the level manager as a trigger or button would, then step the clock. Timed checks come in
 * pairs, such as 2.9 s and then 0.2 s more around a 3 s hold, so an early or a late change both
 * fail. Game state, camera mode and stored coins live in globals that outlast a scene, so tests
 * that loop over several runs start a new engine or process state for each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/level/StationFixture.h"

namespace rx::test {
namespace {

// Keeps the loaded scene beside the route `r` inherited from the fixture. Both must come from the
// same load, because the route's objects hang on that scene's train and door canvas.
class StationStopTest : public StationFixture {
 protected:
  // Jumps straight to driving with the clock running, without the start station's doors. Call it
  // after loading, since it writes to the loaded scene's timer.
  void Drive() {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    s.timer->isTimmerUpdate = true;
  }
  Vec3 Pos(GameObject* go) const { return go->transform()->position(); }
  // Reads the animator on the figure's "Body" child, so it reports what has reached the animator
  // and not the selector's own flags. The figure must have such a child, because the result of the
  // search is used without a check.
  static bool Pose(GameObject* figure, const char* parameter) {
    return figure->GetComponentInChildren<Animator>()->GetBool(parameter);
  }
  LevelScene s;
};

// ---- Numbered stops ----

// With _LevelStop = n the level drives on from the first n - 1 stops and ends at the n-th. Each stop
// holds the train (drag 100) for 3 s with the station view, hides the served station, and gives the
// camera view back.
TEST_F(StationStopTest, StopsCountDownAndTheLastOneCompletesTheLevel) {
  // One stop makes the first stop the last as well; three stops give two that drive on and one
  // that ends the level.
  for (int stops : {1, 3}) {
    SCOPED_TRACE(stops);
    // The old engine is destroyed before the new one is built. Assigning alone would construct the
    // second engine while the first still exists.
    engine.reset();
    engine = std::make_unique<Engine>();
    s = LoadWithRoute({.info = LevelInfo{3, 120, stops, 1000, 1001}});
    Drive();
    // Picking a view before the stop lets the later check tell a restored view from one that was
    // merely reset.
    s.manager->OnChangeCameraButtonClick();  // the front view
    Rigidbody* engineBody = s.train->_EngineRigidBody;
    for (int k = 0; k < stops; ++k) {
      SCOPED_TRACE(k);
      const bool last = k == stops - 1;
      s.manager->OnStationStopLevelBase();
      EXPECT_EQ(GlobalVariables::mGameState, last ? eGAME_STATE::LastStation : eGAME_STATE::MiddleStation);
      EXPECT_EQ(s.warning->text, "Station Reached");
      EXPECT_EQ(s.warning->color, Vec4(0, 1, 0, 1));
      EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::StationView);
      EXPECT_EQ(engineBody->drag, 100.0f);
      EXPECT_FALSE(s.timer->isTimmerUpdate) << "the clock stops while passengers get off";
      EXPECT_FALSE(s.gamePlayUI->enabled());
      EXPECT_TRUE(s.catchTrain->enabled());
      // At 2.9 s the stop must still hold, and at 3.1 s it must be over, which pins the hold to
      // about 3 s.
      Step(2.9f);
      EXPECT_NE(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
      Step(0.2f);
      // The last stop does not go back to driving, so the resume checks below do not apply to it;
      // its outcome is checked after the loop.
      if (last) break;
      EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
      EXPECT_EQ(engineBody->drag, 0.0f);
      EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FrontView);
      EXPECT_TRUE(s.timer->isTimmerUpdate);
      EXPECT_TRUE(s.gamePlayUI->enabled());
      EXPECT_FALSE(s.catchTrain->enabled());
      // Only the served station goes away. The next one, k + 1, must still be there, and it exists
      // because k is not the last stop and the route has three further stations.
      EXPECT_FALSE(r.triggers[static_cast<size_t>(k)]->enabled());
      EXPECT_FALSE(r.stopPoints[static_cast<size_t>(k)]->activeSelf());
      EXPECT_FALSE(r.blockers[static_cast<size_t>(k)]->activeSelf());
      EXPECT_TRUE(r.stopPoints[static_cast<size_t>(k) + 1]->activeSelf());
      // The station index moves about 1 s after play resumes. Without this wait the next round
      // would begin with the old index, and its checks on station k + 1 would not hold.
      Step(1.0f);
      EXPECT_EQ(s.manager->_iCurrentStationIndex, k + 1);
    }
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
    // The count has run down from 1 or 3 to 0, one for each stop made.
    EXPECT_EQ(s.data->_levelInfo[0]._LevelStop, 0);
    EXPECT_EQ(engineBody->drag, 0.0f);
  }
}

TEST_F(StationStopTest, StationIndexRisesOnlyASecondAfterPlayResumes) {
  s = LoadWithRoute();
  Drive();
  s.manager->OnStationStopLevelBase();
  // Just past the 3 s hold, so play has resumed but the index has not moved yet.
  Step(3.05f);
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  // Now 3.9 s after arrival, about 0.9 s into play: still the old index. The next 0.2 s crosses
  // the 1 s mark.
  Step(0.85f);
  EXPECT_EQ(s.manager->_iCurrentStationIndex, 0);
  Step(0.2f);
  EXPECT_EQ(s.manager->_iCurrentStationIndex, 1);
  EXPECT_EQ(s.warning->text, "Go Ahead for Next Station");
  // The message rises only after its 3 s delay.
  Step(1.0f);
  EXPECT_FLOAT_EQ(s.warning->transform()->localPosition().y, 100.0f);
}

// The start-station buttons: open (own click, boarding, HUD), close shown 3 s later; close, then play
// 1 s later. Through the numbered stop that follows both buttons stay hidden and the stop ends by
// itself.
TEST_F(StationStopTest, DoorButtonsBoardTheStartStationAndStayHiddenThroughAStop) {
  // With the tutorial marked as done, closing the doors leads to a running clock. Otherwise the
  // start sequence would hold the timer and the check on it below would fail.
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  s = LoadWithRoute();
  s.manager->DoorAfterInitialCameraPos();
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::StartStation);

  // Presses are counted as a difference, so clicks played earlier do not matter.
  const int clicks = Clicks(s);
  s.manager->OnButtonClick("DoorOpen");
  EXPECT_EQ(Clicks(s), clicks + 1) << "the button's own click, on the click channel";
  EXPECT_FALSE(r.openButton->activeSelf());
  EXPECT_TRUE(s.hud->enabled());
  EXPECT_FALSE(GameManager::isCharaterAnimationEnable);
  // Two things are due at 3 s, the close button and the removal of boarded passengers; neither may
  // have happened at 2.9 s.
  Step(2.9f);
  EXPECT_FALSE(r.closeButton->activeSelf());
  EXPECT_TRUE(r.startPassengers[0]->activeSelf());
  Step(0.2f);
  EXPECT_TRUE(r.closeButton->activeSelf());
  EXPECT_FALSE(r.startPassengers[0]->activeSelf()) << "boarded passengers are gone 3 s later";
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::StartStation);

  // Set by hand so that closing the doors has a door view to leave; the view expected afterwards
  // is FreeHandView.
  GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeDoorView;
  s.manager->OnButtonClick("DoorClose");
  Step(0.9f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::StartStation);
  Step(0.2f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_FALSE(r.closeButton->activeSelf());
  EXPECT_FALSE(s.catchTrain->enabled());
  EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::FreeHandView);
  EXPECT_TRUE(s.timer->isTimmerUpdate);

  s.manager->OnStationStopLevelBase();
  // Six steps of 0.5 s cover the whole 3 s stop. Checking after each one catches a button that
  // appears briefly in the middle, and play must have resumed by the end without a press.
  for (int i = 0; i < 6; ++i) {
    Step(0.5f);
    EXPECT_FALSE(r.openButton->activeSelf());
    EXPECT_FALSE(r.closeButton->activeSelf());
  }
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

// Level scenes keep the door component disabled, so nothing boards until the buttons are used; once
// enabled it boards by itself and play starts 1 s later.
TEST_F(StationStopTest, DoorComponentBoardsOnItsOwnOnlyOnceEnabled) {
  PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
  s = LoadWithRoute();
  // The component is registered as the instance although the fixture has disabled it.
  EXPECT_EQ(CatchTrainHandler::Instance(), r.doors);
  GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
  // Twice the 1 s that boarding needs to start play, so an unchanged state means the disabled
  // component did nothing.
  Step(2.0f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  EXPECT_TRUE(GameManager::isCharaterAnimationEnable);

  r.doors->SetEnabled(true);
  StepFrames(1);
  EXPECT_FALSE(GameManager::isCharaterAnimationEnable);
  EXPECT_TRUE(Pose(r.startPassengers[0], "NormalWalk"));
  // Brackets the 1 s between boarding and play: still waiting at 0.9 s, driving at 1.1 s.
  Step(0.9f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  Step(0.2f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_FALSE(r.closeButton->activeSelf());
}

// ---- Passengers ----

TEST_F(StationStopTest, StartPassengersWalkToTheNearestDoorOfTheirSide) {
  s = LoadWithRoute();
  GameObject* strolling = r.startPassengers[0];
  PathMover* walker = strolling->GetComponent<PathMover>();
  // Gives the passenger a stroll and a sitting pose, so boarding has both an earlier movement and
  // an earlier pose to clear.
  walker->points = {Vec3(-6, 0, 1), Vec3(-6, 0, 40)};
  walker->StartMove();
  auto* pose = strolling->GetComponent<CharacterAnimSelector>();
  pose->sitting = true;
  // Without this flag the selector would not pass `sitting` on to the animator.
  pose->_changeState = true;
  StepFrames(1);
  ASSERT_TRUE(Pose(strolling, "Sitting"));
  // Taken after the frame above, in which the stroll may already have moved the figure, so it is
  // the true start of the walk to the door.
  const Vec3 from = Pos(strolling);

  s.manager->OnStationCatchTrain();
  EXPECT_FALSE(walker->isMoving());
  // The walk is cancelled within the call, but poses reach the animator only when a frame runs.
  StepFrames(1);
  EXPECT_FALSE(Pose(strolling, "Sitting"));
  EXPECT_TRUE(Pose(strolling, "Walk"));
  EXPECT_TRUE(Pose(strolling, "NormalWalk"));

  // Half a second per unit, after 0.1 s: halfway there at the middle of the walk.
  const Vec3 door = Pos(r.leftDoors[0]);
  // From about (-6, 0, 1) to the door at (-2.5, 0, 0) is roughly 3.64 units, so the walk takes
  // about 1.82 s.
  const float seconds = glm::distance(from, door) * 0.5f;
  // One frame has already run since boarding began, so it is taken off to land on the middle of
  // the walk.
  Step(0.1f + seconds * 0.5f - kFrame);
  EXPECT_NEAR(glm::distance(Pos(strolling), (from + door) * 0.5f), 0.0f, 0.1f);
  Step(seconds * 0.5f + 0.05f);
  EXPECT_NEAR(glm::distance(Pos(strolling), door), 0.0f, 1e-3f);
  // These two are done at the same time as the first: each stands 3.5 units across and 1 along
  // from its nearest door, which again makes 3.64 units.
  EXPECT_NEAR(glm::distance(Pos(r.startPassengers[1]), Pos(r.leftDoors[2])), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(Pos(r.startPassengers[2]), Pos(r.rightDoors[1])), 0.0f, 1e-3f);
  EXPECT_EQ(Pos(r.startPassengers[3]), kFarAway) << "out of reach: stays";
  EXPECT_FALSE(Pose(r.startPassengers[3], "Walk"));
}

TEST_F(StationStopTest, WaitingPassengersBoardAtThePlatformSideOfTheCurrentStation) {
  struct Case {
    bool leftSide;
    bool doorPoints;
  };
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(testing::Message() << "left " << c.leftSide << " doors " << c.doorPoints);
    // The passengers' animation flag and the game state are static, so each case needs fresh ones.
    RestartProcess();
    s = LoadWithRoute();
    // The third case has a left platform but no left doors, so there is nowhere to board.
    if (!c.doorPoints) s.train->_LeftSideDoorPoints.clear();
    // The middle one of three stations, so that a neighbour on either side can be checked for
    // passengers boarding by mistake.
    s.manager->_iCurrentStationIndex = 1;
    s.manager->mb_IsStationLeftSide = c.leftSide;
    s.manager->OnStationReached();
    Step(4.0f);
    GameObject* near = r.stationPassengers[1][0];
    // Nobody moves or disappears, and the animation flag stays set because no boarding took place.
    if (!c.doorPoints) {
      EXPECT_EQ(Pos(near), Vec3(-5, 0, 1));
      EXPECT_TRUE(near->activeSelf());
      EXPECT_TRUE(GameManager::isCharaterAnimationEnable);
      continue;
    }
    // Each heads straight for the nearest door of the platform side; a walk longer than 3 s is cut
    // short when the boarded passengers are taken away.
    for (int i = 0; i < 2; ++i) {
      GameObject* figure = r.stationPassengers[1][static_cast<size_t>(i)];
      EXPECT_FALSE(figure->activeSelf()) << "boarded and gone after 3 s";
      const Vec3 start(-5.0f, 0.0f, i == 0 ? 1.0f : 6.0f);
      // Figure i belongs to door i on either side: z = 1 is nearest to the door at z = 0, and z =
      // 6 to the one at z = 5.
      const Vec3 door = Pos(c.leftSide ? r.leftDoors[static_cast<size_t>(i)] : r.rightDoors[static_cast<size_t>(i)]);
      EXPECT_GT(glm::distance(start, Pos(figure)), 1.0f);
      // The two partial distances add up to the whole only when the figure is on the straight line
      // to its door. The first figure's left door is 2.69 units away, reached in about 1.35 s; its
      // right door is 7.57 units away and would need 3.78 s, so that walk is cut off on the way.
      EXPECT_NEAR(glm::distance(start, Pos(figure)) + glm::distance(Pos(figure), door), glm::distance(start, door), 1e-3f);
    }
    EXPECT_TRUE(r.stationPassengers[0][0]->activeSelf()) << "another station's passengers stay";
    EXPECT_TRUE(r.stationPassengers[2][0]->activeSelf());
    EXPECT_FALSE(GameManager::isCharaterAnimationEnable);
  }
}

// Entry k steps out of door point k of its side and walks to its end point; one whose end point is out
// of reach stays at the door, and one without a door point is skipped.
TEST_F(StationStopTest, LeavingPassengersStepOutOfTheirDoorPointsAndWalkOff) {
  s = LoadWithRoute();
  // Starts the clock, so that finding it stopped after the call means something.
  Drive();
  s.manager->OnStationLeaveTrain();
  EXPECT_FALSE(s.timer->isTimmerUpdate);
  GameObject* first = GameObject::Find("Leaving0");
  GameObject* second = GameObject::Find("Leaving1");
  GameObject* stays = GameObject::Find("Leaving2");
  // The pointers are used from here on, so a missing figure has to end the test.
  ASSERT_TRUE(first && second && stays);
  EXPECT_FALSE(GameObject::Find("Leaving3"));
  EXPECT_EQ(Debug::CountContaining("leaving passenger 3 has no door point"), 1);
  EXPECT_EQ(Pos(first), Pos(r.leftDoors[0]));
  EXPECT_EQ(Pos(second), Pos(r.rightDoors[1]));
  EXPECT_EQ(Pos(stays), Pos(r.leftDoors[2]));
  // The poses need a frame to reach the animators; the positions above were already right without
  // one.
  StepFrames(1);
  EXPECT_TRUE(Pose(first, "NormalWalk"));
  EXPECT_FALSE(Pose(stays, "Walk"));

  // 17.5 units at 0.5 s a unit.
  Step(8.75f + 0.05f);
  EXPECT_NEAR(glm::distance(Pos(first), Pos(r.endPoints[0])), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(Pos(second), Pos(r.endPoints[1])), 0.0f, 1e-3f);
  EXPECT_EQ(Pos(stays), Pos(r.leftDoors[2]));
  EXPECT_TRUE(first->activeSelf()) << "people who got off stay in the scene";
}

TEST_F(StationStopTest, MissingStationsAndPassengersAreSkipped) {
  // A single stop, so the run at the end of the test completes the level.
  s = LoadWithRoute({.info = LevelInfo{3, 120, 1, 1000, 1001}},
                    {.furtherStations = 1, .startPassengers = false, .leavingPassengers = false});
  s.manager->RequestToHideStationObject(4);
  EXPECT_EQ(Debug::CountContaining("the level has no station 4"), 1);
  // Station 4 does not exist, as the route has one; arrival and boarding must both cope with the
  // index.
  s.manager->_iCurrentStationIndex = 4;
  s.manager->OnStationReached();
  s.manager->OnStationCatchTrain();
  EXPECT_TRUE(GameManager::isCharaterAnimationEnable);
  // A stop without passengers still runs its course.
  Drive();
  s.manager->OnStationStopLevelBase();
  Step(3.1f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
}

// ---- Door buttons at further stations ----

TEST_F(StationStopTest, DoorButtonsAtFurtherStationsFollowTheirStationKind) {
  s = LoadWithRoute();
  // The game state decides which kind of station the door button serves, so it is set directly and
  // no stop routine runs alongside.
  GlobalVariables::mGameState = eGAME_STATE::MiddleStation;
  const int clicks = Clicks(s);
  s.manager->OnButtonClick("DoorOpen");
  EXPECT_EQ(Debug::CountContaining("mid station"), 1);
  EXPECT_EQ(Clicks(s), clicks + 1);
  StepFrames(1);
  EXPECT_TRUE(Pose(r.stationPassengers[0][0], "Walk"));
  // The close button is due 3 s after opening, but the state must not change until it is pressed.
  Step(3.05f);
  EXPECT_TRUE(r.closeButton->activeSelf());
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::MiddleStation);
  s.manager->OnButtonClick("DoorClose");
  // Play follows 1 s after the doors close.
  Step(1.05f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_FALSE(r.closeButton->activeSelf());

  GlobalVariables::mGameState = eGAME_STATE::LastStation;
  // The value a level has once its last stop is used up.
  s.data->_levelInfo[0]._LevelStop = 0;
  s.manager->OnButtonClick("DoorClose");  // not a button of the last station
  s.manager->OnButtonClick("DoorOpen");
  EXPECT_EQ(Debug::CountContaining("last station"), 1);
  EXPECT_TRUE(GameObject::Find("Leaving0"));
  // No close press is needed at the last station: opening the doors completes the level about 3 s
  // later.
  Step(3.05f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
}

// A door button and the stop's own routine both end a stop: it still ends once, so a station is not
// skipped and a level is not paid twice.
TEST_F(StationStopTest, AStopEndsOnceWhateverEndsIt) {
  s = LoadWithRoute({.info = LevelInfo{3, 120, 2, 1000, 1001}});
  Drive();
  s.manager->OnStationStopLevelBase();
  // Pressed at once, so the button's ending comes well before the stop's own 3 s are over.
  s.manager->OnButtonClick("DoorClose");
  Step(2.0f);
  EXPECT_EQ(s.manager->_iCurrentStationIndex, 1);
  // At 5 s the stop's own routine has run out as well. An index of 2 here would mean the stop had
  // ended twice and a station had been skipped.
  Step(3.0f);
  EXPECT_EQ(s.manager->_iCurrentStationIndex, 1);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);

  // Gives the run points and has its stars counted before the last stop completes the level.
  s.manager->mi_XPPoint = 1000;
  s.manager->calculateStarsCountInUpdate();
  s.manager->OnStationStopLevelBase();
  s.manager->OnButtonClick("DoorOpen");
  // Long enough for both endings, the button's and the stop's own.
  Step(4.5f);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  // A second payment would push the stored total past 1001.
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 1001);
}

// ---- Endless stops ----

TEST_F(StationStopTest, EndlessArrivalPaysOnlyWhileTheClockRuns) {
  // The clock decides whether an arrival pays, and the progress manager decides whether the
  // payment is stored; clock off with no manager adds nothing new.
  struct Case {
    bool clockRuns;
    bool progressManager;
  };
  for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << "clock " << c.clockRuns << " manager " << c.progressManager);
    RestartProcess();
    s = LoadWithRoute();
    GameManager* progress = nullptr;
    if (c.progressManager) {
      progress = Make("GameManager")->AddComponent<GameManager>();
      StepFrames(1);
    }
    // Totals are compared with their values before the arrival, so a balance that was already
    // there does not matter.
    const int storedBefore = PlayerPrefs::GetInt("sTotalCoinsAvaliable");
    const int copyBefore = progress ? progress->totalCoins : 0;
    GlobalVariables::isEndlessMode = true;
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    s.timer->isTimmerUpdate = c.clockRuns;
    s.manager->OnStationStopEndless();
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
    EXPECT_EQ(GlobalVariables::mCameraMode, e_CAMERA_MODE::StationView);
    EXPECT_EQ(s.train->_EngineRigidBody->drag, 100.0f);
    EXPECT_FALSE(s.timer->isTimmerUpdate);
    const int paid = c.clockRuns ? 500 : 0;
    // The run's own coins rise even without a progress manager; the stored total checked below
    // does not.
    EXPECT_EQ(s.manager->InGameCoins, paid);
    EXPECT_EQ(s.warning->text, c.clockRuns ? "+500 Coins" : "Station Reached");
    EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), storedBefore + (c.progressManager ? paid : 0));
    if (progress) {
      EXPECT_EQ(progress->totalCoins, copyBefore + paid);
    }
    // An endless stop lasts 6 s, twice as long as a numbered one.
    Step(5.9f);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
    Step(0.2f);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    // The clock runs afterwards even in the case where it stood still on arrival.
    EXPECT_TRUE(s.timer->isTimmerUpdate);
    EXPECT_EQ(s.train->_EngineRigidBody->drag, 0.0f);
    // The endless run never finishes at a station and has no stop count.
    EXPECT_EQ(s.data->_levelInfo[0]._LevelStop, 2);
  }
}

// ---- Pose selector ----

TEST_F(StationStopTest, PoseFlagsReachTheAnimatorOnlyWhenTheChangeIsFlagged) {
  s = LoadWithRoute();
  GameObject* figure = r.startPassengers[0];
  auto* pose = figure->GetComponent<CharacterAnimSelector>();
  Animator* animator = figure->GetComponentInChildren<Animator>();
  ASSERT_EQ(pose->_animator.get(), animator);
  // Pairs a selector flag with the animator parameter it drives. The names do not always match, as
  // with `sitOnRoad` and "SittingOnRoad", so a new flag needs its parameter written out here.
  struct Row {
    bool CharacterAnimSelector::*flag;
    const char* parameter;
  };
  using C = CharacterAnimSelector;
  const std::vector<Row> rows{
      {&C::walkWithGun, "WithGun"},   {&C::climbingRope, "ClimbingRope"},     {&C::dancing, "Dancing"},
      {&C::sitting, "Sitting"},       {&C::psycoRun, "PsycoRun"},             {&C::talkingOnPhone, "TalkingOnPhone"},
      {&C::girlTalking, "GirlTalking"}, {&C::tellingSecret, "TellingSecret"}, {&C::sitOnRoad, "SittingOnRoad"},
      {&C::yelling, "Yelling"},       {&C::hanging, "Hanging"},               {&C::run, "Run"},
      {&C::walk, "Walk"},             {&C::dead, "Dead"},                     {&C::idle, "Idle"},
      {&C::crouch, "Crouch"},         {&C::shoot, "Shoot"},                   {&C::slowRun, "SlowRun"},
      {&C::NormalWalk, "NormalWalk"}};
  // Guards the table's length, so a row lost in an edit does not quietly shrink the test.
  ASSERT_EQ(rows.size(), 19u);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.parameter);
    // Clears the previous row's flag first, so exactly one flag is set.
    pose->SetAllStateFalse();
    pose->*row.flag = true;
    StepFrames(1);
    EXPECT_FALSE(animator->GetBool(row.parameter)) << "not passed without _changeState";
    pose->_changeState = true;
    StepFrames(1);
    EXPECT_FALSE(pose->_changeState);
    // Comparing addresses makes only the row's own parameter expected true. This also shows that
    // the previous row's parameter was switched off in the same update.
    for (const Row& other : rows) EXPECT_EQ(animator->GetBool(other.parameter), &other == &row) << other.parameter;
  }
  // Clearing the poses leaves a pending change pending, so a caller may raise `_changeState`
  // before or after clearing. NormalWalk was the last row's flag and must be gone.
  pose->_changeState = true;
  pose->SetAllStateFalse();
  EXPECT_TRUE(pose->_changeState);
  EXPECT_FALSE(pose->NormalWalk);
}

}  // namespace
}  // namespace rx::test
