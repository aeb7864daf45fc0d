#pragma once
// Clips made by code: a registry of recipes by name. A program registers its recipes at start (built
// from the oscillators, filters, noise and envelopes of SynthKit.h); AudioClips makes a clip from its
// recipe whenever no WAV file of that name overrides it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rx {

struct BuiltInClip {
  std::string name;
  bool loops = false;  // made to loop seamlessly (set the source's loop flag)
};

// Makes one clip, a few milliseconds each; the clip should carry the name it is registered under.
using ClipRecipe = std::function<AudioClipPtr()>;

class ClipSynth {
 public:
  // Adds the recipe for `name`, or replaces the recipe of that name in its place in the list. Clips
  // already made keep what they were made from until AudioClips forgets them.
  static void Register(std::string name, bool loops, ClipRecipe make);
  // Every registered clip, in the order registered.
  static const std::vector<BuiltInClip>& BuiltIns();
  // Makes the clip called `name` now; null when no recipe has that name.
  static AudioClipPtr Make(std::string_view name);
};

}  // namespace rx
