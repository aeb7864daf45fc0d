/*
 * Builds straights, arcs and centripetal splines and answers position, tangent, heading and
 * nearest-point queries by arc length. Each factory fills in the fields of its own kind plus
 * length_. Sample clamps s and branches on kind_, and the other queries go through it, apart from
 * a shortcut for straights in ClosestDistance. Arcs are evaluated in closed form, while splines
 * rely on a table, filled in Spline, that turns arc length back into a span and its parameter u.
 */
#include "platform/physics/RailCurve.h"

#include <algorithm>
#include <cmath>

namespace rx {
namespace {

constexpr double kPiD = 3.14159265358979323846;

// Knot step of the centripetal parameterisation; never zero, so repeated points stay finite.
float KnotStep(const Vec3& a, const Vec3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-3f); }

}  // namespace

RailCurve RailCurve::Straight(const Vec3& from, const Vec3& to) {
  RailCurve c;
  c.kind_ = Kind::Straight;
  c.a_ = from;
  float len = glm::length(to - from);
  // Coincident ends give length 0 and the fallback direction, so the tangent is still a unit
  // vector and nothing divides by zero.
  c.dir_ = len > 0.0f ? (to - from) / len : Vectors::forward;
  c.length_ = len;
  return c;
}

RailCurve RailCurve::Arc(const Vec3& start, float headingDegrees, float radius, float turnDegrees, float rise) {
  RailCurve c;
  c.kind_ = Kind::Arc;
  c.heading_ = headingDegrees * kPiD / 180.0;
  c.radius_ = std::fabs(radius);
  c.turn_ = turnDegrees * kPiD / 180.0;
  c.rise_ = rise;
  c.startY_ = start.y;
  double sign = c.turn_ >= 0.0 ? 1.0 : -1.0;
  // The centre lies to the right of the start for a right turn, to the left for a left turn.
  Vec3 right(static_cast<float>(std::cos(c.heading_)), 0.0f, static_cast<float>(-std::sin(c.heading_)));
  // The centre stays at Y 0 because height comes from startY_ and rise_. From the origin at
  // heading 0, radius 10 and a level turn of 90 put the centre at (10, 0, 0) and the end at (10,
  // 0, 10).
  c.centre_ = Vec3(start.x, 0.0f, start.z) + right * static_cast<float>(sign * c.radius_);
  double planar = c.radius_ * std::fabs(c.turn_);
  // Unrolled, a helix is the hypotenuse of its level arc and its rise: 30 along and 40 up make 50.
  c.length_ = std::sqrt(planar * planar + c.rise_ * c.rise_);
  return c;
}

RailCurve RailCurve::Spline(std::vector<Vec3> points) {
  RailCurve c;
  c.kind_ = Kind::Spline;
  // Too few points become a zero-length straight, so kind() then reports Straight.
  if (points.size() < 2) return Straight(points.empty() ? Vec3(0.0f) : points[0], points.empty() ? Vec3(0.0f) : points[0]);
  c.points_ = std::move(points);
  size_t spans = c.points_.size() - 1;
  // One entry per step plus the leading 0: three points give 2 spans and 65 entries, with entry 32
  // the length at the middle point.
  c.table_.assign(spans * kSamples + 1, 0.0);
  Vec3 prev = c.points_[0];
  double total = 0.0;
  for (size_t span = 0; span < spans; ++span) {
    for (int k = 1; k <= kSamples; ++k) {
      Vec3 p = c.SplinePoint(span, static_cast<float>(k) / kSamples);
      total += glm::length(p - prev);
      c.table_[span * kSamples + static_cast<size_t>(k)] = total;
      prev = p;
    }
  }
  c.length_ = total;
  return c;
}

