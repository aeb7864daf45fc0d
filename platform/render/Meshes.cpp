/*
 * Builds simple solids and extruded outlines as triangle meshes. Each builder fills a fresh mesh
 * through the helpers in the unnamed namespace and ends in Finish; Triangulate alone returns bare
 * indices, which Extrude uses for its caps. The helpers append, taking the current vertex count as
 * their base, so one mesh can be put together from several calls. Faces that meet at a hard edge
 * have separate vertices there, because a vertex holds just one normal. The order of a triangle's
 * corners decides which way it faces and must agree with the normals given.
 */
#include "platform/render/Meshes.h"

#include <algorithm>
#include <cmath>

namespace rx {
namespace {

// One ring of a surface of revolution: its distance from the Y axis, its height, and its normal
// before being turned about the axis.
struct ProfilePoint {
  float radius;
  float y;
  Vec2 normal;  // (radial, up), unit length
};

void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}

// A surface of revolution about Y from a profile running from bottom to top. Rings where the radius
// is zero (poles, a cone's tip) get no zero-area triangles.
void AddLathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments, const Vec4& color) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  const int rows = static_cast<int>(profile.size());
  for (int i = 0; i < rows; ++i) {
    const ProfilePoint& p = profile[i];
    // The last column repeats the position of the first, so that u can end at 1 where it began at
    // 0: 8 segments make 9 vertices a row.
    for (int k = 0; k <= segments; ++k) {
      float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
      float c = std::cos(a), s = std::sin(a);
      Vertex v;
      v.position = Vec3(p.radius * c, p.y, p.radius * s);
      v.normal = glm::normalize(Vec3(p.normal.x * c, p.normal.y, p.normal.x * s));
      // v goes by row number and not by height. The profile needs at least two points, as rows - 1
      // is the divisor.
      v.uv = Vec2(static_cast<float>(k) / static_cast<float>(segments),
                  static_cast<float>(i) / static_cast<float>(rows - 1));
      v.color = color;
      m.vertices.push_back(v);
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int i = 0; i + 1 < rows; ++i) {
    for (int k = 0; k < segments; ++k) {
      // With 8 segments the stride is 9, so row 1, column 2 has b0 = base + 11 and t0 = base + 20
      // right above it.
      std::uint32_t b0 = base + static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(k);
      std::uint32_t b1 = b0 + 1;
      std::uint32_t t0 = b0 + stride;
      std::uint32_t t1 = t0 + 1;
      // Of the two triangles in a cell, the first has its edge on the lower ring and the second on
      // the upper one, so a ring of radius zero collapses just one of them. Up crossed with the
      // direction around the axis points outward.
      if (profile[i].radius > 1e-6f) AddTriangle(m, b0, t0, b1);
      if (profile[i + 1].radius > 1e-6f) AddTriangle(m, b1, t0, t1);
    }
  }
}

// A flat disc at height y facing up (+Y) or down.
void AddDisc(Mesh& m, float y, float radius, bool up, int segments, const Vec4& color) {
  // The index the middle vertex is about to get; rim vertex k then follows at center + 1 + k.
  const auto center = static_cast<std::uint32_t>(m.vertices.size());
  const Vec3 n = up ? Vec3(0, 1, 0) : Vec3(0, -1, 0);
  m.vertices.push_back(Vertex{Vec3(0, y, 0), n, Vec2(0.5f, 0.5f), color});
  for (int k = 0; k <= segments; ++k) {
    float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
    float c = std::cos(a), s = std::sin(a);
    m.vertices.push_back(Vertex{Vec3(radius * c, y, radius * s), n, Vec2(0.5f + 0.5f * c, 0.5f + 0.5f * s), color});
  }
  for (int k = 0; k < segments; ++k) {
    std::uint32_t p0 = center + 1 + static_cast<std::uint32_t>(k);
    // Angles grow from +X towards +Z, and cross(Z, X) is +Y, so a disc facing up takes its rim
    // points in falling order and one facing down in rising order.
    if (up) {
      AddTriangle(m, center, p0 + 1, p0);
    } else {
      AddTriangle(m, center, p0, p0 + 1);
    }
  }
}

