#pragma once
// The colours that tell a signal's aspect and the speed read-out's warning. Two palettes: the
// railway's usual red, green and amber, and one safe for colour-blind eyes (vermilion, sky blue and
// yellow, which stay apart under protan, deutan and tritan vision), chosen by the stored setting
// "ColourBlindSignals" (1 on; absent or 0 off). Colour is never the only cue: signal heads show the
// aspect by the shape of the lit bar too, and the read-out shows a warning sign.
//
// Colours are sRGB, alpha 1. The palettes keep these contrasts (the palette test measures them
// against every theme's scenery): aspects at least CIELAB ΔE 40 apart and every lamp at least ΔE 8
// from every scenery colour, under normal vision and, for the colour-blind palette, under each of the
// three dichromacies; the warning at least ΔE 40 from the read-out's white under the same eyes; and
// lamps at least 3:1 (luminance contrast, as asked of graphics) against the dark signal head.
#include <string_view>

#include "platform/core/Math.h"
#include "state/Enums.h"

namespace rx {

struct SignalPalette {
  Vec4 stop;     // the Red aspect's lamp
  Vec4 go;       // the Green aspect's lamp
  Vec4 caution;  // the Yellow aspect's lamp
  Vec4 warning;  // the speed read-out above the limit

  // The stored setting's key.
  static constexpr std::string_view kSettingKey = "ColourBlindSignals";

  static const SignalPalette& Standard();
  static const SignalPalette& ColourBlindSafe();
  // The palette the stored setting picks, read now.
  static const SignalPalette& Current();
  static bool ColourBlindSetting();

  const Vec4& Lamp(e_TRAIN_SIGNAL aspect) const;
};

}  // namespace rx
