#pragma once
// Every key the game keeps in the saved-progress store, letter for letter (the odd spellings are the
// stored names and must stay). Integer keys are signed 32-bit; an integer read of an absent key gives 0
// unless a default is named here; a string read of an absent key gives "".
//
// Readers and writers elsewhere may spell a key as a literal; these constants are the reference that
// the state tests check against the game's key table.
#include <string>
#include <string_view>

namespace rx {

class ProgressKeys {
 public:
  ProgressKeys() = delete;

  // int: 0 until the first-run defaults are written, then -1.
  static constexpr std::string_view kPlayerPref = "PlayerPref";
  // int: the coin balance, the only key for coins; 2500 on the first run, never negative.
  static constexpr std::string_view kTotalCoinsAvaliable = "sTotalCoinsAvaliable";
  // string: 25 ownership flags "1"/"0" in train index order joined by "#".
  static constexpr std::string_view kTRAINS = "TRAINS";
  // int: rewarded videos still to watch to unlock train 2, 3 and 4; absent reads as the default.
  static constexpr std::string_view kVideosWatched = "videosWatched";
  static constexpr std::string_view kVideosWatched2 = "videosWatched2";
  static constexpr std::string_view kVideosWatched3 = "videosWatched3";
  static constexpr int kVideosWatchedDefault = 5;
  static constexpr int kVideosWatched2Default = 7;
  static constexpr int kVideosWatched3Default = 10;
  // int: levels 1 to this number can be played.
  static constexpr std::string_view kUnloackedLevelsCount = "UnloackedLevelsCount";
  // int: never written by the game, so it always reads 0.
  static constexpr std::string_view kNextLevelToUnlock = "NextLevelToUnlock";
  // int: the level last started from the level-selection page.
  static constexpr std::string_view kCurrentLevelPlayerpref = "CurrentLevel_Playerpref";
  // int per level: best stars (0 … 3); the key is the prefix followed by the level number.
  static constexpr std::string_view kStarsGainedInEachLevel = "StarsGainedInEachLevel";
  // int: sum of the per-level best stars of levels 1 … 30.
  static constexpr std::string_view kTotalStarsGainedInAllLevels = "TotalStarsGainedInAllLevels";
  // int per level: best stars as shown on the level's button; prefix followed by the level number.
  static constexpr std::string_view kKivraStarLevel = "Kivra_StarLevel";
  // int: 1 once the tutorial was played to its end.
  static constexpr std::string_view kKivraTutorialDone = "Kivra_TutorialDone";
  // int: 1 muted, anything else sound on.
  static constexpr std::string_view kCheckForSounds = "CheckForSounds";
  // int: 1 once the player accepted, or declined, the rate prompt.
  static constexpr std::string_view kDoneWithRating = "DoneWithRating";
  static constexpr std::string_view kCanclRatingForCurrentGame = "CanclRatingForCurrentGame";
  // string: "Done" once the free-coins reward was taken; presence alone blocks a second reward.
  static constexpr std::string_view kFBlike = "FBlike";
  static constexpr std::string_view kSubscribe = "subscribe";
  static constexpr std::string_view kFollow = "follow";
  // int: the longest endless run, as its distance figure (the XP shown as "Km"); 0 before the first.
  static constexpr std::string_view kBestEndlessDistance = "BestEndlessDistance";

  // The per-level keys: prefix and the level number in decimal, no leading zeros
  // (level 7 gives "StarsGainedInEachLevel7"). The star prefix is GlobalVariables.sStarsGainedInEachLevel.
  static std::string StarsGainedInEachLevel(int level);
  static std::string KivraStarLevel(int level);
};

}  // namespace rx
