/*
 * Turns many small coloured parts into a few meshes and hangs those on renderer objects. Callers
 * feed a MeshBuilder through Add, Quad or SweepProfile, and Build hands over the result. Mode
 * flags decide where a part goes: straight into mesh_, into the measured box and counts, into the
 * list of noted parts, or nowhere. A deferred builder leaves its mode while Flush runs, so the
 * same Add and Quad write the parts in the order noted. Measure, Note and CloseGroup repeat the
 * counting and winding rules of those two, and must change along with them.
 */
#include "scenes/LevelMeshes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "scenes/LevelRoute.h"

namespace rx {

// Scale acts first, then rotation, then translation, so a part is sized along its own axes before
// it is turned and placed.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

// Built on the first call and kept for the rest of the program, so a builder may hold its address;
// the other unit shapes work the same way.
const Mesh& UnitBox() {
  static const MeshPtr mesh = Meshes::Box(Vec3(1.0f));
  return *mesh;
}
const Mesh& UnitCylinder() {
  static const MeshPtr mesh = Meshes::Cylinder(0.5f, 1.0f, 16);
  return *mesh;
}
const Mesh& UnitCone() {
  static const MeshPtr mesh = Meshes::Cone(0.5f, 1.0f, 12);
  return *mesh;
}
const Mesh& UnitSphere() {
  static const MeshPtr mesh = Meshes::Sphere(0.5f, 12, 8);
  return *mesh;
}
const Mesh& UnitWheel() {
  static const MeshPtr mesh = [] {
    auto m = std::make_shared<Mesh>();
    // The quarter turn lays the cylinder's Y axis along X, so callers need no rotation of their
    // own.
    m->Append(*Meshes::Cylinder(0.5f, 1.0f, 16), TRS(Vec3(0.0f), AngleAxis(90.0f, Vectors::forward)));
    return m;
  }();
  return *mesh;
}

namespace {

// A round shape's side without its caps: the side's `rows` rings of vertices and their triangles
// come first in Meshes' lathe shapes.
MeshPtr SideOnly(MeshPtr shape, int segments, int rows) {
  // A ring of 16 facets has 17 vertices, the seam's being doubled, so 2 rows give 34; a triangle
  // with an index of 34 or more belongs to a cap or base.
  const auto vertices = static_cast<std::uint32_t>(rows * (segments + 1));
  std::vector<std::uint32_t> side;
  for (size_t i = 0; i + 2 < shape->indices.size(); i += 3) {
    if (shape->indices[i] < vertices && shape->indices[i + 1] < vertices && shape->indices[i + 2] < vertices) {
      side.insert(side.end(), shape->indices.begin() + static_cast<std::ptrdiff_t>(i),
                  shape->indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
  }
  shape->indices = std::move(side);
  shape->vertices.resize(std::min<size_t>(shape->vertices.size(), vertices));
  shape->RecalculateBounds();
  return shape;
}

}  // namespace

const Mesh& UnitTube() {
  static const MeshPtr mesh = SideOnly(Meshes::Cylinder(0.5f, 1.0f, 16), 16, 2);
  return *mesh;
}
const Mesh& UnitCylinderFar() {
  static const MeshPtr mesh = SideOnly(Meshes::Cylinder(0.5f, 1.0f, 5), 5, 2);
  return *mesh;
}
const Mesh& UnitConeFar() {
  static const MeshPtr mesh = SideOnly(Meshes::Cone(0.5f, 1.0f, 6), 6, 2);
  return *mesh;
}
const Mesh& UnitSphereFar() {
  static const MeshPtr mesh = Meshes::Sphere(0.5f, 8, 5);
  return *mesh;
}
const Mesh& UnitCylinderFarthest() {
  static const MeshPtr mesh = SideOnly(Meshes::Cylinder(0.5f, 1.0f, 4), 4, 2);
  return *mesh;
}
const Mesh& UnitConeFarthest() {
  static const MeshPtr mesh = SideOnly(Meshes::Cone(0.5f, 1.0f, 5), 5, 2);
  return *mesh;
}
const Mesh& UnitSphereFarthest() {
  static const MeshPtr mesh = Meshes::Sphere(0.5f, 6, 4);
  return *mesh;
}

void MeshBuilder::Measure(const Vec3& lo, const Vec3& hi, size_t vertices, size_t indices) {
  if (vertices == 0) return;
  // The first part sets the box by itself: joined with the zero start values it would pull the
  // origin in.
  lo_ = measuredVertices_ == 0 ? lo : glm::min(lo_, lo);
  hi_ = measuredVertices_ == 0 ? hi : glm::max(hi_, hi);
  measuredVertices_ += vertices;
  measuredIndices_ += indices;
}

void MeshBuilder::Reserve(size_t vertices, size_t indices) {
  if (measuring_) return;
  mesh_.vertices.reserve(mesh_.vertices.size() + vertices);
  mesh_.indices.reserve(mesh_.indices.size() + indices);
}

Bounds MeshBuilder::measuredBounds() const { return Bounds::FromMinMax(lo_, hi_); }

void MeshBuilder::OpenGroup(const Vec3& anchor) {
  // A group's samples depend on its whole index count, so the previous one is worked out when the
  // next begins.
  CloseGroup();
  sampled_.push_back({anchor, {}});
  groupOpen_ = true;
}

void MeshBuilder::CloseGroup() {
  if (!groupOpen_) return;
  groupOpen_ = false;
  size_t count = 0;
  for (const GroupPart& g : groupParts_) count += g.indices;
  // Part counts are multiples of three, so a group with indices gives three corners and one
  // without gives none. With 36 indices the step is 12, and positions 0, 12 and 24 are read.
  const size_t step = std::max<size_t>(1, count / 3);
  std::vector<Vec3>& corners = sampled_.back().corners;
  size_t first = 0;  // the group's index position where the part below starts
  size_t k = 0;
  for (size_t at = 0; at < count; at += step) {
    while (at >= first + groupParts_[k].indices) first += groupParts_[k++].indices;
    const GroupPart& g = groupParts_[k];
    // The index Add writes at this position: a mirrored part's triangles run the other way round.
    const size_t slot = at - first, corner = slot % 3;
    // In a mirrored part, slot 4 is corner 1 of the second triangle: 4 − 1 + (3 − 1) = 5, the
    // index Add writes there. Unmirrored it stays 4.
    const size_t source = slot - corner + (corner == 0 ? 0 : g.mirrored ? 3 - corner : corner);
    corners.emplace_back(g.m * Vec4(g.part->vertices[g.part->indices[source]].position, 1.0f));
  }
  groupParts_.clear();
}

const std::vector<MeshBuilder::SampledGroup>& MeshBuilder::Sampled() {
  // The last group has no follower to close it; parts added after this call belong to no group
  // until another begins.
  CloseGroup();
  return sampled_;
}

void MeshBuilder::Note(const Noted& noted) {
  noted_.push_back(noted);
  // What adding it will add (Add and Quad below).
  if (noted.kind == Noted::kPart) {
    // These sums must equal what Add and Quad append: Flush takes the real amounts off again, and
    // a smaller sum would wrap below zero.
    notedVertices_ += noted.part->vertices.size();
    notedIndices_ += noted.part->indices.size() / 3 * 3;
  } else if (noted.kind == Noted::kQuad) {
    notedVertices_ += 4;
    notedIndices_ += 6;
  }
}

bool MeshBuilder::Flush(size_t& budget) {
  if (!deferring_) return true;
  deferring_ = false;  // the calls below add
  // With a budget of 30 and parts of 24 vertices, the first leaves 6, the second still goes in and
  // leaves 0, and the loop stops. Groups cost nothing.
  while (flushed_ < noted_.size() && budget > 0) {
    const Noted& n = noted_[flushed_++];
    const size_t before = mesh_.vertices.size(), indicesBefore = mesh_.indices.size();
    switch (n.kind) {
      case Noted::kPart:
        Add(*n.part, n.m, n.color);
        break;
      case Noted::kQuad:
        Quad(Vec3(n.m[0]), Vec3(n.m[1]), Vec3(n.m[2]), Vec3(n.m[3]), n.outward, n.color);
        break;
      case Noted::kGroup:
        // Replayed at its place among the parts, because BeginGroup records the index count of
        // that moment as the group's start.
        BeginGroup(Vec3(n.m[3]));
        break;
    }
    // What leaves the noted totals is what entered mesh_, so vertexCount and indexCount stay the
    // same throughout a flush.
    const size_t added = mesh_.vertices.size() - before;
    notedVertices_ -= added;
    notedIndices_ -= mesh_.indices.size() - indicesBefore;
    budget -= std::min(budget, added);
  }
  const bool done = flushed_ == noted_.size();
  if (done) {
    noted_ = {};
    flushed_ = 0;
  }
  deferring_ = true;
  return done;
}

void MeshBuilder::Add(const Mesh& part, const Mat4& m, const Vec4& color) {
  if (deferring_) {
    if (!part.vertices.empty() || !part.indices.empty()) Note({Noted::kPart, &part, m, color, Vec3(0.0f)});
    return;
  }
  // Tested before measuring_, which a discarding builder has set as well; the other way round it
  // would measure.
  if (discarding_) return;
  if (measuring_) {
    // Each corner moved as below, so that the box is the finished mesh's to the bit.
    if (part.vertices.empty()) return;
    Vec3 lo(m * Vec4(part.vertices.front().position, 1.0f)), hi = lo;
    for (const Vertex& v : part.vertices) {
      const Vec3 p(m * Vec4(v.position, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    Measure(lo, hi, part.vertices.size(), part.indices.size() / 3 * 3);
    if (groupOpen_) groupParts_.push_back({&part, m, glm::determinant(glm::mat3(m)) < 0.0f, part.indices.size() / 3 * 3});
    return;
  }
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  // The inverse transpose keeps normals square to their faces under uneven scaling: stretched by 2
  // along X, a normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
  // No exact reserve here: thousands of small parts would each copy the whole mesh; the vectors'
  // own doubling keeps appending linear.
  for (const Vertex& v : part.vertices) {
    Vertex out = v;
    out.position = Vec3(m * Vec4(v.position, 1.0f));
    Vec3 n = normalMatrix * v.normal;
    float len = glm::length(n);
    out.normal = len > 1e-12f ? n / len : v.normal;
    out.color = color * v.color;
    mesh_.vertices.push_back(out);
  }
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    mesh_.indices.push_back(base + part.indices[i]);
    // A negative determinant turns triangles inside out; swapping the second and third corners
    // turns them back.
    mesh_.indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
    mesh_.indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
  }
}

void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward,
                       const Vec4& color) {
  if (deferring_) {
    Note({Noted::kQuad, nullptr, Mat4(Vec4(a, 1.0f), Vec4(b, 1.0f), Vec4(c, 1.0f), Vec4(d, 1.0f)), color, outward});
    return;
  }
  if (discarding_) return;
  if (measuring_) {
    Measure(glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d)), 4, 6);
    return;
  }
  Vec3 n = glm::cross(b - a, c - a);
  // When a, b and c lie on one line, as when a equals b, the first triangle has no direction, and
  // the other one decides.
  if (glm::length(n) < 1e-10f) n = glm::cross(c - a, d - a);
  bool flip = glm::dot(n, outward) < 0.0f;
  float len = glm::length(outward);
  Vec3 normal = len > 1e-10f ? outward / len : Vectors::up;
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  for (const Vec3& p : {a, b, c, d}) {
    Vertex v;
    v.position = p;
    v.normal = normal;
    v.color = color;
    mesh_.vertices.push_back(v);
  }
  // Both orders share the diagonal from a to c. With a (0,0,0), b (1,0,0), c (1,1,0) the cross
  // product points along +Z, so an outward of −Z takes the flipped order.
  const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  const std::uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
  for (std::uint32_t k : flip ? flipped : order) mesh_.indices.push_back(base + k);
}

MeshPtr MeshBuilder::Build(std::string name) {
  // A budget no mesh can use up, so one Flush empties the list.
  size_t all = std::numeric_limits<size_t>::max();
  Flush(all);
  auto mesh = std::make_shared<Mesh>(std::move(mesh_));
  mesh_ = Mesh();
  mesh->name = std::move(name);
  mesh->RecalculateBounds();
  ++mesh->version;
  return mesh;
}

void SweepProfile(MeshBuilder& out, const LevelRoute& route, float from, float to, float step,
                  const ProfileFn& profile, const Vec4& color) {
  from = std::max(0.0f, from);
  to = std::min(route.length(), to);
  if (to - from < 1e-3f) return;
  // Rounded up, so the spacing never exceeds `step`, which must be above zero: 10 units at step 4
  // make 3 spans of 3.33 and 4 samples.
  const int samples = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
  struct Sample {
    float d;
    RailPose pose;
    std::vector<Vec3> points;  // the cross-section in the world
    std::vector<Vec2> local;
  };
  std::vector<Sample> all;
  all.reserve(static_cast<size_t>(samples) + 1);
  for (int k = 0; k <= samples; ++k) {
    Sample s;
    s.d = from + (to - from) * static_cast<float>(k) / static_cast<float>(samples);
    s.pose = route.PoseAt(s.d);
    profile(s.d, s.local);
    for (const Vec2& q : s.local) s.points.push_back(s.pose.position + s.pose.right * q.x + s.pose.up * q.y);
    all.push_back(std::move(s));
  }
  // A sample whose cross-section lies on the straight line between its neighbours' adds nothing but
  // triangles: where the route runs straight the faces span many samples, on curves every sample stays.
  constexpr float kTolerance = 0.005f;  // world units
  // On a curve of radius 50 sampled every unit, leaving out one sample misses the centre line by
  // about 2² / (8 × 50) = 0.01, so it stays. At radius 400 the miss is about 0.00125, and samples
  // merge there too.
  auto between = [&](size_t i, size_t j) {
    if (all[i].points.size() != all[j].points.size()) return false;
    // Each longer span tests all its inner samples again, since a new end moves the straight line
    // they are held against.
    for (size_t k = i + 1; k < j; ++k) {
      if (all[k].points.size() != all[i].points.size()) return false;
      const float t = (all[k].d - all[i].d) / (all[j].d - all[i].d);
      for (size_t q = 0; q < all[k].points.size(); ++q) {
        const Vec3 expected = all[i].points[q] + (all[j].points[q] - all[i].points[q]) * t;
        if (glm::length(all[k].points[q] - expected) > kTolerance) return false;
      }
    }
    return true;
  };
  size_t i = 0;
  while (i + 1 < all.size()) {
    size_t j = i + 1;
    while (j + 1 < all.size() && between(i, j + 1)) ++j;
    const Sample& a = all[i];
    const Sample& b = all[j];
    // Cross-sections with different point counts are not joined: no faces are made between them.
    if (a.points.size() == b.points.size()) {
      for (size_t q = 0; q + 1 < b.points.size(); ++q) {
        Vec2 edge = b.local[q + 1] - b.local[q];
        // A quarter turn anticlockwise: an edge (1, 0) running right gives (0, 1), up; an edge (0,
        // 1) rising gives (−1, 0), left.
        Vec2 n2(-edge.y, edge.x);
        Vec3 outward = b.pose.right * n2.x + b.pose.up * n2.y;
        out.Quad(a.points[q], a.points[q + 1], b.points[q + 1], b.points[q], outward, color);
      }
    }
    i = j;
  }
}

void SweepProfile(MeshBuilder& out, const LevelRoute& route, float from, float to, float step,
                  std::span<const Vec2> profile, const Vec4& color) {
  std::vector<Vec2> fixed(profile.begin(), profile.end());
  SweepProfile(out, route, from, to, step, [&](float, std::vector<Vec2>& p) { p = fixed; }, color);
}

// One material shared by all callers, so a change made through one pointer shows on every mesh
// that uses it.
MaterialPtr VertexColourMaterial() {
  static const MaterialPtr material = [] {
    auto m = MakeMaterial(Vec4(1.0f), "VertexColour");
    m->smoothness = 0.1f;
    return m;
  }();
  return material;
}

MaterialPtr GlowingVertexColourMaterial() {
  static const MaterialPtr material = [] {
    auto m = MakeMaterial(Vec4(1.0f), "GlowingVertexColour");
    m->unlit = true;
    return m;
  }();
  return material;
}

GameObject* MakeMeshObject(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material, int layer) {
  GameObject* go = GameObject::Create(name, parent);
  go->layer = layer;
  go->AddComponent<MeshRenderer>(std::move(mesh), material ? std::move(material) : VertexColourMaterial());
  return go;
}

GameObject* MakeSceneryObject(const std::string& name, Transform* parent, MeshPtr mesh, MeshPtr standIn,
                              float lodDistance, int layer, bool shadows) {
  GameObject* go = MakeMeshObject(name, parent, std::move(mesh), nullptr, layer);
  auto* renderer = go->GetComponent<MeshRenderer>();
  renderer->lodMesh = std::move(standIn);
  renderer->lodDistance = renderer->lodMesh ? lodDistance : 0.0f;
  renderer->castShadows = shadows;
  return go;
}

Vec4 Shade(const Vec4& color, float factor) {
  // The clamp keeps brightening in range: 0.8 at factor 1.5 would be 1.2 and becomes 1.
  Vec3 c = glm::clamp(Vec3(color) * factor, Vec3(0.0f), Vec3(1.0f));
  return Vec4(c, color.a);
}

// Alpha is mixed too, and t is not clamped: outside 0 to 1 the result runs past a or b.
Vec4 Mix(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }

}  // namespace rx
