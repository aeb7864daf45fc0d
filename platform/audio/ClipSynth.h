#pragma once
// The game's built-in sounds, made by our own code: clicks, jingles, the station crowd, the engine
// loops, horn, brake squeal, crash and the two music loops. Mono 16-bit at 22.05 kHz.
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rx {

struct BuiltInClip {
  const char* name;
  bool loops;  // made to loop seamlessly (set the source's loop flag)
};

class ClipSynth {
 public:
  // Every built-in clip, in a fixed order.
  static const std::vector<BuiltInClip>& BuiltIns();
  // Makes the built-in clip called `name` now (a few milliseconds each); null when there is none.
  static AudioClipPtr Make(std::string_view name);
};

}  // namespace rx
