#pragma once
// The global listener volume, 0 … 1, applied on top of every source: the game's sound setting sets it
// to 0 (muted) or 1. Process-wide, so it holds across scene loads.
namespace rx {

class AudioListener {
 public:
  static float volume();
  // Clamped to 0 … 1 (not-a-number counts as 0).
  static void SetVolume(float value);
};

}  // namespace rx
