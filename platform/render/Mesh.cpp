/*
 * Measures, recolours and merges CPU meshes. Bounds are stored and not derived on demand, so
 * Append recomputes them after adding vertices, while the normal and colour helpers leave
 * positions alone and only bump the version. Loops over triangles read the indices in threes and
 * ignore an incomplete triple at the end. Indices must lie below the vertex count, as they are
 * used without a check.
 */
#include "platform/render/Mesh.h"

#include <limits>

namespace rx {

Bounds Bounds::Transformed(const Mat4& m) const {
  Vec3 lo(std::numeric_limits<float>::max());
  Vec3 hi(-std::numeric_limits<float>::max());
  // Each bit of i picks the sign on one axis: i = 5 (binary 101) is the corner at +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = center + Vec3(i & 1 ? extents.x : -extents.x, i & 2 ? extents.y : -extents.y,
                                i & 4 ? extents.z : -extents.z);
    // The w component is dropped without a division, so `m` has to be affine.
    Vec3 p = Vec3(m * Vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return FromMinMax(lo, hi);
}

bool Bounds::Contains(const Vec3& p) const {
  Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

float Bounds::DistanceTo(const Vec3& p) const {
  // Per axis, how far the point lies beyond the face, or 0 within it. With extents of 1, a point
  // (4, 5, 0) from the centre gives (3, 4, 0), a distance of 5.
  const Vec3 outside = glm::max(glm::abs(p - center) - extents, Vec3(0.0f));
  return glm::length(outside);
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    // An empty mesh gets a zero box at the origin, and vertices[0] below is not read.
    bounds_ = Bounds{};
    return;
  }
  Vec3 lo = vertices[0].position;
  Vec3 hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> sum(vertices.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Unnormalised: its length is twice the triangle's area, which weights the average.
    Vec3 n = glm::cross(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
    sum[a] += n;
    sum[b] += n;
    sum[c] += n;
  }
  for (size_t i = 0; i < vertices.size(); ++i) {
    float len = glm::length(sum[i]);
    if (len > 1e-12f) vertices[i].normal = sum[i] / len;  // a vertex no triangle uses keeps its normal
  }
  ++version;
}

void Mesh::SetColor(const Vec4& color) {
  for (Vertex& v : vertices) v.color = color;
  ++version;
}

void Mesh::Append(const Mesh& other, const Mat4& m) {
  // Taken before anything is added: with 24 vertices present, index 0 of `other` becomes 24.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling: a
  // scale of (2, 1, 1) turns (1, 1, 0) into (0.5, 1, 0), which is then normalised.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  // A mirroring matrix turns the winding inside out; swap two corners to keep faces outward.
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
  vertices.reserve(vertices.size() + other.vertices.size());
  for (const Vertex& v : other.vertices) {
    Vertex out = v;
    out.position = Vec3(m * Vec4(v.position, 1.0f));
    Vec3 n = normalMatrix * v.normal;
    float len = glm::length(n);
    out.normal = len > 1e-12f ? n / len : v.normal;
    vertices.push_back(out);
  }
  indices.reserve(indices.size() + other.indices.size());
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
    indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
  }
  RecalculateBounds();
  ++version;
}

void Mesh::Append(const Mesh& other, const Mat4& m, const Vec4& color) {
  const size_t first = vertices.size();
  Append(other, m);
  for (size_t i = first; i < vertices.size(); ++i) vertices[i].color = color;
}

// Adds up signed tetrahedra from the origin to each triangle; the triple product is six times such
// a volume. On a closed surface the parts outside it cancel, wherever the origin lies. The sum is
// a double because large terms may nearly cancel.
float Mesh::Volume() const {
  double sum = 0.0;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3& a = vertices[indices[i]].position;
    const Vec3& b = vertices[indices[i + 1]].position;
    const Vec3& c = vertices[indices[i + 2]].position;
    sum += glm::dot(a, glm::cross(b, c));
  }
  return static_cast<float>(sum / 6.0);
}

}  // namespace rx
