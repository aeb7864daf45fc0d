/*
 * Turns a fraction of a curve's length into a point on it. The constructor samples every segment
 * once and stores the running length at each sample. PointAt searches that table, converts the hit
 * to a segment and a local parameter, and lets Evaluate compute the cubic there.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>

namespace rx {

TweenPath::TweenPath(std::vector<Vec3> points) : points_(std::move(points)) {
  // A single point has no segment, so the table stays empty; PointAt answers such cases before it
  // reads arc_.
  if (points_.size() < 2) return;
  const int segments = static_cast<int>(points_.size()) - 1;
  arc_.reserve(static_cast<size_t>(segments * kSamplesPerSegment + 1));
  arc_.push_back(0.0f);
  Vec3 prev = points_.front();
  for (int s = 0; s < segments; ++s) {
    for (int i = 1; i <= kSamplesPerSegment; ++i) {
      Vec3 p = Evaluate(s, static_cast<float>(i) / kSamplesPerSegment);
      length_ += glm::length(p - prev);
      arc_.push_back(length_);
      prev = p;
    }
  }
}

Vec3 TweenPath::Evaluate(int segment, float t) const {
  const int last = static_cast<int>(points_.size()) - 1;
  const Vec3& p1 = points_[static_cast<size_t>(segment)];
  const Vec3& p2 = points_[static_cast<size_t>(segment + 1)];
  // Beyond the ends the curve continues straight, as if the end segment were mirrored.
  Vec3 p0 = segment > 0 ? points_[static_cast<size_t>(segment - 1)] : p1 + (p1 - p2);
  Vec3 p3 = segment + 1 < last ? points_[static_cast<size_t>(segment + 2)] : p2 + (p2 - p1);
  float t2 = t * t;
  float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

Vec3 TweenPath::PointAt(float fraction) const {
  if (points_.empty()) return Vec3(0.0f);
  if (points_.size() == 1 || length_ <= 0.0f) return points_.front();
  if (fraction <= 0.0f) return points_.front();
  if (fraction >= 1.0f) return points_.back();
  const float target = fraction * length_;
  // First sample at or beyond the wanted length; the point lies between it and the one before.
  auto it = std::lower_bound(arc_.begin() + 1, arc_.end(), target);
  if (it == arc_.end()) return points_.back();
  // The search starts at the second sample, so hi is at least 1 and hi - 1 is a valid index.
  const int hi = static_cast<int>(it - arc_.begin());
  const float a = arc_[static_cast<size_t>(hi - 1)];
  const float b = *it;
  const float within = b > a ? (target - a) / (b - a) : 0.0f;
  const float sample = static_cast<float>(hi - 1) + within;
  int segment = static_cast<int>(sample) / kSamplesPerSegment;
  // Sample 40 is segment 2 at t = 0.5, but the very last sample divides to one segment too many;
  // clamping makes it the last segment at t = 1.
  segment = std::min(segment, static_cast<int>(points_.size()) - 2);
  const float t = (sample - static_cast<float>(segment * kSamplesPerSegment)) / kSamplesPerSegment;
  return Evaluate(segment, t);
}

}  // namespace rx
