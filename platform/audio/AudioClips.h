#pragma once
// The clip library: every sound by name. A clip comes from `<data dir>/<name>.wav` when that file
// exists and reads as PCM, otherwise from the recipe registered under that name with the synthesiser
// (ClipSynth). Clips are made on first use and kept for the process; Preload makes the whole set up
// front.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipSynth.h"

namespace rx {

class AudioClips {
 public:
  // The clip called `name`: loaded or made on first use, the same object afterwards. Null, with a
  // log line, for a name that is neither a WAV file in the data directory nor a registered recipe.
  static AudioClipPtr Get(std::string_view name);
  // Makes every registered clip now (WAV overrides included), so that no scene pays for it later.
  static void Preload();
  // Where WAV overrides are looked for: an absolute folder (the program sets the game's data folder's
  // "audio"); empty, the default, reads no files. A relative folder is refused with a log line, so
  // nothing is ever read from the folder the game was started in. Changing it forgets every clip made
  // so far (sources keep the clips they hold).
  static void SetDataDir(std::filesystem::path dir);
  static const std::filesystem::path& dataDir();
  // Forgets every clip made so far.
  static void Clear();
  static const std::vector<BuiltInClip>& BuiltIns() { return ClipSynth::BuiltIns(); }
};

}  // namespace rx
