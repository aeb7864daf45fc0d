/*
 * Looks a name up in one process-wide map; on a miss it tries the WAV override, then the
 * synthesiser, and stores the clip it gets. A name that yields nothing is not stored, so asking
 * again repeats the search and the warning.
 */
#include "platform/audio/AudioClips.h"

#include <map>
#include <system_error>
#include <utility>

#include "platform/audio/WavFile.h"
#include "platform/core/Debug.h"

namespace rx {
namespace {

struct Library {
  std::filesystem::path dataDir;  // empty: no overrides
  // The transparent comparison lets Get search by string_view without building a string first.
  std::map<std::string, AudioClipPtr, std::less<>> clips;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

// The WAV override for `name`, if there is a readable one. A broken file is reported and skipped.
AudioClipPtr LoadOverride(const std::string& name) {
  if (TheLibrary().dataDir.empty()) return nullptr;
  std::filesystem::path file = TheLibrary().dataDir / (name + ".wav");
  std::error_code ec;
  // With an error code the check returns false instead of throwing, so a missing or unreachable
  // file just means no override.
  if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
  std::string error;
  AudioClipPtr clip = WavFile::Load(file, name, &error);
  if (!clip) {
    Debug::LogWarning("audio: cannot use " + file.string() + " (" + error + "); using the built-in sound instead");
  }
  return clip;
}

}  // namespace

AudioClipPtr AudioClips::Get(std::string_view name) {
  Library& lib = TheLibrary();
  if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
  std::string key(name);
  AudioClipPtr clip = LoadOverride(key);
  if (!clip) clip = ClipSynth::Make(name);
  if (!clip) {
    const std::string file = lib.dataDir.empty() ? key + ".wav" : (lib.dataDir / (key + ".wav")).string();
    Debug::LogWarning("audio: no sound called \"" + key + "\" (no " + file + " and no built-in sound of that name)");
    return nullptr;
  }
  lib.clips.emplace(std::move(key), clip);
  return clip;
}

void AudioClips::Preload() {
  for (const BuiltInClip& c : ClipSynth::BuiltIns()) Get(c.name);
}

void AudioClips::SetDataDir(std::filesystem::path dir) {
  Library& lib = TheLibrary();
  // An empty path also counts as relative, so it is let through here without a warning.
  if (dir.is_relative() && !dir.empty()) {
    // A relative folder would be looked up in whatever folder the game was started from.
    Debug::LogWarning("audio: ignoring the relative sound folder " + dir.string() + "; no sound files are read");
    dir.clear();
  }
  lib.dataDir = std::move(dir);
  // Without this, names already asked for would go on giving clips from the previous folder.
  lib.clips.clear();
}

const std::filesystem::path& AudioClips::dataDir() { return TheLibrary().dataDir; }

void AudioClips::Clear() { TheLibrary().clips.clear(); }

}  // namespace rx
