/*
 * Turns a time fraction into an eased one and maps curves to and from their text names.
 * EvaluateEase settles both ends itself, then passes what lies between to a tweeny curve through
 * Run, or to the local Spring and Punch formulas. Both name look-ups depend on an Ease value being
 * its own index into kNames. No state is kept, so calls may come in any order.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

#include <tweeny/easing.h>

namespace rx {

namespace {

using E = tweeny::easing;

template <class Curve>
float Run(const Curve& curve, float t) {
  // The float bounds matter: tweeny takes the result type from them, so integer bounds would yield
  // whole numbers instead of a fraction.
  return curve.run(t, 0.0f, 1.0f);
}

// Berp-style spring: a sine whose frequency rises with t, damped by (1 - t)^2.2, riding on t.
float Spring(float t) {
  const float pi = 3.14159265358979323846f;
  // The damping term is gone at t = 1, leaving exactly 1. At t = 0.5 the result is already about
  // 1.05, past the target. A t above 1 would give pow a negative base and so NaN.
  return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
}

// Three swings that die away linearly; the first one peaks at about 0.92 of the way to the target.
float Punch(float t) {
  const float pi = 3.14159265358979323846f;
  // Odd swings go past the start to the other side: t = 0.25 gives 0.75 * sin(1.5 pi) = -0.75.
  return (1.0f - t) * std::sin(6.0f * pi * t);
}

// Keep this in the order of the Ease enum. Missing entries would still compile, as empty names at
// the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",
    "easeInQuad",    "easeOutQuad",    "easeInOutQuad",
    "easeInCubic",   "easeOutCubic",   "easeInOutCubic",
    "easeInQuart",   "easeOutQuart",   "easeInOutQuart",
    "easeInQuint",   "easeOutQuint",   "easeInOutQuint",
    "easeInSine",    "easeOutSine",    "easeInOutSine",
    "easeInExpo",    "easeOutExpo",    "easeInOutExpo",
    "easeInCirc",    "easeOutCirc",    "easeInOutCirc",
    "easeInBack",    "easeOutBack",    "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce",  "easeOutBounce",  "easeInOutBounce",
    "spring",
    "punch",
};

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // The ends are pinned so that a finished tween lands exactly on its target: the exponential curves
  // of the Penner set stop 2^-10 short of it.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return ease == Ease::Punch ? 0.0f : 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return Run(E::quadraticIn, t);
    case Ease::OutQuad: return Run(E::quadraticOut, t);
    case Ease::InOutQuad: return Run(E::quadraticInOut, t);
    case Ease::InCubic: return Run(E::cubicIn, t);
    case Ease::OutCubic: return Run(E::cubicOut, t);
    case Ease::InOutCubic: return Run(E::cubicInOut, t);
    case Ease::InQuart: return Run(E::quarticIn, t);
    case Ease::OutQuart: return Run(E::quarticOut, t);
    case Ease::InOutQuart: return Run(E::quarticInOut, t);
    case Ease::InQuint: return Run(E::quinticIn, t);
    case Ease::OutQuint: return Run(E::quinticOut, t);
    case Ease::InOutQuint: return Run(E::quinticInOut, t);
    case Ease::InSine: return Run(E::sinusoidalIn, t);
    case Ease::OutSine: return Run(E::sinusoidalOut, t);
    case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
    case Ease::InExpo: return Run(E::exponentialIn, t);
    case Ease::OutExpo: return Run(E::exponentialOut, t);
    case Ease::InOutExpo: return Run(E::exponentialInOut, t);
    case Ease::InCirc: return Run(E::circularIn, t);
    case Ease::OutCirc: return Run(E::circularOut, t);
    case Ease::InOutCirc: return Run(E::circularInOut, t);
    case Ease::InBack: return Run(E::backIn, t);
    case Ease::OutBack: return Run(E::backOut, t);
    case Ease::InOutBack: return Run(E::backInOut, t);
    case Ease::InElastic: return Run(E::elasticIn, t);
    case Ease::OutElastic: return Run(E::elasticOut, t);
    case Ease::InOutElastic: return Run(E::elasticInOut, t);
    case Ease::InBounce: return Run(E::bounceIn, t);
    case Ease::OutBounce: return Run(E::bounceOut, t);
    case Ease::InOutBounce: return Run(E::bounceInOut, t);
    case Ease::Spring: return Spring(t);
    case Ease::Punch: return Punch(t);
  }
  // Reached for a value cast from outside the enum, which then runs as linear.
  return t;
}

std::string_view EaseName(Ease ease) { return kNames[static_cast<size_t>(ease)]; }

std::optional<Ease> ParseEase(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    // The match is exact and case-sensitive; "easeOutQuad" sits at index 2, which is
    // Ease::OutQuad.
    if (kNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace rx