Vec3 RailCurve::SplinePoint(size_t span, float u) const {
  const size_t n = points_.size();
  const Vec3& p1 = points_[span];
  const Vec3& p2 = points_[span + 1];
  // Mirrored phantom points at the two ends keep the end tangents along the first and last chords.
  Vec3 p0 = span > 0 ? points_[span - 1] : p1 * 2.0f - p2;
  Vec3 p3 = span + 2 < n ? points_[span + 2] : p2 * 2.0f - p1;
  // Barry-Goldman pyramid with centripetal knots.
  float t0 = 0.0f;
  float t1 = t0 + KnotStep(p0, p1);
  float t2 = t1 + KnotStep(p1, p2);
  float t3 = t2 + KnotStep(p2, p3);
  float t = t1 + (t2 - t1) * u;
  // At u = 0 the weights leave only p1 and at u = 1 only p2, so neighbouring spans meet at their
  // shared point.
  Vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
  Vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
  Vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
  Vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
  Vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
  return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

void RailCurve::SplineSample(double s, Vec3& position, Vec3& tangent) const {
  // Find the table step holding s, then the spline parameter by linear interpolation inside it.
  auto it = std::upper_bound(table_.begin(), table_.end(), s);
  size_t idx = it == table_.begin() ? 0 : static_cast<size_t>(it - table_.begin()) - 1;
  // At s = length_ the search runs off the end, so idx is held to the last step: with 65 entries
  // it goes from 64 to 63, f becomes 1, and the result is span 1 at u = 1.
  idx = std::min(idx, table_.size() - 2);
  double l0 = table_[idx];
  double l1 = table_[idx + 1];
  double f = l1 > l0 ? (s - l0) / (l1 - l0) : 0.0;
  size_t span = idx / kSamples;
  float u = (static_cast<float>(idx % kSamples) + static_cast<float>(f)) / kSamples;
  position = SplinePoint(span, u);
  // The tangent is the difference of two points an eighth of a table step either side of u; at the
  // ends of a span the clamp makes it one-sided.
  constexpr float kDu = 1.0f / (kSamples * 8);
  float ua = std::max(0.0f, u - kDu);
  float ub = std::min(1.0f, u + kDu);
  Vec3 d = SplinePoint(span, ub) - SplinePoint(span, ua);
  float len = glm::length(d);
  tangent = len > 1e-9f ? d / len : Vectors::forward;
}

void RailCurve::Sample(double s, Vec3& position, Vec3& tangent) const {
  s = std::clamp(s, 0.0, length_);
  switch (kind_) {
    case Kind::Straight:
      position = a_ + dir_ * static_cast<float>(s);
      tangent = dir_;
      return;
    case Kind::Arc: {
      double sign = turn_ >= 0.0 ? 1.0 : -1.0;
      // Angle and height both advance in proportion to s, which keeps the slope constant.
      double frac = length_ > 0.0 ? s / length_ : 0.0;
      double theta = heading_ + turn_ * frac;
      // Position: the centre minus the (turning) right vector, on the side the arc bends away from.
      double x = centre_.x - sign * radius_ * std::cos(theta);
      double z = centre_.z + sign * radius_ * std::sin(theta);
      double y = startY_ + rise_ * frac;
      position = Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
      double planar = radius_ * std::fabs(turn_);
      Vec3 t(static_cast<float>(std::sin(theta) * planar), static_cast<float>(rise_),
             static_cast<float>(std::cos(theta) * planar));
      float len = glm::length(t);
      tangent = len > 0.0f ? t / len : Vec3(static_cast<float>(std::sin(theta)), 0.0f, static_cast<float>(std::cos(theta)));
      return;
    }
    case Kind::Spline:
      SplineSample(s, position, tangent);
      return;
  }
}

Vec3 RailCurve::PositionAt(double s) const {
  Vec3 p(0.0f);
  Vec3 t(0.0f, 0.0f, 1.0f);
  Sample(s, p, t);
  return p;
}

Vec3 RailCurve::TangentAt(double s) const {
  Vec3 p(0.0f);
  Vec3 t(0.0f, 0.0f, 1.0f);
  Sample(s, p, t);
  return t;
}

float RailCurve::HeadingAt(double s) const {
  Vec3 t = TangentAt(s);
  // x comes first so that +Z gives 0 and +X gives 90; the climb in t.y plays no part.
  return std::atan2(t.x, t.z) * kRad2Deg;
}

double RailCurve::ClosestDistance(const Vec3& point) const {
  if (kind_ == Kind::Straight) return std::clamp(static_cast<double>(glm::dot(point - a_, dir_)), 0.0, length_);
  if (length_ <= 0.0) return 0.0;
  // Coarse samples (at most 512, at least one per unit), then a golden-section search around the best.
  int n = static_cast<int>(std::clamp(std::ceil(length_), 8.0, 512.0));
  double step = length_ / n;
  double best = 0.0;
  float bestD = glm::length(PositionAt(0.0) - point);
  for (int i = 1; i <= n; ++i) {
    double s = step * i;
    float d = glm::length(PositionAt(s) - point);
    if (d < bestD) {
      bestD = d;
      best = s;
    }
  }
  // The search covers one step either side of the best sample, cut at the ends of the curve.
  double lo = std::max(0.0, best - step);
  double hi = std::min(length_, best + step);
  const double g = 0.6180339887498949;
  double c = hi - g * (hi - lo);
  double d = lo + g * (hi - lo);
  float fc = glm::length(PositionAt(c) - point);
  float fd = glm::length(PositionAt(d) - point);
  // The golden ratio leaves one probe where the next round needs it, so each round costs a single
  // PositionAt. Forty rounds shrink the bracket to about 4e-9 of its width.
  for (int i = 0; i < 40; ++i) {
    if (fc < fd) {
      hi = d;
      d = c;
      fd = fc;
      c = hi - g * (hi - lo);
      fc = glm::length(PositionAt(c) - point);
    } else {
      lo = c;
      c = d;
      fc = fd;
      d = lo + g * (hi - lo);
      fd = glm::length(PositionAt(d) - point);
    }
  }
  return (lo + hi) * 0.5;
}

}  // namespace rx
