#include "level/SignalPalette.h"

#include "platform/store/PlayerPrefs.h"

namespace rx {

const SignalPalette& SignalPalette::Standard() {
  static const SignalPalette palette{
      Vec4(1.0f, 0.12f, 0.08f, 1.0f),   // signal red
      Vec4(0.1f, 1.0f, 0.3f, 1.0f),     // signal green
      Vec4(1.0f, 0.78f, 0.1f, 1.0f),    // amber
      Vec4(1.0f, 0.28f, 0.22f, 1.0f),   // a warm red, readable on the dark panels
  };
  return palette;
}

const SignalPalette& SignalPalette::ColourBlindSafe() {
  // Red and green fall together for most colour-blind players, so "go" is a sky blue instead; the
  // red leans to vermilion and the caution lamp to a pure yellow so that all three differ in lightness
  // as well as hue. The read-out warns in amber, far from its white under every kind of vision.
  static const SignalPalette palette{
      Vec4(0.902f, 0.149f, 0.0f, 1.0f),  // #e62600
      Vec4(0.0f, 0.749f, 1.0f, 1.0f),    // #00bfff
      Vec4(1.0f, 1.0f, 0.0f, 1.0f),      // #ffff00
      Vec4(1.0f, 0.6f, 0.0f, 1.0f),      // #ff9900
  };
  return palette;
}

bool SignalPalette::ColourBlindSetting() { return PlayerPrefs::GetInt(kSettingKey, 0) == 1; }

const SignalPalette& SignalPalette::Current() { return ColourBlindSetting() ? ColourBlindSafe() : Standard(); }

const Vec4& SignalPalette::Lamp(e_TRAIN_SIGNAL aspect) const {
  switch (aspect) {
    case e_TRAIN_SIGNAL::Green: return go;
    case e_TRAIN_SIGNAL::Yellow: return caution;
    case e_TRAIN_SIGNAL::Red: break;
  }
  return stop;
}

}  // namespace rx
