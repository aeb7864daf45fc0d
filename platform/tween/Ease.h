#pragma once
// Easing curves of the tween layer: the Penner set plus spring and punch, and look-up by the names the
// game's content uses ("linear", "easeInQuad" … "easeInOutBounce", "spring", "punch").
#include <optional>
#include <string_view>

namespace rx {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Spring,  // overshoots and settles on the target, like a released spring
  Punch,   // jolts towards the target and swings back to the start: ends where it began
};

inline constexpr int kEaseCount = static_cast<int>(Ease::Punch) + 1;

// The eased fraction for a time fraction t in 0 … 1. Every curve gives 0 at t <= 0 and 1 at t >= 1,
// except Punch, which gives 0 at both ends. Back, elastic and spring curves leave 0 … 1 in between.
float EvaluateEase(Ease ease, float t);

// The content name of a curve ("easeOutBack"), and the curve of a name; nullopt for an unknown name.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace rx