// A quad centred at `c` facing `n`, spanning ±u and ±v with cross(u, v) along n.
void AddFace(Mesh& m, const Vec3& c, const Vec3& n, const Vec3& u, const Vec3& v, const Vec4& color) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back(Vertex{c - u - v, n, Vec2(0, 0), color});
  m.vertices.push_back(Vertex{c + u - v, n, Vec2(1, 0), color});
  m.vertices.push_back(Vertex{c + u + v, n, Vec2(1, 1), color});
  m.vertices.push_back(Vertex{c - u + v, n, Vec2(0, 1), color});
  // Both triangles share the diagonal from -u-v to +u+v and turn from u towards v. Passing u and v
  // swapped therefore turns the face round, which Quad uses.
  AddTriangle(m, base, base + 1, base + 2);
  AddTriangle(m, base, base + 2, base + 3);
}

// The bounds are worked out here, so this has to come after the last vertex is added.
MeshPtr Finish(std::shared_ptr<Mesh> m, const char* name) {
  m->name = name;
  m->RecalculateBounds();
  m->version = 1;
  return m;
}

// Positive when b points to the left of a (counter-clockwise), negative to the right, zero when
// they are parallel.
float Cross2(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// The shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The
// unit square from (0, 0) by way of (1, 0) sums to 2 and gives 1.
float SignedArea(std::span<const Vec2> poly) {
  float sum = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) sum += Cross2(poly[i], poly[(i + 1) % poly.size()]);
  return sum * 0.5f;
}

bool InTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  // Counter-clockwise triangle: inside or on an edge when on the left of (or on) every edge.
  return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f && Cross2(a - c, p - c) >= 0.0f;
}

}  // namespace

MeshPtr Meshes::Box(const Vec3& size, const Vec4& color) {
  auto m = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    for (float sign : {1.0f, -1.0f}) {
      Vec3 n = axes[a] * sign;
      Vec3 u = axes[(a + 1) % 3];
      // Deriving v from n makes cross(u, v) equal n for both signs: +X has u = +Y and v = +Z, -X
      // has the same u and v = -Z. Both faces of an axis so point outward.
      Vec3 v = glm::cross(n, u);
      AddFace(*m, n * h, n, u * h, v * h, color);
    }
  }
  return Finish(m, "Box");
}

MeshPtr Meshes::Plane(const Vec2& size, int subdivisions, const Vec4& color) {
  auto m = std::make_shared<Mesh>();
  // At least one cell each way, which also keeps the divisions below from meeting zero. With n = 2
  // there are 9 vertices and 8 triangles.
  const int n = std::max(1, subdivisions);
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      float fx = static_cast<float>(i) / static_cast<float>(n);
      float fz = static_cast<float>(j) / static_cast<float>(n);
      m->vertices.push_back(
          Vertex{Vec3((fx - 0.5f) * size.x, 0.0f, (fz - 0.5f) * size.y), Vec3(0, 1, 0), Vec2(fx, fz), color});
    }
  }
  const auto row = static_cast<std::uint32_t>(n + 1);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      std::uint32_t p00 = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
      std::uint32_t p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
      // Goes along +Z before +X, since cross(Z, X) is +Y; the other order would face the plane
      // down.
      AddTriangle(*m, p00, p01, p11);
      AddTriangle(*m, p00, p11, p10);
    }
  }
  return Finish(m, "Plane");
}

MeshPtr Meshes::Quad(const Vec2& size, const Vec4& color) {
  auto m = std::make_shared<Mesh>();
  // u along +X and v along +Y give cross(u, v) = +Z, so the corners go the other way round to face -Z.
  AddFace(*m, Vec3(0.0f), Vec3(0, 0, -1), Vec3(0, size.y * 0.5f, 0), Vec3(size.x * 0.5f, 0, 0), color);
  // Texture coordinates as seen from the front: u to the right (+X), v up (+Y).
  for (Vertex& v : m->vertices) v.uv = Vec2(v.position.x / size.x + 0.5f, v.position.y / size.y + 0.5f);
  return Finish(m, "Quad");
}

