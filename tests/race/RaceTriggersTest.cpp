// The race decided on the track, for either train and once: the finish, crashes, stations and red race
// signals; each train's volumes acting on that train only; the computer stopping at signal alerts and
// at red race signals and driving on after them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Debug.h"
#include "tests/race/RaceRig.h"

namespace rx::test {
namespace {

const char* Side(bool computer) { return computer ? "ComputersTrain" : "PlayersTrain"; }

using FinishTest = RaceRig;

// The faster train reaches the finish first and decides the race; the other's arrival changes nothing.
TEST_F(FinishTest, TheFirstTrainAtTheFinishDecidesTheRace) {
  for (bool computerFirst : {false, true}) {
    SCOPED_TRACE(computerFirst ? "computer first" : "player first");
    RestartProcess();
    Debug::ClearCapture();
    MakeRace();
    SolidAcrossBoth("RaceWin", 400.0f, "Finish");
    TrainParts player = RollingRaceTrain(false, 100.0, computerFirst ? 10.0 : 20.0);
    TrainParts computer = RollingRaceTrain(true, 100.0, computerFirst ? 20.0 : 10.0);
    Go();
    const eGAME_STATE outcome = computerFirst ? eGAME_STATE::LevelFailed : eGAME_STATE::LevelComplete;
    ASSERT_GT(RunUntil([&] { return GlobalVariables::mGameState != eGAME_STATE::GamePlay; }, 30.0f), 0.0f);
    EXPECT_EQ(GlobalVariables::mGameState, outcome);
    EXPECT_TRUE(level->IsGameResult);
    // The other train rolls on into the finish too: nothing changes.
    Step(20.0f);
    EXPECT_EQ((computerFirst ? player : computer).Velocity(), 0.0);
    EXPECT_EQ(GlobalVariables::mGameState, outcome);
    EXPECT_EQ(Debug::CountContaining("--Race result:"), 1);
  }
}

// Before the computer's train exists nothing on the track counts.
TEST_F(FinishTest, NothingCountsBeforeTheComputersTrainExists) {
  MakeRace();
  SolidAcrossBoth("RaceWin", 300.0f, "Finish");
  TrainParts player = RollingRaceTrain(false, 100.0, 20.0);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Step(15.0f);
  EXPECT_TRUE(player.rails->wasStopped() || player.Velocity() == 0.0);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_EQ(Debug::CountContaining("--Race result:"), 0);
}

class CrashTest : public RaceRig, public ::testing::WithParamInterface<bool> {};

// A crash loses the race for the crashed train's side: the player's crash fails at once (no crash
// pop-up in a race), the computer's is the player's win. The crash view looks at the place.
TEST_P(CrashTest, LosesTheRaceForTheCrashedTrainsSide) {
  const bool computer = GetParam();
  MakeRace();
  SolidOn(computer, "Obstacle", 300.0f, "Rock");
  TrainParts player = RollingRaceTrain(false, 100.0, computer ? 0.0 : 20.0);
  TrainParts other = RollingRaceTrain(true, 100.0, computer ? 20.0 : 0.0);
  Go();
  ASSERT_GT(RunUntil([&] { return GlobalVariables::mGameState != eGAME_STATE::GamePlay; }, 30.0f), 0.0f);
  EXPECT_EQ(GlobalVariables::mGameState, computer ? eGAME_STATE::LevelComplete : eGAME_STATE::LevelFailed);
  EXPECT_FALSE(level->levelCrashed);
  Transform* view = (computer ? other : player).root->transform()->Find("LevelFailedCameraView");
  ASSERT_NE(view, nullptr);
  EXPECT_NEAR(view->position().z, 300.0f, 12.0f);
}

INSTANTIATE_TEST_SUITE_P(RaceTriggers, CrashTest, ::testing::Bool(), [](const auto& p) { return std::string(Side(p.param)); });

class StationTest : public RaceRig, public ::testing::WithParamInterface<bool> {};

// A station is decided by the train that reaches it: the player's first arrival wins, the computer's
// loses the race for the player.
TEST_P(StationTest, IsDecidedByTheTrainThatArrives) {
  const bool computer = GetParam();
  MakeRace();
  MakeVolume(eTRIGGER_STATE::StationStop, Vec3(computer ? kLineGap : 0.0f, kBodyHeight, 250.0f), Vec3(6.0f, 6.0f, 100.0f));
  RollingRaceTrain(false, 100.0, computer ? 0.0 : 15.0);
  RollingRaceTrain(true, 100.0, computer ? 15.0 : 0.0);
  Go();
  ASSERT_GT(RunUntil([&] { return GlobalVariables::mGameState != eGAME_STATE::GamePlay; }, 20.0f), 0.0f);
  EXPECT_EQ(GlobalVariables::mGameState, computer ? eGAME_STATE::LevelFailed : eGAME_STATE::LevelComplete);
}

INSTANTIATE_TEST_SUITE_P(RaceTriggers, StationTest, ::testing::Bool(), [](const auto& p) { return std::string(Side(p.param)); });

struct OwnVolumeCase {
  const char* name;
  eTRIGGER_STATE kind;
  std::function<bool(const GamePlayManager&)> reached;  // the player's side of the level shows it
};

class OwnVolumesTest : public RaceRig, public ::testing::WithParamInterface<OwnVolumeCase> {};

// The player's horn zone, junction offer, station side and camera answer the player's train; the
// computer's train passing the same kind of volume on its line leaves them alone.
TEST_P(OwnVolumesTest, ActOnTheirOwnTrainOnly) {
  const OwnVolumeCase& c = GetParam();
  for (bool computer : {true, false}) {
    SCOPED_TRACE(Side(computer));
    RestartProcess();
    MakeRace();
    // The train is still inside the volume when it is looked at (a horn zone closes behind it).
    Volume v = MakeVolume(c.kind, Vec3(computer ? kLineGap : 0.0f, kBodyHeight, 250.0f), Vec3(4.0f, 6.0f, 100.0f));
    v.props->mDirection = eDIRECTION_TO_CHANGE::Right;
    TrainParts train = RollingRaceTrain(computer, 190.0, 10.0);
    Go();
    level->mb_IsStationLeftSide = false;
    ASSERT_GT(RunUntil([&] { return train.EngineZ() > 260.0f; }, 10.0f), 0.0f);
    EXPECT_EQ(c.reached(*level), !computer);
  }
}

INSTANTIATE_TEST_SUITE_P(
    RaceTriggers, OwnVolumesTest,
    ::testing::Values(OwnVolumeCase{"Horn", eTRIGGER_STATE::Horn, [](const GamePlayManager& l) { return l.mb_HornEnabled; }},
                      OwnVolumeCase{"JunctionOffer", eTRIGGER_STATE::DirectionChangeEnable,
                                    [](const GamePlayManager& l) { return l.mDirectionToChange == eDIRECTION_TO_CHANGE::Right; }},
                      OwnVolumeCase{"StationSide", eTRIGGER_STATE::LeftTrainStationTrigger,
                                    [](const GamePlayManager& l) { return l.mb_IsStationLeftSide; }},
                      OwnVolumeCase{"Tunnel", eTRIGGER_STATE::TunnelStaticCameraEntry,
                                    [](const GamePlayManager& l) { return l.isTrainOnTunnel; }}),
    [](const auto& p) { return std::string(p.param.name); });

struct RaceSignalCase {
  const char* name;
  bool computer;       // which train runs up to the signal
  double speed;        // units/s: 200 units from the alert to the exit
  eGAME_STATE outcome;
};

class RaceSignalTest : public RaceRig, public ::testing::WithParamInterface<RaceSignalCase> {};

// The first train at the alert turns the signal red for 8 s: a train at the exit within that time
// loses the race for its side (the message "Signal broke." shows); once it is green, passing is free.
TEST_P(RaceSignalTest, RedForItsTimeThenFree) {
  const RaceSignalCase& c = GetParam();
  MakeRace();
  RaceSignal s = MakeRaceSignal(200.0f, 400.0f, 8.0f);
  TrainParts train = RollingRaceTrain(c.computer, 180.0, c.speed);
  Go();
  ASSERT_GT(RunUntil([&] { return s.signal->mCurrentSignal == e_TRAIN_SIGNAL::Red; }, 5.0f), 0.0f);
  EXPECT_EQ(Debug::CountContaining("-- TrainSignalAlertMP"), 1);
  RunUntil([&] { return train.EngineZ() > 430.0f || GlobalVariables::mGameState != eGAME_STATE::GamePlay; }, 30.0f);
  EXPECT_EQ(GlobalVariables::mGameState, c.outcome);
  EXPECT_EQ(warning->text == "Signal broke.", c.outcome != eGAME_STATE::GamePlay);
  Step(10.0f);
  EXPECT_EQ(s.signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
  EXPECT_FALSE(s.exit.box->enabled());
  EXPECT_FALSE(s.alert.box->enabled());  // red once only
}

INSTANTIATE_TEST_SUITE_P(
    RaceTriggers, RaceSignalTest,
    ::testing::Values(RaceSignalCase{"PlayerRunsTheRed", false, 40.0, eGAME_STATE::LevelFailed},
                      RaceSignalCase{"PlayerAfterTheGreen", false, 18.0, eGAME_STATE::GamePlay},
                      // A rolling train has no brake: the computer's runs the red and the player wins.
                      RaceSignalCase{"ComputerRunsTheRed", true, 40.0, eGAME_STATE::LevelComplete}),
    [](const auto& p) { return std::string(p.param.name); });

using ComputerStopsTest = RaceRig;

// A red race signal turned red by the player: the computer's train arriving behind brakes in time,
// stands short of the signal, and at the green drives on at its intelligence throttle without losing.
TEST_F(ComputerStopsTest, AtARaceSignalTheOtherTrainTurnedRed) {
  MakeRace(2);
  RaceSignal s = MakeRaceSignal(300.0f, 700.0f, 40.0f);
  TrainParts player = RollingRaceTrain(false, 280.0, 5.0);  // turns it red, then stands at its alert
  TrainParts computer = DrivenComputerTrain(200.0);
  Go();
  level->f_DiffInSpeed_AI = 0.8f;
  computer.rails->SetSpeed(16.0);
  ASSERT_GT(RunUntil([&] { return s.signal->mCurrentSignal == e_TRAIN_SIGNAL::Red; }, 5.0f), 0.0f);
  player.rails->SetSpeed(0.0);
  ASSERT_GT(RunUntil([&] { return level->mb_IsAIBreak; }, 30.0f), 0.0f);
  ASSERT_GT(RunUntil([&] { return computer.Velocity() < 0.05; }, 30.0f), 0.0f);
  EXPECT_LT(computer.EngineZ(), 700.0f - 8.0f);  // short of the exit
  EXPECT_EQ(s.signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
  ASSERT_GT(RunUntil([&] { return s.signal->mCurrentSignal == e_TRAIN_SIGNAL::Green; }, 40.0f), 0.0f);
  StepFrames(2);
  EXPECT_FALSE(level->mb_IsAIBreak);
  EXPECT_FLOAT_EQ(level->f_DiffInSpeed_AI, 0.8f);
  Step(6.0f);
  EXPECT_GT(computer.Velocity(), 0.5);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

class SignalAlertTest : public RaceRig, public ::testing::WithParamInterface<bool> {};

// At a signal alert on its own line the computer's train stands for 10 s and then accelerates back to
// its intelligence throttle; the player's race train at an alert leaves the computer alone.
TEST_P(SignalAlertTest, StopsTheComputerForTenSeconds) {
  const bool computer = GetParam();
  MakeRace(2);
  MakeVolume(eTRIGGER_STATE::TrainSignalAlert, Vec3(computer ? kLineGap : 0.0f, kBodyHeight, 250.0f),
             Vec3(4.0f, 6.0f, 4.0f), "Alert");
  TrainParts train = computer ? DrivenComputerTrain(200.0) : RollingRaceTrain(false, 200.0);
  Go();
  level->f_DiffInSpeed_AI = 0.8f;
  train.rails->SetSpeed(10.0);
  // The engine's nose reaches the alert.
  ASSERT_GT(RunUntil([&] { return train.EngineZ() > 242.0f; }, 10.0f), 0.0f);
  StepFrames(2);
  const int checks = computer ? 1 : 0;
  EXPECT_EQ(Debug::CountContaining("--Ai check..TrainSignalAlert"), checks);
  EXPECT_EQ(level->mb_IsAIBreak, computer);
  EXPECT_FLOAT_EQ(level->f_DiffInSpeed_AI, computer ? 0.0f : 0.8f);
  Step(9.0f);
  EXPECT_EQ(Debug::CountContaining("-- Apply speed now::"), 0);
  Step(1.5f);
  EXPECT_EQ(Debug::CountContaining("-- Apply speed now::"), checks);
  EXPECT_FALSE(level->mb_IsAIBreak);
  EXPECT_FLOAT_EQ(level->f_DiffInSpeed_AI, 0.8f);
  if (computer) {
    const double standing = train.Velocity();
    Step(5.0f);
    EXPECT_GT(train.Velocity(), standing);
  }
}

INSTANTIATE_TEST_SUITE_P(RaceTriggers, SignalAlertTest, ::testing::Bool(), [](const auto& p) { return std::string(Side(p.param)); });

}  // namespace
}  // namespace rx::test
