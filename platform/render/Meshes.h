#pragma once
// Procedural meshes: the shapes scenes are built from. Every mesh is centred on the origin, has unit
// normals pointing out of it, texture coordinates 0 … 1 over each face or around the shape, and every
// vertex coloured `color` (multiplied by the material colour when drawn). Round shapes run along +Y.
#include <span>

#include "platform/render/Mesh.h"

namespace rx {

class Meshes {
 public:
  static constexpr Vec4 kWhite{1, 1, 1, 1};

  // A box of `size` (x, y, z) with flat faces.
  static MeshPtr Box(const Vec3& size = Vec3(1.0f), const Vec4& color = kWhite);
  // A flat rectangle in the XZ plane facing +Y, `size` (x, z), split into `subdivisions`² quads.
  static MeshPtr Plane(const Vec2& size = Vec2(10.0f), int subdivisions = 1, const Vec4& color = kWhite);
  // A rectangle in the XY plane facing -Z (towards a camera looking along +Z), `size` (x, y).
  static MeshPtr Quad(const Vec2& size = Vec2(1.0f), const Vec4& color = kWhite);
  // A cylinder of `height` along Y with flat caps; smooth sides from `segments` facets.
  static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24, const Vec4& color = kWhite);
  // A cone standing on its base (y = -height / 2) with its tip at y = +height / 2.
  static MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 24, const Vec4& color = kWhite);
  // A UV sphere with `segments` around and `rings` from pole to pole.
  static MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16, const Vec4& color = kWhite);
  // A capsule whose total `height` along Y includes the two half-sphere ends (at least 2 × radius).
  static MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8,
                         const Vec4& color = kWhite);
  // A prism from a simple polygon `outline` in the XY plane (either winding; concave allowed),
  // extruded `depth` along Z from -depth / 2 to +depth / 2, with flat sides and capped ends.
  static MeshPtr Extrude(std::span<const Vec2> outline, float depth, const Vec4& color = kWhite);

  // Triangulates a simple polygon (ear clipping). Returns index triples into `polygon`, each
  // counter-clockwise in the XY plane; empty when the polygon has no area.
  static std::vector<std::uint32_t> Triangulate(std::span<const Vec2> polygon);
};

}  // namespace rx
