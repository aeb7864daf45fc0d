#pragma once
// A level's route laid out in the world: one RailCurve per track piece, end to end, starting at the
// origin heading along +Z (or the route's heading), and the pose of the track at any distance along it.
// Distances are along the rails, the unit the level file places everything in. Heights are those of
// the rail tops; the ground lies kRailTop below the route's lowest point.
#include <vector>

#include "platform/physics/RailCurve.h"
#include "platform/physics/RailSegment.h"
#include "scenes/LevelFile.h"

namespace rx {

class LevelRoute {
 public:
  // Height of the rail tops above the ground where the track runs at ground level.
  static constexpr float kRailTop = 0.6f;

  explicit LevelRoute(const RouteDef& def);

  float length() const { return length_; }
  size_t pieceCount() const { return curves_.size(); }
  const RailCurve& curve(size_t i) const { return curves_[i]; }
  float pieceStart(size_t i) const { return starts_[i]; }

  // The track at `distance` (clamped to the route): the rail-top centre line, its direction forwards,
  // right and up (world up made square to the track).
  RailPose PoseAt(float distance) const;
  // A point beside the track: `lateral` to the right (negative: left), `height` above the rail tops.
  Vec3 PointAt(float distance, float lateral, float height = 0.0f) const;
  // The rotation of the track at `distance` without its climb (for things that stand upright).
  Quat UprightAt(float distance) const;

  float groundY() const { return groundY_; }

 private:
  std::vector<RailCurve> curves_;
  std::vector<float> starts_;
  float length_ = 0.0f;
  float groundY_ = 0.0f;
};

}  // namespace rx
