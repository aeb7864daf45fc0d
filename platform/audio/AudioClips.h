#pragma once
// The clip library: every sound the game names, by name. A clip comes from `<data dir>/<name>.wav`
// when that file exists and reads as PCM, otherwise from the built-in synthesiser (ClipSynth). Clips
// are made on first use and kept for the process; Preload makes the whole set up front.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipSynth.h"

namespace rx {

// The built-in names, for scene builders.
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
}  // namespace ClipNames

class AudioClips {
 public:
  // The clip called `name`: loaded or made on first use, the same object afterwards. Null, with a
  // log line, for a name that is neither a WAV file in the data directory nor a built-in clip.
  static AudioClipPtr Get(std::string_view name);
  // Makes every built-in clip now (WAV overrides included), so that no level pays for it later.
  static void Preload();
  // Where WAV overrides are looked for; "data/audio" by default. Changing it forgets every clip
  // made so far (sources keep the clips they hold).
  static void SetDataDir(std::filesystem::path dir);
  static const std::filesystem::path& dataDir();
  // Forgets every clip made so far.
  static void Clear();
  static const std::vector<BuiltInClip>& BuiltIns() { return ClipSynth::BuiltIns(); }
};

}  // namespace rx
