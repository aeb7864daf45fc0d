#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Meshes.h"

namespace rx {
namespace {

// The L of a concave outline, 3 wide and 2 high with a 2 × 1 notch cut out: area 4.
const std::vector<Vec2> kLShape{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}};

// Every triangle must face the way its corners' normals point (a flipped winding shows up here), and
// the surface must be well formed.
void ExpectWellFormed(const Mesh& m, const std::string& name) {
  ASSERT_FALSE(m.indices.empty()) << name;
  ASSERT_EQ(m.indices.size() % 3, 0u) << name;
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
  for (const Vertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vertex& a = m.vertices[m.indices[t]];
    const Vertex& b = m.vertices[m.indices[t + 1]];
    const Vertex& c = m.vertices[m.indices[t + 2]];
    Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::length(face), 1e-9f) << name << ": zero-area triangle " << t / 3;
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << name << ": triangle " << t / 3 << " faces inwards";
  }
}

struct ShapeCase {
  const char* name;
  std::function<MeshPtr()> make;
  float volume;  // analytic; the faceted mesh is a little smaller
  float tolerance;
  Vec3 size;
};

TEST(MeshesTest, ShapesAreClosedOutwardFacingAndOfTheirSize) {
  const float pi = kPi;
  const std::vector<ShapeCase> cases = {
      {"box", [] { return Meshes::Box(Vec3(2, 3, 4)); }, 24.0f, 1e-4f, Vec3(2, 3, 4)},
      {"cylinder", [] { return Meshes::Cylinder(0.5f, 2.0f, 48); }, pi * 0.25f * 2.0f, 0.01f, Vec3(1, 2, 1)},
      {"cone", [] { return Meshes::Cone(1.0f, 3.0f, 48); }, pi * 3.0f / 3.0f, 0.01f, Vec3(2, 3, 2)},
      {"sphere", [] { return Meshes::Sphere(1.0f, 48, 32); }, 4.0f / 3.0f * pi, 0.02f, Vec3(2, 2, 2)},
      {"capsule", [] { return Meshes::Capsule(0.5f, 3.0f, 48, 16); },
       pi * 0.25f * 2.0f + 4.0f / 3.0f * pi * 0.125f, 0.02f, Vec3(1, 3, 1)},
      {"extruded L", [] { return Meshes::Extrude(kLShape, 0.5f); }, 4.0f * 0.5f, 1e-4f, Vec3(3, 2, 0.5f)},
  };
  for (const ShapeCase& c : cases) {
    MeshPtr m = c.make();
    ExpectWellFormed(*m, c.name);
    // The enclosed volume is only right when the surface is closed and every face points outwards.
    EXPECT_NEAR(m->Volume(), c.volume, c.volume * c.tolerance) << c.name;
    EXPECT_LE(m->Volume(), c.volume * (1.0f + 1e-4f)) << c.name;
    Vec3 size = m->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f) << c.name;
    EXPECT_NEAR(size.y, c.size.y, 1e-4f) << c.name;
    EXPECT_NEAR(size.z, c.size.z, 1e-4f) << c.name;
    EXPECT_GT(m->version, 0) << c.name;
  }
}

TEST(MeshesTest, FlatShapesFaceTheirSide) {
  MeshPtr plane = Meshes::Plane(Vec2(4, 6), 3);
  ExpectWellFormed(*plane, "plane");
  EXPECT_EQ(plane->triangleCount(), 18u);
  for (const Vertex& v : plane->vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  EXPECT_NEAR(plane->bounds().size().x, 4.0f, 1e-5f);
  EXPECT_NEAR(plane->bounds().size().z, 6.0f, 1e-5f);

  MeshPtr quad = Meshes::Quad(Vec2(2, 1));
  ExpectWellFormed(*quad, "quad");
  for (const Vertex& v : quad->vertices) {
    EXPECT_EQ(v.normal, Vec3(0, 0, -1));
    // Seen from the front, u grows to the right (+X) and v upwards.
    EXPECT_NEAR(v.uv.x, v.position.x / 2.0f + 0.5f, 1e-6f);
    EXPECT_NEAR(v.uv.y, v.position.y + 0.5f, 1e-6f);
  }
}

TEST(MeshesTest, ExtrusionAcceptsEitherWinding) {
  std::vector<Vec2> clockwise(kLShape.rbegin(), kLShape.rend());
  MeshPtr m = Meshes::Extrude(clockwise, 1.0f, Vec4(1, 0, 0, 1));
  ExpectWellFormed(*m, "clockwise L");
  EXPECT_NEAR(m->Volume(), 4.0f, 1e-4f);
  for (const Vertex& v : m->vertices) EXPECT_EQ(v.color, Vec4(1, 0, 0, 1));
}

TEST(MeshesTest, TriangulationCoversAConcaveOutlineExactly) {
  // A comb: three teeth, several reflex corners; the triangles must add up to the outline's area
  // (overlaps or gaps would not) and all run counter-clockwise.
  const std::vector<Vec2> comb{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  std::vector<std::uint32_t> tris = Meshes::Triangulate(comb);
  ASSERT_EQ(tris.size(), (comb.size() - 2) * 3);
  float area = 0.0f;
  for (size_t t = 0; t < tris.size(); t += 3) {
    Vec2 a = comb[tris[t]], b = comb[tris[t + 1]], c = comb[tris[t + 2]];
    float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_GT(twice, 0.0f);
    area += twice * 0.5f;
  }
  EXPECT_NEAR(area, 5.0f * 1.0f + 3.0f * 1.0f * 2.0f, 1e-4f);
  EXPECT_TRUE(Meshes::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}).empty());
}

TEST(MeshTest, AppendMovesPartsAndKeepsMirroredOnesOutward) {
  Mesh train;
  MeshPtr box = Meshes::Box();
  train.Append(*box, glm::translate(Mat4(1.0f), Vec3(0, 0, 5)));
  // A mirrored copy (negative X scale) would face inwards if its winding were not swapped.
  train.Append(*box, glm::scale(Mat4(1.0f), Vec3(-2, 1, 1)), Vec4(0, 0, 1, 1));
  ExpectWellFormed(train, "appended");
  EXPECT_NEAR(train.Volume(), 1.0f + 2.0f, 1e-4f);
  EXPECT_NEAR(train.bounds().min().z, -0.5f, 1e-5f);
  EXPECT_NEAR(train.bounds().max().z, 5.5f, 1e-5f);
  EXPECT_EQ(train.vertices.back().color, Vec4(0, 0, 1, 1));
  EXPECT_EQ(train.vertices.front().color, Vec4(1, 1, 1, 1));
}

TEST(MeshTest, RecalculatedNormalsOfASpherePointOutwards) {
  MeshPtr s = Meshes::Sphere(2.0f, 16, 12);
  s->RecalculateNormals();
  for (const Vertex& v : s->vertices) {
    EXPECT_GT(glm::dot(v.normal, glm::normalize(v.position)), 0.95f);
  }
}

TEST(BoundsTest, TransformedBoxEnclosesTheTurnedCorners) {
  Bounds b{Vec3(1, 0, 0), Vec3(1, 1, 1)};
  Bounds turned = b.Transformed(glm::rotate(Mat4(1.0f), 45.0f * kDeg2Rad, Vec3(0, 1, 0)));
  EXPECT_NEAR(turned.extents.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(turned.extents.y, 1.0f, 1e-5f);
  EXPECT_TRUE(turned.Contains(turned.center));
  EXPECT_FALSE(b.Contains(Vec3(2.5f, 0, 0)));
}

}  // namespace
}  // namespace rx
