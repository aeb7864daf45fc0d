/*
 * Restores the shared fields by plain assignment of constants, so the order of the lines does not
 * matter.
 */
#include "state/GlobalVariables.h"

namespace rx {

// Must list the same values as the initialisers in the header; the state tests compare both with the
// game's table of defaults.
void GlobalVariables::ResetToDefaults() {
  mGameState = eGAME_STATE::InitialDelay;
  mCurrentScene = eCURRENT_SCENE::GamePlay;
  mCameraMode = e_CAMERA_MODE::FreeHandView;
  mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
  mInsState = e_INSTRUCTION_STATE::NoInstruction;
  mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
  sSceneToBeLoaded = "GameUI";
  sSoundsString = "CheckForSounds";
  // Only the key's name is restored here; the value saved under it stays in the store.
  sTotalUnlockedLevels = "UnloackedLevelsCount";
  iNextLevelToUnlock = 0;
  iCurrentLevel = 1;
  iTotalLevels = 30;
  // GameManager sizes its train list from this count, but a list already loaded keeps its length
  // until the manager next rebuilds it.
  iTotalTrainsAvalaiable = 25;
  // Counts from 0, unlike iCurrentLevel, which starts at 1.
  i_CurrentTrainSelected = 0;
  iMenuEnableIndex = 0;
  isMultiPlayerMode = false;
  isEndlessMode = false;
  isSinglePlayerMode = false;
  sTotalStarsGained = "TotalStarsGainedInAllLevels";
  sStarsGainedInEachLevel = "StarsGainedInEachLevel";
  loadScene = "FreeMode-Unlimited";
  iRequiredCoinsForLevel6 = 10000;
  iRequiredCoinsForLevel11 = 25000;
  iRequiredCoinsForLevel16 = 50000;
  iRequiredCoinsForLevel21 = 100000;
  iRequiredCoinsForLevel26 = 150000;
  iRequiredCoinsForLevel31 = 200000;
  iRequiredCoinsForLevel36 = 250000;
  iRequiredCoinsForLevel41 = 300000;
  iRequiredCoinsForLevel46 = 350000;
  // Pairs with the coin row of the same level: level 6 takes 10000 coins or 12 stars.
  iRequiredStarsForLevel6 = 12;
  iRequiredStarsForLevel11 = 23;
  iRequiredStarsForLevel16 = 33;
  iRequiredStarsForLevel21 = 42;
  iRequiredStarsForLevel26 = 52;
  iRequiredStarsForLevel31 = 65;
  iRequiredStarsForLevel36 = 73;
  iRequiredStarsForLevel41 = 82;
  iRequiredStarsForLevel46 = 92;
  _sRatingString = "DoneWithRating";
  _sRatingCancel = "CanclRatingForCurrentGame";
}

}  // namespace rx
