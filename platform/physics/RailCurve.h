#pragma once
// The shape of one piece of track, in the local space of its RailSegment's transform: a straight, a
// circular arc or a smooth spline through points. A curve is walked by its arc length s (world units
// when the transform is unscaled) from 0 at the start to length() at the end.
//
// Headings are yaw angles in degrees about +Y: 0 runs along +Z, 90 along +X. A positive arc turn
// bends to the right (towards +X when heading along +Z).
#include <vector>

#include "platform/core/Math.h"

namespace rx {

class RailCurve {
 public:
  enum class Kind { Straight, Arc, Spline };

  // A zero-length straight: no train can drive on it.
  RailCurve() = default;
  static RailCurve Straight(const Vec3& from, const Vec3& to);
  // Starts at `start` heading `headingDegrees`, turns by `turnDegrees` on a circle of `radius`,
  // climbing `rise` units on the way (a helix; 0 keeps it level).
  static RailCurve Arc(const Vec3& start, float headingDegrees, float radius, float turnDegrees, float rise = 0.0f);
  // A centripetal Catmull-Rom spline through every point (at least two), which does not overshoot
  // between unevenly spaced points.
  static RailCurve Spline(std::vector<Vec3> points);

  Kind kind() const { return kind_; }
  double length() const { return length_; }

  // Position and unit tangent (direction of increasing s) at arc length s, clamped to the curve.
  void Sample(double s, Vec3& position, Vec3& tangent) const;
  Vec3 PositionAt(double s) const;
  Vec3 TangentAt(double s) const;
  // Heading (yaw, degrees) of the tangent at s: what the next piece of a chain starts with.
  float HeadingAt(double s) const;
  // Arc length of the point of the curve nearest to `point`.
  double ClosestDistance(const Vec3& point) const;

 private:
  Vec3 SplinePoint(size_t span, float u) const;
  void SplineSample(double s, Vec3& position, Vec3& tangent) const;

  Kind kind_ = Kind::Straight;
  double length_ = 0.0;
  // Straight: from `a_` along `dir_`.
  Vec3 a_{0.0f};
  Vec3 dir_{0.0f, 0.0f, 1.0f};
  // Arc.
  Vec3 centre_{0.0f};
  double heading_ = 0.0;  // radians
  double radius_ = 0.0;
  double turn_ = 0.0;     // radians, signed
  double rise_ = 0.0;
  double startY_ = 0.0;
  // Spline: its points and a table of arc length at kSamples steps per span.
  static constexpr int kSamples = 32;
  std::vector<Vec3> points_;
  std::vector<double> table_;
};

}  // namespace rx
