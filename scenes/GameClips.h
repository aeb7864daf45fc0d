#pragma once
// The game's sounds, made by our own code: clicks, jingles, the station crowd, the engine loops, horn,
// brake squeal, crash, the two music loops and the audio coaching's cues (mono 16-bit at 22.05 kHz). A WAV file of the same name
// under data/audio/ takes the place of any of them (AudioClips).

namespace rx {

// The clip names, for scene builders.
namespace ClipNames {
inline constexpr const char* kButtonClick = "ButtonClick";    // _ButtonClick
inline constexpr const char* kButtonClick2 = "ButtonClick2";  // _ButtonClick2
inline constexpr const char* kLevelFailed = "LFClip";         // _LFClip
inline constexpr const char* kLevelComplete = "LCClip";       // _LCClip
inline constexpr const char* kTrainCrowd = "TrainCrowd";      // loops
inline constexpr const char* kTrainSlow = "TrainSlow";        // loops
inline constexpr const char* kTrainSpeed = "TrainSpeed";      // loops
inline constexpr const char* kTrainidle = "Trainidle";        // loops; made to be played at pitch 0.2
inline constexpr const char* kHorn = "Horn";                  // _HornSource
inline constexpr const char* kBreak = "Break";                // _BreakSource (brake squeal)
inline constexpr const char* kTrainCrash = "TrainCrash";      // _TrainCrash
inline constexpr const char* kMenuBG = "MenuBG";              // music of the menu scenes; loops
inline constexpr const char* kPlayBG = "PlayBG";              // music of a level; loops
// Audio coaching (AudioCoach): the approach tick, the in-zone tone and the limit earcons.
inline constexpr const char* kCoachTick = "CoachTick";
inline constexpr const char* kCoachZone = "CoachZone";
inline constexpr const char* kCoachLimitDown = "CoachLimitDown";  // a lower limit ahead
inline constexpr const char* kCoachLimitUp = "CoachLimitUp";      // a higher limit ahead
}  // namespace ClipNames

// Registers every recipe above with the clip synthesiser. Calling it again does nothing.
void RegisterGameClips();

}  // namespace rx
