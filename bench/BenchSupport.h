#pragma once
// What every benchmark measures with: the clock, the game's fixed frame, the process's peak memory and
// a percentile of samples.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace rx::bench {

using Clock = std::chrono::steady_clock;
inline constexpr float kFrame = 1.0f / 60.0f;

// The process's peak resident memory so far, in megabytes.
inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The sample at fraction `p` (0 to 1) of the sorted samples; 0 when there are none.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace rx::bench
