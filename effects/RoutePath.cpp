#include "effects/RoutePath.h"

#include <algorithm>
#include <limits>

namespace rx {
namespace {

// How many pieces behind and ahead of the last answer are looked at first. A piece is a few units
// long; a train covers far fewer than this many in a frame.
constexpr size_t kBehind = 4;
constexpr size_t kAhead = 48;
// Off the line by more than this (units) near the last answer, the whole line is searched again.
constexpr float kLostOff = 30.0f;

Vec2 Flat(const Vec3& v) { return Vec2(v.x, v.z); }

}  // namespace

RoutePath::RoutePath(const std::vector<Vec3>& points) {
  for (const Vec3& p : points) {
    if (!points_.empty() && glm::length(Flat(p) - Flat(points_.back())) < 1e-4f) continue;
    const float step = points_.empty() ? 0.0f : glm::length(Flat(p) - Flat(points_.back()));
    arc_.push_back(arc_.empty() ? 0.0f : arc_.back() + step);
    points_.push_back(p);
  }
}

void RoutePath::OnPiece(size_t i, const Vec3& p, float& along, float& offSquared) const {
  const Vec2 a = Flat(points_[i]);
  const Vec2 b = Flat(points_[i + 1]);
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(Flat(p) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vec2 q = a + ab * t;
  const Vec2 off = Flat(p) - q;
  offSquared = glm::dot(off, off);
  along = arc_[i] + (arc_[i + 1] - arc_[i]) * t;
}

float RoutePath::DistanceAlong(const Vec3& p, size_t& hint) const {
  if (empty()) return 0.0f;
  const size_t pieces = points_.size() - 1;
  auto search = [&](size_t from, size_t to, float& bestAlong, float& bestOff, size_t& bestPiece) {
    for (size_t i = from; i < to; ++i) {
      float along = 0.0f;
      float off = 0.0f;
      OnPiece(i, p, along, off);
      if (off < bestOff) {
        bestOff = off;
        bestAlong = along;
        bestPiece = i;
      }
    }
  };
  float along = 0.0f;
  float off = std::numeric_limits<float>::max();
  size_t piece = 0;
  if (hint < pieces) {
    search(hint > kBehind ? hint - kBehind : 0, std::min(pieces, hint + kAhead), along, off, piece);
  }
  if (off > kLostOff * kLostOff) {
    off = std::numeric_limits<float>::max();
    search(0, pieces, along, off, piece);
  }
  hint = piece;
  return along;
}

}  // namespace rx
