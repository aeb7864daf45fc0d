#pragma once
// Frame time of the current engine. Seconds throughout; scaled values stand still at timeScale 0.
#include <cstdint>

namespace rx {

class Time {
 public:
  static float deltaTime();          // scaled; fixedDeltaTime during fixed steps
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float time();               // scaled seconds since start
  static float unscaledTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);  // clamped to >= 0
  static std::int64_t frameCount();
  static double timeAsDouble();
};

}  // namespace rx
