#pragma once
// Wall-clock time of each frame, for the report a --frames run prints.
#include <string>
#include <vector>

namespace rx::app {

class FrameTimes {
 public:
  void Add(double seconds) { samples_.push_back(seconds); }
  size_t count() const { return samples_.size(); }
  // The p-th percentile (0 … 100) in milliseconds, nearest rank, of the frames after the first (of the
  // first alone when there is only one); 0 without samples.
  double PercentileMs(double p) const;
  // "300 frames: first 412.30 ms, then median 4.10 ms, 99th percentile 6.80 ms, mean 4.31 ms". The
  // first frame (shaders compiled, meshes and glyphs uploaded) is shown apart from the others.
  std::string Summary() const;

 private:
  std::vector<double> samples_;
};

}  // namespace rx::app
