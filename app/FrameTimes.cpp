/*
 * Reports recorded frame times, leaving the first frame out of the percentiles and the mean once
 * there is a second.
 */
#include "app/FrameTimes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace rx::app {

double FrameTimes::PercentileMs(double p) const {
  if (samples_.empty()) return 0.0;
  std::vector<double> sorted(samples_.size() > 1 ? samples_.begin() + 1 : samples_.begin(), samples_.end());
  std::sort(sorted.begin(), sorted.end());
  // Ranks count from 1: for 299 values the median has rank ceil(149.5) = 150, index 149; p = 0
  // gives rank 0, raised to 1 below.
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  const size_t index = static_cast<size_t>(std::max(rank, 1.0)) - 1;
  return sorted[std::min(index, sorted.size() - 1)] * 1000.0;
}

std::string FrameTimes::Summary() const {
  // With one sample the mean below would divide by zero; with none, begin() + 1 would be out of
  // range.
  if (samples_.size() < 2) return fmt::format("{} frames: {:.2f} ms", samples_.size(), PercentileMs(50.0));
  const double rest = std::accumulate(samples_.begin() + 1, samples_.end(), 0.0);
  return fmt::format("{} frames: first {:.2f} ms, then median {:.2f} ms, 99th percentile {:.2f} ms, mean {:.2f} ms",
                     samples_.size(), samples_.front() * 1000.0, PercentileMs(50.0), PercentileMs(99.0),
                     rest / static_cast<double>(samples_.size() - 1) * 1000.0);
}

}  // namespace rx::app
