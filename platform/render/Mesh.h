#pragma once
// Triangle meshes on the CPU. The drawing backend uploads a mesh on first use and again whenever
// `version` changes; headless runs never upload.
//
// Winding: seen from the side a face's normal points to, its corners run clockwise on screen (world is
// left-handed), which is the same as cross(b - a, c - a) pointing out of the surface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace rx {

struct Vertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0, 0};
  Vec4 color{1, 1, 1, 1};  // multiplies the material colour
};

// An axis-aligned box given by its centre and half sizes.
struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  // The box of this one moved by `m` (the box around the eight moved corners).
  Bounds Transformed(const Mat4& m) const;
  bool Contains(const Vec3& p) const;
  // How far `p` is from the nearest point of the box (0 inside it).
  float DistanceTo(const Vec3& p) const;
};

// A run of a mesh's triangles that belong together (one tree of a merged wood, say): from `firstIndex`
// to the next group's, placed at `anchor`. Splitting a mesh by place keeps a group whole, by its anchor.
struct MeshGroup {
  std::uint32_t firstIndex = 0;
  Vec3 anchor{0, 0, 0};
};

class Mesh {
 public:
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
  std::vector<MeshGroup> groups;       // optional, by firstIndex; triangles before the first belong to none
  int version = 0;                     // bump after changing vertices or indices

  size_t triangleCount() const { return indices.size() / 3; }
  const Bounds& bounds() const { return bounds_; }
  // Recomputes bounds() from the vertices; call after editing them (the helpers below do).
  void RecalculateBounds();
  // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
  void RecalculateNormals();
  // Sets every vertex colour.
  void SetColor(const Vec4& color);
  // Appends `other` moved by `m` (normals turned with it), keeping its vertex colours; for building one
  // mesh out of many parts, which then draws in one call.
  void Append(const Mesh& other, const Mat4& m = Mat4(1.0f));
  // Same, with every appended vertex given `color`.
  void Append(const Mesh& other, const Mat4& m, const Vec4& color);
  // Enclosed volume (signed, positive for a closed outward-facing surface), in cubic world units.
  float Volume() const;

 private:
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace rx