MeshPtr Meshes::Cylinder(float radius, float height, int segments, const Vec4& color) {
  auto m = std::make_shared<Mesh>();
  // Fewer than three segments would enclose no space.
  segments = std::max(3, segments);
  const float h = height * 0.5f;
  // The wall and the discs each have their own rim vertices, so the shading breaks sharply at the
  // edge.
  AddLathe(*m, {{radius, -h, {1, 0}}, {radius, h, {1, 0}}}, segments, color);
  AddDisc(*m, h, radius, true, segments, color);
  AddDisc(*m, -h, radius, false, segments, color);
  return Finish(m, "Cylinder");
}

MeshPtr Meshes::Cone(float radius, float height, int segments, const Vec4& color) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  const float h = height * 0.5f;
  // The side's normal is perpendicular to the slant (-radius, height).
  Vec2 n = glm::normalize(Vec2(height, radius));
  // The tip is a whole ring of vertices at one point, each with the normal of its own direction. A
  // radius of 3 and a height of 4 give the normal (0.8, 0.6).
  AddLathe(*m, {{radius, -h, n}, {0.0f, h, n}}, segments, color);
  AddDisc(*m, -h, radius, false, segments, color);
  return Finish(m, "Cone");
}

MeshPtr Meshes::Sphere(float radius, int segments, int rings, const Vec4& color) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    // The latitude from pole to pole: 4 rings give -90, -45, 0, 45 and 90 degrees.
    float phi = -0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(rings);
    // The cosine of a rounded right angle is not exactly zero. Setting it puts the poles on the
    // axis, so AddLathe leaves out their collapsed triangles at any radius.
    float c = i == 0 || i == rings ? 0.0f : std::cos(phi);
    float s = std::sin(phi);
    profile.push_back({radius * c, radius * s, {c, s}});
  }
  AddLathe(*m, profile, segments, color);
  return Finish(m, "Sphere");
}

MeshPtr Meshes::Capsule(float radius, float height, int segments, int rings, const Vec4& color) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(3, segments);
  rings = std::max(1, rings);  // per half sphere
  // Half the straight part, as the height counts from end to end: radius 0.5 and height 2 give
  // 0.5. A height below twice the radius gives 0 and so a sphere of the full radius.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    float phi = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
    float c = i == 0 ? 0.0f : std::cos(phi);
    profile.push_back({radius * c, -half + radius * std::sin(phi), {c, std::sin(phi)}});
  }
  // The upper half starts with an equator ring of its own; the strip between it and the lower
  // half's last ring is the straight wall.
  for (int i = 0; i <= rings; ++i) {
    float phi = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
    float c = i == rings ? 0.0f : std::cos(phi);
    profile.push_back({radius * c, half + radius * std::sin(phi), {c, std::sin(phi)}});
  }
  AddLathe(*m, profile, segments, color);
  return Finish(m, "Capsule");
}

