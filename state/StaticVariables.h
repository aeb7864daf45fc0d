#pragma once
// Small process-wide flags shared by UI components. False at process start.
namespace rx {

class StaticVariables {
 public:
  StaticVariables() = delete;

  // Read by the sound icon (SoundTextureChanger); no code sets them.
  static inline bool soundOff = false;
  static inline bool tilting = false;
  // True once any click-highlight component has been enabled: touch input is used over mouse input.
  static inline bool forMobile = false;

  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { soundOff = tilting = forMobile = false; }
};

}  // namespace rx
