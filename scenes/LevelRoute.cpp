/*
 * Lays rail curves end to end from the route's definition and answers where the track lies at a
 * distance along them. The constructor records each piece's start while carrying position and
 * heading on to the next. PoseAt finds the piece by those starts, and PointAt and UprightAt build
 * on its pose.
 */
#include "scenes/LevelRoute.h"

#include <algorithm>
#include <cmath>

namespace rx {

LevelRoute::LevelRoute(const RouteDef& def) {
  Vec3 at = def.start + Vec3(0.0f, kRailTop, 0.0f);
  float heading = def.heading;
  float lowest = at.y;
  for (const TrackPieceDef& piece : def.pieces) {
    RailCurve curve;
    // Grade is in percent: a horizontal 200 units at grade 2 rises 4.
    const float rise = piece.HorizontalLength() * piece.grade / 100.0f;
    if (piece.kind == TrackPieceKind::Straight) {
      Vec3 dir(std::sin(heading * kDeg2Rad), 0.0f, std::cos(heading * kDeg2Rad));
      curve = RailCurve::Straight(at, at + dir * piece.length + Vec3(0.0f, rise, 0.0f));
    } else {
      curve = RailCurve::Arc(at, heading, piece.radius, piece.angle, rise);
      heading += piece.angle;
    }
    starts_.push_back(length_);
    length_ += static_cast<float>(curve.length());
    at = curve.PositionAt(curve.length());
    lowest = std::min(lowest, at.y);
    curves_.push_back(curve);
  }
  // Grades are straight climbs, so the lowest rail lies at a piece's end (or the start).
  groundY_ = lowest - kRailTop;
}

RailPose LevelRoute::PoseAt(float distance) const {
  RailPose pose;
  if (curves_.empty()) return pose;
  distance = std::clamp(distance, 0.0f, length_);
  auto it = std::upper_bound(starts_.begin(), starts_.end(), distance);
  // A joint belongs to the later piece: with starts 0, 100 and 250, distance 100 gives index 1.
  size_t i = it == starts_.begin() ? 0 : static_cast<size_t>(it - starts_.begin()) - 1;
  Vec3 position;
  Vec3 tangent;
  curves_[i].Sample(static_cast<double>(distance - starts_[i]), position, tangent);
  pose.position = position;
  pose.forward = glm::normalize(tangent);
  // Removing the share along forward leaves up square to it; on a vertical track nothing would be
  // left to normalize.
  Vec3 up = Vectors::up - pose.forward * glm::dot(Vectors::up, pose.forward);
  pose.up = glm::normalize(up);
  pose.right = glm::normalize(glm::cross(pose.up, pose.forward));
  pose.rotation = LookRotation(pose.forward, pose.up);
  return pose;
}

Vec3 LevelRoute::PointAt(float distance, float lateral, float height) const {
  RailPose pose = PoseAt(distance);
  return pose.position + pose.right * lateral + pose.up * height;
}

Quat LevelRoute::UprightAt(float distance) const {
  RailPose pose = PoseAt(distance);
  Vec3 flat(pose.forward.x, 0.0f, pose.forward.z);
  return LookRotation(glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vectors::forward, Vectors::up);
}

}  // namespace rx
