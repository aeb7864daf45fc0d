#pragma once
// The game's one seedable random source. Same seed, same sequence, on every machine.
#include <cstdint>

namespace rx {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // A whole number from a to b, both included (order of a and b does not matter).
  static int Range(int a, int b);
  // A float in [a, b].
  static float Range(float a, float b);
  // A float in [0, 1].
  static float value();
  static std::uint64_t seed();
};

}  // namespace rx
