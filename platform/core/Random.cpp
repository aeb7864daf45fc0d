/*
 * Keeps one process-wide generator and turns its 64-bit outputs into whole numbers and floats.
 * Both Range overloads and value() draw from that shared state, so an extra draw anywhere shifts
 * what later callers get. Until InitState is called, the constructor's fixed seed gives the same
 * sequence on each run.
 */
#include "platform/core/Random.h"

#include <algorithm>

namespace rx {
namespace {

// splitmix64 seeding a xoshiro256** generator: small, fast and the same everywhere.
struct Generator {
  std::uint64_t s[4];
  std::uint64_t seedValue = 0;

  static std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  void Seed(std::uint64_t seed) {
    seedValue = seed;
    std::uint64_t x = seed;
    for (auto& v : s) v = SplitMix(x);
  }
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t Next() {
    std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
  Generator() { Seed(20261223); }
};

Generator& Gen() {
  static Generator g;
  return g;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { Gen().Seed(seed); }
std::uint64_t Random::seed() { return Gen().seedValue; }

int Random::Range(int a, int b) {
  if (a > b) std::swap(a, b);
  // Widening to 64 bits first keeps the subtraction from overflowing when the ends are far apart.
  // The + 1 includes b: 1 to 6 gives a span of 6.
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  // Rejection sampling keeps every value equally likely.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do {
    r = Gen().Next();
  } while (r >= limit);
  return static_cast<int>(a + static_cast<std::int64_t>(r % span));
}

// Keeps the top 24 bits, 0 to 16777215, and scales by that maximum, so both 0 and 1 can come out.
float Random::value() { return static_cast<float>((Gen().Next() >> 40) * (1.0 / 16777215.0)); }

float Random::Range(float a, float b) { return a + (b - a) * value(); }

}  // namespace rx
