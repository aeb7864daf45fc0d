#pragma once
// Which running sound of the player's train was started last. The level controller's speed update
// picks slow, fast or idle from these, and the brake sound sets them too. They belong to the level
// controller (GamePlayManager exposes them by deriving from this struct); they live here so that the
// sound controller can set them without depending on the level. False at process start; the game
// never resets them.
namespace rx {

struct EngineSoundFlags {
  static inline bool goingSpeed = false;
  static inline bool goingSlow = false;
  static inline bool crowdSnd = false;

  // Puts this struct's statics back to their process-start values; a static added to the struct
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { goingSpeed = goingSlow = crowdSnd = false; }
};

}  // namespace rx
