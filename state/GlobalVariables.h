#pragma once
// Cross-scene state of the game: static fields only, no instances. The fields take the defaults below
// once per process and keep their values across scene loads; nothing resets them when a scene is
// loaded. Every component reads and writes them directly. Several fields only hold the names of keys in
// the saved-progress store (see ProgressKeys.h for the whole key list).
#include <cstdint>
#include <string>

#include "state/Enums.h"

namespace rx {

class GlobalVariables {
 public:
  GlobalVariables() = delete;

  // State of the level being played; train movement, brakes, wheels, collisions and the computer's
  // movers read it to decide whether the train may move.
  static inline eGAME_STATE mGameState = eGAME_STATE::InitialDelay;
  // Kind of scene now shown; the click router dispatches button names on it.
  static inline eCURRENT_SCENE mCurrentScene = eCURRENT_SCENE::GamePlay;
  // View of the driving camera.
  static inline e_CAMERA_MODE mCameraMode = e_CAMERA_MODE::FreeHandView;
  // Kind of the last tutorial trigger that matters for the texts (only SpeedTrigger is ever stored).
  static inline e_INSTRUCTION_TRIGGER mInsTrigger = e_INSTRUCTION_TRIGGER::NoTrigger;
  // Current tutorial step, and which camera hint or swipe direction of it is being taught.
  static inline e_INSTRUCTION_STATE mInsState = e_INSTRUCTION_STATE::NoInstruction;
  static inline e_INSTRUCTION_STATE mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
  // Scene that the loading page opens next.
  static inline std::string sSceneToBeLoaded = "GameUI";
  // Key of the sound setting (1 muted, anything else sound on).
  static inline std::string sSoundsString = "CheckForSounds";
  // Key of the number of unlocked levels.
  static inline std::string sTotalUnlockedLevels = "UnloackedLevelsCount";
  static inline std::int32_t iNextLevelToUnlock = 0;
  // Level chosen or being played, 1-based.
  static inline std::int32_t iCurrentLevel = 1;
  static inline std::int32_t iTotalLevels = 30;
  static inline std::int32_t iTotalTrainsAvalaiable = 25;
  // Index of the selected train (the train-selection page's index).
  static inline std::int32_t i_CurrentTrainSelected = 0;
  // Page id that the menu scene shows first when it opens.
  static inline std::int32_t iMenuEnableIndex = 0;
  // The three modes: a race against the computer train, the endless mode, the numbered levels.
  static inline bool isMultiPlayerMode = false;
  static inline bool isEndlessMode = false;
  static inline bool isSinglePlayerMode = false;
  // Key of the sum of the best stars of all levels.
  static inline std::string sTotalStarsGained = "TotalStarsGainedInAllLevels";
  // Key prefix of the best stars of one level; the level number in decimal follows it.
  static inline std::string sStarsGainedInEachLevel = "StarsGainedInEachLevel";
  // Name of the endless-mode scene.
  static inline std::string loadScene = "FreeMode-Unlimited";

  // Early unlock: when 5, 10 … 45 levels are open, the next level (6, 11 … 46) opens at once for these
  // coins or this total of stars. Rows beyond the last level are never reached in play.
  static inline std::int32_t iRequiredCoinsForLevel6 = 10000;
  static inline std::int32_t iRequiredCoinsForLevel11 = 25000;
  static inline std::int32_t iRequiredCoinsForLevel16 = 50000;
  static inline std::int32_t iRequiredCoinsForLevel21 = 100000;
  static inline std::int32_t iRequiredCoinsForLevel26 = 150000;
  static inline std::int32_t iRequiredCoinsForLevel31 = 200000;
  static inline std::int32_t iRequiredCoinsForLevel36 = 250000;
  static inline std::int32_t iRequiredCoinsForLevel41 = 300000;
  static inline std::int32_t iRequiredCoinsForLevel46 = 350000;
  static inline std::int32_t iRequiredStarsForLevel6 = 12;
  static inline std::int32_t iRequiredStarsForLevel11 = 23;
  static inline std::int32_t iRequiredStarsForLevel16 = 33;
  static inline std::int32_t iRequiredStarsForLevel21 = 42;
  static inline std::int32_t iRequiredStarsForLevel26 = 52;
  static inline std::int32_t iRequiredStarsForLevel31 = 65;
  static inline std::int32_t iRequiredStarsForLevel36 = 73;
  static inline std::int32_t iRequiredStarsForLevel41 = 82;
  static inline std::int32_t iRequiredStarsForLevel46 = 92;

  // Keys set to 1 when the player went to rate the game, and when the player declined to.
  static inline std::string _sRatingString = "DoneWithRating";
  static inline std::string _sRatingCancel = "CanclRatingForCurrentGame";

  // Puts every field back to its process-start default. The game never calls this (defaults apply
  // once per process); ResetGameStatics (level/GameStatics.h) does, for test suites, so that one test's
  // level run does not leak into the next. A field added above belongs in it too.
  static void ResetToDefaults();
};

}  // namespace rx
