/*
 * Computes the signed distances that icon drawings are made of. Arc narrows a Ring, Star hands a
 * list of corners to Polygon, and Union and Cut are a plain minimum and maximum over finished
 * distances. Nothing here keeps state, so pixels can be sampled in any order.
 */
#include "platform/render/IconShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Math.h"

namespace rx::icon {

float Dot(IconPoint a, IconPoint b) { return a.x * b.x + a.y * b.y; }
float Len(IconPoint a) { return std::sqrt(Dot(a, a)); }

float Circle(IconPoint p, IconPoint centre, float radius) { return Len(p - centre) - radius; }

float Box(IconPoint p, IconPoint centre, float hx, float hy, float r) {
  // Measures against a box shrunk by r on each side, then takes r off the result, which rounds the
  // corners; r should not exceed hx or hy. With hx 10 and r 2, a point 12 to the right of the
  // centre gives d.x = 4 and a distance of 2.
  IconPoint d{std::fabs(p.x - centre.x) - hx + r, std::fabs(p.y - centre.y) - hy + r};
  IconPoint outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return Len(outside) + std::min(std::max(d.x, d.y), 0.0f) - r;
}

float Segment(IconPoint p, IconPoint a, IconPoint b, float width) {
  IconPoint pa = p - a, ba = b - a;
  // The clamp keeps the nearest point between the ends, which makes them round. The ends must
  // differ, as their squared distance is the divisor.
  float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - width * 0.5f;
}

// Keeps the least squared distance to an edge and takes one root at the end. At least one point is
// needed, because v[0] is read first.
float Polygon(IconPoint p, std::span<const IconPoint> v) {
  float d = Dot(p - v[0], p - v[0]);
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    IconPoint e = v[j] - v[i], w = p - v[i];
    IconPoint b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    // Counts the edges crossed by a ray towards +x; an odd count means inside. The first test
    // passes only when the two heights differ, so the division never meets zero.
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      inside = !inside;
    }
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

float Polygon(IconPoint p, std::initializer_list<IconPoint> points) {
  return Polygon(p, std::span<const IconPoint>(points.begin(), points.size()));
}

float Ring(IconPoint p, IconPoint centre, float r, float w) { return std::fabs(Len(p - centre) - r) - w * 0.5f; }

float Arc(IconPoint p, IconPoint centre, float r, float w, float fromDeg, float toDeg) {
  float ring = Ring(p, centre, r, w);
  IconPoint d = p - centre;
  float a = std::atan2(d.y, d.x) * kRad2Deg;
  float mid = (fromDeg + toDeg) * 0.5f, half = (toDeg - fromDeg) * 0.5f;
  // For a range of 0 to 90, mid and half are 45; a point at 100 degrees is 10 outside, which 50
  // pixels from the centre makes about 8.7 pixels.
  float off = std::fabs(Mathf::DeltaAngle(mid, a)) - half;  // degrees outside the range
  float gap = off * kDeg2Rad * Len(d);                      // roughly pixels along the ring
  return std::max(ring, gap);
}

float Star(IconPoint p, IconPoint centre, float outer, float inner, int points) {
  std::vector<IconPoint> corners;
  const float step = 180.0f / static_cast<float>(points);
  // Corners alternate between the radii: five points give steps of 36 degrees, with outer corners
  // at 90, 162 and so on.
  for (int i = 0; i < 2 * points; ++i) {
    float a = (90.0f + step * static_cast<float>(i)) * kDeg2Rad;
    float r = i % 2 == 0 ? outer : inner;
    corners.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return Polygon(p, corners);
}

// The list must not be empty, since the smallest element is dereferenced.
float Union(std::initializer_list<float> distances) { return *std::min_element(distances.begin(), distances.end()); }

// Negating the hole's distance swaps its inside and outside; the maximum keeps what lies in both.
float Cut(float shape, float hole) { return std::max(shape, -hole); }

IconPoint Rotate(IconPoint p, float deg) {
  float r = deg * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  const IconPoint middle{kIconCellSize * 0.5f, kIconCellSize * 0.5f};
  IconPoint d = p - middle;
  return IconPoint{d.x * c - d.y * s, d.x * s + d.y * c} + middle;
}

}  // namespace rx::icon
