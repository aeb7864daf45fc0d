/*
 * Builds world-space boxes and spheres from a matrix and answers overlap, closest-point, contact
 * and ray queries on them. MakeBox and MakeSphere take the scale out of the matrix, so the tests
 * can rely on unit axes and scaled sizes. Overlap picks a test by the pair of kinds, while
 * ContactBetween is built on ClosestPoint and assumes the shapes already touch.
 */
#include "platform/physics/Shapes.h"

#include <limits>

namespace rx::detail {
namespace {

void FinishBoxAabb(Shape& s) {
  Vec3 ext(0.0f);
  // Each axis adds its reach along the world axes: half extents of 1 turned 45° about Y reach
  // about 1.414 along X and Z.
  for (int i = 0; i < 3; ++i) ext += glm::abs(s.axis[i]) * s.half[i];
  s.aabb = {s.center - ext, s.center + ext};
}

Vec3 ClosestOnBox(const Shape& b, const Vec3& p) {
  Vec3 d = p - b.center;
  Vec3 q = b.center;
  for (int i = 0; i < 3; ++i) {
    // Clamping in the box's own axes leaves an inside point where it is, apart from rounding.
    float dist = Mathf::Clamp(glm::dot(d, b.axis[i]), -b.half[i], b.half[i]);
    q += b.axis[i] * dist;
  }
  return q;
}

// Separating-axis test of two oriented boxes; a's half extents are grown by `margin`.
bool BoxBox(const Shape& a, const Shape& b, float margin) {
  // Small bias on the rotation terms so that near-parallel edges do not give false separations.
  constexpr float kEps = 1e-6f;
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + kEps;
    }
  }
  Vec3 tw = b.center - a.center;
  float t[3] = {glm::dot(tw, a.axis[0]), glm::dot(tw, a.axis[1]), glm::dot(tw, a.axis[2])};
  Vec3 ae = a.half + Vec3(margin);
  const Vec3& be = b.half;

