#pragma once
// A route as a line of points on the ground plane, for measuring how far along it something has come.
// Distances are along the line (x and z; heights do not count), from its first point. A point off the
// line counts where it is nearest to the line, looked for near the last answer first, so that a
// position moving forwards along a route that bends or doubles back on itself in z still moves forwards
// along it.
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace rx {

class RoutePath {
 public:
  RoutePath() = default;
  // `points` in route order; repeated points are dropped.
  explicit RoutePath(const std::vector<Vec3>& points);

  bool empty() const { return points_.size() < 2; }
  // Length along the line.
  float length() const { return arc_.empty() ? 0.0f : arc_.back(); }
  const std::vector<Vec3>& points() const { return points_; }

  // How far along the line `p` lies (0 … length). `hint` is the piece of the last answer for the same
  // moving point (kNoHint the first time); it is updated.
  static constexpr size_t kNoHint = static_cast<size_t>(-1);
  float DistanceAlong(const Vec3& p, size_t& hint) const;

 private:
  // The nearest point on piece i (points i and i + 1): distance along the line and squared distance off it.
  void OnPiece(size_t i, const Vec3& p, float& along, float& offSquared) const;

  std::vector<Vec3> points_;
  std::vector<float> arc_;  // distance along the line at each point
};

}  // namespace rx
