/*
 * Keeps one process-wide list of clip descriptions and a second list of the functions that make
 * them, matched by index. Registering a name updates both lists together; making a clip searches
 * the first list and runs the function at the same index in the second.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <utility>

namespace rx {
namespace {

struct Registry {
  std::vector<BuiltInClip> clips;
  std::vector<ClipRecipe> recipes;  // parallel to clips
};

Registry& TheRegistry() {
  // Built on first use, so static initialisers in other files can register before main starts.
  static Registry registry;
  return registry;
}

}  // namespace

void ClipSynth::Register(std::string name, bool loops, ClipRecipe make) {
  Registry& r = TheRegistry();
  auto it = std::find_if(r.clips.begin(), r.clips.end(), [&](const BuiltInClip& c) { return c.name == name; });
  if (it == r.clips.end()) {
    r.clips.push_back({std::move(name), loops});
    r.recipes.push_back(std::move(make));
    return;
  }
  it->loops = loops;
  r.recipes[static_cast<size_t>(it - r.clips.begin())] = std::move(make);
}

const std::vector<BuiltInClip>& ClipSynth::BuiltIns() { return TheRegistry().clips; }

AudioClipPtr ClipSynth::Make(std::string_view name) {
  const Registry& r = TheRegistry();
  for (size_t i = 0; i < r.clips.size(); ++i) {
    if (r.clips[i].name == name) return r.recipes[i] ? r.recipes[i]() : nullptr;
  }
  return nullptr;
}

}  // namespace rx