  // The boxes are apart if their centres' distance along some axis exceeds the sum of both
  // reaches. First come a's face axes, then b's, with everything expressed in a's frame.
  for (int i = 0; i < 3; ++i) {
    float ra = ae[i];
    float rb = be[0] * absR[i][0] + be[1] * absR[i][1] + be[2] * absR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ae[0] * absR[0][j] + ae[1] * absR[1][j] + ae[2] * absR[2][j];
    float rb = be[j];
    if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
  }
  // The nine edge-edge axes a_i × b_j.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3;
    int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3;
      int j2 = (j + 2) % 3;
      // The cross product axes are not normalised; reaches and distance carry the same length
      // factor, so the comparison still holds. An edge along the axis adds no reach, so only the
      // other two of each box count.
      float ra = ae[i1] * absR[i2][j] + ae[i2] * absR[i1][j];
      float rb = be[j1] * absR[i][j2] + be[j2] * absR[i][j1];
      float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (dist > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

Shape MakeBox(const Mat4& m, const Vec3& center, const Vec3& size) {
  Shape s;
  s.sphere = false;
  s.center = Vec3(m * Vec4(center, 1.0f));
  for (int i = 0; i < 3; ++i) {
    Vec3 col(m[i]);
    float len = glm::length(col);
    // A column's length is the scale on that axis: size 2 at scale 3 gives a half extent of 3. A
    // column scaled to nothing has no direction, so a unit axis stands in and the box is flat
    // there.
    s.axis[i] = len > 1e-12f ? col / len : Vec3(i == 0, i == 1, i == 2);
    s.half[i] = std::fabs(size[i]) * 0.5f * len;
  }
  FinishBoxAabb(s);
  return s;
}

Shape MakeSphere(const Mat4& m, const Vec3& center, float radius) {
  Shape s;
  s.sphere = true;
  s.center = Vec3(m * Vec4(center, 1.0f));
  float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
  s.radius = std::fabs(radius) * scale;
  s.aabb = {s.center - Vec3(s.radius), s.center + Vec3(s.radius)};
  return s;
}

bool Overlap(const Shape& a, const Shape& b, float margin) {
  if (a.sphere && b.sphere) {
    float r = a.radius + b.radius + margin;
    Vec3 d = a.center - b.center;
    return glm::dot(d, d) <= r * r;
  }
  if (a.sphere || b.sphere) {
    const Shape& s = a.sphere ? a : b;
    const Shape& box = a.sphere ? b : a;
    // A sphere centre inside the box gives a zero distance, which counts as overlap.
    Vec3 d = ClosestOnBox(box, s.center) - s.center;
    float r = s.radius + margin;
    return glm::dot(d, d) <= r * r;
  }
  return BoxBox(a, b, margin);
}

Vec3 ClosestPoint(const Shape& s, const Vec3& p) {
  if (!s.sphere) return ClosestOnBox(s, p);
  Vec3 d = p - s.center;
  float len = glm::length(d);
  // Returning here also keeps a zero length out of the division below.
  if (len <= s.radius) return p;
  return s.center + d * (s.radius / len);
}

void ContactBetween(const Shape& a, const Shape& b, Vec3& point, Vec3& normal) {
  // Projects a's centre onto b, then that point back onto a. Unit spheres with a at x = 0 and b at
  // x = 3 give onB 2, onA 1, a contact at 1.5 and the normal (-1, 0, 0).
  Vec3 onB = ClosestPoint(b, a.center);
  Vec3 onA = ClosestPoint(a, onB);
  point = (onA + onB) * 0.5f;
  Vec3 n = onA - onB;
  float len = glm::length(n);
  if (len < 1e-5f) {
    // Surfaces meet (or cross): fall back on the line between the centres.
    n = a.center - b.center;
    len = glm::length(n);
  }
  normal = len > 1e-9f ? n / len : Vec3(0, 1, 0);
}

bool RayHit(const Shape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& tOut, Vec3& normal) {
  if (s.sphere) {
    // Solves t² + 2bt + c = 0 for the nearer root, which needs a unit dir. From x = -5 along +X at
    // a unit sphere on the origin: b = -5, c = 24, disc = 1, so t = 4.
    Vec3 m = origin - s.center;
    float c = glm::dot(m, m) - s.radius * s.radius;
    if (c <= 0.0f) return false;  // starts inside
    float b = glm::dot(m, dir);
    if (b > 0.0f) return false;  // outside and pointing away
    float disc = b * b - c;
    if (disc < 0.0f) return false;
    float t = -b - std::sqrt(disc);
    if (t > maxDistance) return false;
    tOut = std::max(t, 0.0f);
    normal = glm::normalize(origin + dir * tOut - s.center);
    return true;
  }
  Vec3 d = origin - s.center;
  // Cuts the ray to the stretch lying between both faces on each axis in turn; the box is missed
  // once that stretch is empty. The last axis to raise tMin is the face the ray enters through.
  float tMin = 0.0f;
  float tMax = maxDistance;
  int enterAxis = -1;
  float enterSign = 0.0f;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float o = glm::dot(d, s.axis[i]);
    float v = glm::dot(dir, s.axis[i]);
    if (std::fabs(o) > s.half[i]) inside = false;
    if (std::fabs(v) < 1e-12f) {
      if (std::fabs(o) > s.half[i]) return false;
      continue;
    }
    float t1 = (-s.half[i] - o) / v;
    float t2 = (s.half[i] - o) / v;
    // Moving along +axis the ray enters by the negative face, so the outward normal is -axis; a
    // swap means it travels the other way.
    float sign = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tMin) {
      tMin = t1;
      enterAxis = i;
      enterSign = sign;
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  if (inside || enterAxis < 0) return false;
  tOut = tMin;
  normal = s.axis[enterAxis] * enterSign;
  return true;
}

}  // namespace rx::detail
