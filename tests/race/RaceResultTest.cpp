// The level controller in a race scene: in race mode from its start, a won race paying its own prize
// and leaving the numbered levels' progress alone, a lost one failing at once, and the computer's brake
// keeping out of the tutorial's state.
#include <gtest/gtest.h>

#include "platform/store/PlayerPrefs.h"
#include "tests/level/LevelFixture.h"
#include "train/TrainBreakScript.h"

namespace rx::test {
namespace {

class RaceResultTest : public LevelFixture {
 protected:
  // A race track's scene: track 3, 240 s, XP 600 for three stars, a prize of 800 coins.
  void MakeRaceScene(bool race = true) {
    LevelSceneOptions options;
    options.info = {3, 240, 0, 600, 800};
    s = BuildLevelScene(options);
    s.manager->isRaceScene = race;
    StepFrames(1);
  }
  LevelScene s;
};

TEST_F(RaceResultTest, IsARaceFromItsStartAndOnlyThere) {
  for (bool race : {true, false}) {
    RestartProcess();
    GlobalVariables::isMultiPlayerMode = !race;
    MakeRaceScene(race);
    EXPECT_EQ(GlobalVariables::isMultiPlayerMode, race);
  }
}

// The player losing before or after the computer's train exists: no crash pop-up, the failure at once.
TEST_F(RaceResultTest, ALostRaceFailsAtOnce) {
  MakeRaceScene();
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  s.manager->OnLevelFailed();
  EXPECT_FALSE(s.manager->levelCrashed);
  EXPECT_FALSE(s.crashed->enabled());
  Step(1.0f);
  EXPECT_TRUE(s.failed->enabled());
}

TEST_F(RaceResultTest, AWonRacePaysItsPrizeAndLeavesLevelProgressAlone) {
  PlayerPrefs::SetInt("CurrentLevel_Playerpref", 5);
  PlayerPrefs::SetInt("UnloackedLevelsCount", 5);
  PlayerPrefs::SetInt("sTotalCoinsAvaliable", 100);
  GlobalVariables::iCurrentLevel = 5;  // the level played last
  MakeRaceScene();
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 5);  // the track's number is no level number
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  s.manager->LevelCompleteMultiplayer();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  Step(1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 900);
  EXPECT_EQ(GamePlayManager::coinsColledted, 800);
  EXPECT_EQ(s.manager->unlockedStars, 0);  // no stars earned, none made up
  EXPECT_EQ(PlayerPrefs::GetInt("UnloackedLevelsCount"), 5);
  EXPECT_EQ(GlobalVariables::iCurrentLevel, 5);
  for (const char* key : {"StarsGainedInEachLevel3", "StarsGainedInEachLevel5", "TotalStarsGainedInAllLevels",
                          "Kivra_StarLevel3", "Kivra_StarLevel5"}) {
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  }
  // A second report of the win pays nothing more.
  s.manager->OnLevelCompleted();
  Step(1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 900);
}

// On level 3 the computer's brake clears the tutorial flag (a numbered level's rule); in a race it
// brakes the computer and leaves the tutorial's state alone.
TEST_F(RaceResultTest, TheComputersBrakeKeepsOutOfTheTutorial) {
  for (bool race : {true, false}) {
    SCOPED_TRACE(race ? "race" : "level 3");
    RestartProcess();
    MakeRaceScene(race);
    TrainBreakScript* brake = nullptr;
    {
      BuildScope build;
      brake = GameObject::Create("Halt")->AddComponent<TrainBreakScript>();
    }
    StepFrames(1);
    GlobalVariables::iCurrentLevel = 3;
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    GlobalVariables::mInsState = e_INSTRUCTION_STATE::Break;
    s.manager->IsInstructionAvlaiable = true;
    brake->UseAIBreak();
    EXPECT_EQ(s.manager->IsInstructionAvlaiable, race);
    EXPECT_TRUE(s.manager->mb_IsAIBreak);
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Break);
  }
}

}  // namespace
}  // namespace rx::test
