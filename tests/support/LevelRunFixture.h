#pragma once
// GameFixture with a level of the game started the way a player starts it: loaded as the level page
// loads it, for a player who has seen the tutorial, and under way (the opening views over, the doors
// opened and closed at the start station, the train in play).
#include <gtest/gtest.h>

#include <string>

#include "level/GamePlayManager.h"
#include "level/GameStatics.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "state/GlobalVariables.h"
#include "tests/support/GameFixture.h"

namespace rx::test {

class LevelRunFixture : public GameFixture {
 protected:
  LevelRunFixture() { RegisterGameContent(); }

  // Loads level `level` and drives it to the moment the train is in play; a step that never comes
  // fails the test.
  void StartLevelUnderWay(int level) {
    ResetGameStatics();
    GlobalVariables::isSinglePlayerMode = true;
    GlobalVariables::iCurrentLevel = level;
    PlayerPrefs::SetInt("Kivra_TutorialDone", 1);
    RegisterLevelScenes();
    ASSERT_TRUE(engine->LoadSceneNow("Level" + std::to_string(level)));
    for (int i = 0; i < 600 && GlobalVariables::mGameState != eGAME_STATE::StartStation; ++i) StepFrames(1);
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::StartStation);
    GamePlayManager::Instance()->OnButtonClick("DoorOpen");
    Step(3.5f);
    GamePlayManager::Instance()->OnButtonClick("DoorClose");
    for (int i = 0; i < 300 && GlobalVariables::mGameState != eGAME_STATE::GamePlay; ++i) StepFrames(1);
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  }
};

}  // namespace rx::test
