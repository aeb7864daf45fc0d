#pragma once
// A smooth curve through a list of points (Catmull-Rom, ends extended by mirroring), sampled by arc
// length so that a linear tween along it moves at an even speed whatever the spacing of the points.
#include <vector>

#include "platform/core/Math.h"

namespace rx {

class TweenPath {
 public:
  TweenPath() = default;
  // Builds the curve; every sample table is made here, so PointAt never allocates.
  explicit TweenPath(std::vector<Vec3> points);

  // The point at `fraction` (0 … 1, clamped) of the curve's length: 0 is the first point, 1 the last.
  Vec3 PointAt(float fraction) const;
  // Length of the curve in the points' units (approximated by its sample polyline).
  float length() const { return length_; }
  const std::vector<Vec3>& points() const { return points_; }

 private:
  Vec3 Evaluate(int segment, float t) const;

  static constexpr int kSamplesPerSegment = 16;
  std::vector<Vec3> points_;
  std::vector<float> arc_;  // arc length at sample i (segment i / kSamplesPerSegment, t = remainder)
  float length_ = 0.0f;
};

}  // namespace rx