// Ear clipping: cuts off a convex corner whose triangle holds no other corner, again and again
// until three are left. An outline of n corners that does not cross itself gives n - 2 triangles,
// less one for each point dropped as straight. Triangles come out counter-clockwise.
std::vector<std::uint32_t> Meshes::Triangulate(std::span<const Vec2> polygon) {
  std::vector<std::uint32_t> out;
  if (polygon.size() < 3) return out;
  std::vector<std::uint32_t> ring(polygon.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<std::uint32_t>(i);
  // Only the list of indices is reversed, so results still refer to the caller's points while the
  // tests below can count on counter-clockwise order.
  if (SignedArea(polygon) < 0.0f) std::reverse(ring.begin(), ring.end());
  if (std::fabs(SignedArea(polygon)) < 1e-12f) return out;

  while (ring.size() > 3) {
    const size_t n = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      std::uint32_t ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
      const Vec2 &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
      // Positive for a left turn, which in counter-clockwise order is a convex corner.
      float turn = Cross2(b - a, c - b);
      if (std::fabs(turn) <= 1e-9f) {
        // A straight-through (or doubled) point adds no area: drop it.
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        clipped = true;
        break;
      }
      if (turn < 0.0f) continue;  // reflex corner
      bool empty = true;
      for (std::uint32_t j : ring) {
        if (j == ia || j == ib || j == ic) continue;
        // Another index at the same place as a corner, as where an outline passes through a point
        // twice, must not block the ear; InTriangle counts the border as inside.
        if (polygon[j] == a || polygon[j] == b || polygon[j] == c) continue;
        if (InTriangle(polygon[j], a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      out.insert(out.end(), {ia, ib, ic});
      // The scan starts over after a cut, because n and the neighbours of the corners have
      // changed.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting outline: keep what was found
  }
  // The last three corners are added only if they form a counter-clockwise triangle that is not
  // flat; after an early break more than three remain and nothing is added.
  if (ring.size() == 3 && Cross2(polygon[ring[1]] - polygon[ring[0]], polygon[ring[2]] - polygon[ring[0]]) > 1e-9f) {
    out.insert(out.end(), {ring[0], ring[1], ring[2]});
  }
  return out;
}

MeshPtr Meshes::Extrude(std::span<const Vec2> outline, float depth, const Vec4& color) {
  auto m = std::make_shared<Mesh>();
  // Too short an outline yields an empty mesh, not null.
  if (outline.size() < 3) return Finish(m, "Extrusion");
  std::vector<Vec2> poly(outline.begin(), outline.end());
  // Here the points themselves are reversed, because the side normals below need them
  // counter-clockwise. The cap indices refer to this copy and not to `outline`.
  if (SignedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
  const float z0 = -depth * 0.5f, z1 = depth * 0.5f;

  Vec2 lo = poly[0], hi = poly[0];
  for (const Vec2& p : poly) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The floor keeps the cap coordinates finite for an outline with no width or height.
  const Vec2 span = glm::max(hi - lo, Vec2(1e-6f));

  // Caps: counter-clockwise in XY faces +Z, so the front (-Z) cap takes each triangle reversed.
  std::vector<std::uint32_t> tris = Triangulate(poly);
  for (int side = 0; side < 2; ++side) {
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    const float z = side == 0 ? z0 : z1;
    const Vec3 n = side == 0 ? Vec3(0, 0, -1) : Vec3(0, 0, 1);
    for (const Vec2& p : poly) m->vertices.push_back(Vertex{Vec3(p, z), n, (p - lo) / span, color});
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      if (side == 0) {
        AddTriangle(*m, base + tris[t], base + tris[t + 2], base + tris[t + 1]);
      } else {
        AddTriangle(*m, base + tris[t], base + tris[t + 1], base + tris[t + 2]);
      }
    }
  }

  // Sides: one flat quad per edge, u running along the outline.
  float perimeter = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) perimeter += glm::length(poly[(i + 1) % poly.size()] - poly[i]);
  float along = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 p0 = poly[i], p1 = poly[(i + 1) % poly.size()];
    const Vec2 e = p1 - p0;
    const float len = glm::length(e);
    // A repeated point makes an edge without a direction, from which no normal could be worked
    // out.
    if (len < 1e-9f) continue;
    // The edge turned a quarter clockwise, which points out of a counter-clockwise outline: the
    // bottom edge (1, 0) gives (0, -1).
    const Vec3 n(e.y / len, -e.x / len, 0.0f);
    // On a unit square the second edge runs from u = 0.25 to 0.5.
    const float u0 = along / perimeter, u1 = (along + len) / perimeter;
    along += len;
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    m->vertices.push_back(Vertex{Vec3(p0, z0), n, Vec2(u0, 0), color});
    m->vertices.push_back(Vertex{Vec3(p1, z0), n, Vec2(u1, 0), color});
    m->vertices.push_back(Vertex{Vec3(p1, z1), n, Vec2(u1, 1), color});
    m->vertices.push_back(Vertex{Vec3(p0, z1), n, Vec2(u0, 1), color});
    // Along the edge first and then towards +Z: the cross product of the two is the normal above.
    AddTriangle(*m, base, base + 1, base + 3);
    AddTriangle(*m, base + 1, base + 2, base + 3);
  }
  return Finish(m, "Extrusion");
}

}  // namespace rx
