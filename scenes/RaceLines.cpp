/*
 * Derives the second line of a race track from the first, with its junction branches, and measures
 * the gap between lines. OpponentRoute and OpponentBranch work on piece definitions, while
 * AcrossOnOpponent, BranchLine and Clearance work on built LevelRoute objects. The pieces of both
 * lines must stay in the same order and number, because AcrossOnOpponent pairs them by index.
 */
#include "scenes/RaceLines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace rx {
namespace {

constexpr float kSampleStep = 2.0f;

std::vector<Vec2> Samples(const LevelRoute& line, float from) {
  std::vector<Vec2> out;
  for (float d = std::max(0.0f, from); d < line.length(); d += kSampleStep) {
    const Vec3 p = line.PoseAt(d).position;
    out.emplace_back(p.x, p.z);
  }
  const Vec3 end = line.PoseAt(line.length()).position;
  out.emplace_back(end.x, end.z);
  return out;
}

// Measures to the segments, not just their end points, by clamping the projection to each one.
// Fewer than two points leave the largest float.
float DistanceToPolyline(const Vec2& p, const std::vector<Vec2>& line) {
  float least = std::numeric_limits<float>::max();
  for (size_t k = 0; k + 1 < line.size(); ++k) {
    const Vec2 ab = line[k + 1] - line[k];
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - line[k], ab) / len2, 0.0f, 1.0f) : 0.0f;
    least = std::min(least, glm::length(p - (line[k] + ab * t)));
  }
  return least;
}

}  // namespace

RouteDef OpponentRoute(const RouteDef& route, float spacing) {
  RouteDef out = route;
  const float h = route.heading * kDeg2Rad;
  // Heading 0 faces +Z, so right is +X there; at 90 degrees it is -Z.
  const Vec3 right(std::cos(h), 0.0f, -std::sin(h));
  out.start = route.start + right * spacing;
  for (TrackPieceDef& piece : out.pieces) {
    if (piece.kind != TrackPieceKind::Curve) continue;
    // A right turn (positive angle) has the right-hand line on its inside.
    const float radius = piece.radius - spacing * (piece.angle > 0.0f ? 1.0f : -1.0f);
    // The same rise over a shorter or longer run.
    piece.grade = radius > 0.0f ? piece.grade * piece.radius / radius : piece.grade;
    // Set after the grade, which needs the old radius. With a spacing of 10, a right turn of
    // radius 100 becomes 90, and a grade of 0.045 becomes 0.05.
    piece.radius = radius;
  }
  return out;
}

float AcrossOnOpponent(const LevelRoute& player, const LevelRoute& opponent, float d) {
  // Lines that cannot be paired piece by piece give back the distance unchanged.
  if (player.pieceCount() == 0 || player.pieceCount() != opponent.pieceCount()) return d;
  d = std::clamp(d, 0.0f, player.length());
  size_t i = 0;
  while (i + 1 < player.pieceCount() && player.pieceStart(i + 1) <= d) ++i;
  const float length = static_cast<float>(player.curve(i).length());
  // For a piece of 100 units starting at 50, distance 75 is a share of 0.25; if the opponent's
  // piece also starts at 50 but is 90 long, the answer is 72.5.
  const float share = length > 0.0f ? (d - player.pieceStart(i)) / length : 0.0f;
  return opponent.pieceStart(i) + share * static_cast<float>(opponent.curve(i).length());
}

std::vector<TrackPieceDef> OpponentBranch(const RouteDef& opponent, size_t piece, const std::vector<TrackPieceDef>& branch) {
  // Curvature, right positive (1 / units).
  auto curvature = [](const TrackPieceDef& p) {
    return p.kind == TrackPieceKind::Curve && p.radius > 0.0f ? (p.angle > 0.0f ? 1.0f : -1.0f) / p.radius : 0.0f;
  };
  // An index past the last piece counts as straight track, where mirroring just swaps left and
  // right.
  const float line = piece < opponent.pieces.size() ? curvature(opponent.pieces[piece]) : 0.0f;
  std::vector<TrackPieceDef> out;
  for (const TrackPieceDef& p : branch) {
    const float k = 2.0f * line - curvature(p);
    const float length = p.HorizontalLength();
    TrackPieceDef mirrored;
    mirrored.grade = p.grade;
    // Curvatures that cancel would need an endless radius, so the piece becomes straight. This
    // happens to a right branch of radius 50 off a right turn of radius 100.
    if (std::fabs(k) < 1e-6f) {
      mirrored.kind = TrackPieceKind::Straight;
      mirrored.length = length;
    } else {
      mirrored.kind = TrackPieceKind::Curve;
      mirrored.radius = 1.0f / std::fabs(k);
      mirrored.angle = (k > 0.0f ? 1.0f : -1.0f) * length * std::fabs(k) * kRad2Deg;
    }
    out.push_back(mirrored);
  }
  return out;
}

RouteDef BranchLine(const LevelRoute& line, float at, const std::vector<TrackPieceDef>& pieces) {
  const RailPose pose = line.PoseAt(at);
  RouteDef def;
  // Takes off the rail-top height contained in the pose, as a route's start lies below it.
  def.start = pose.position - Vec3(0.0f, LevelRoute::kRailTop, 0.0f);
  def.heading = std::atan2(pose.forward.x, pose.forward.z) * kRad2Deg;
  def.pieces = pieces;
  return def;
}

// `from` trims only the first line; the second is measured over its whole length.
float Clearance(const LevelRoute& line, const LevelRoute& other, float from) {
  const std::vector<Vec2> a = Samples(line, from);
  const std::vector<Vec2> b = Samples(other, 0.0f);
  float least = std::numeric_limits<float>::max();
  for (const Vec2& p : a) least = std::min(least, DistanceToPolyline(p, b));
  return least;
}

float Clearance(const Vec3& p, const LevelRoute& line) { return DistanceToPolyline(Vec2(p.x, p.z), Samples(line, 0.0f)); }

}  // namespace rx
