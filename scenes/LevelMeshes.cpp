#include "scenes/LevelMeshes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "scenes/LevelRoute.h"

namespace rx {

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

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
    m->Append(*Meshes::Cylinder(0.5f, 1.0f, 16), TRS(Vec3(0.0f), AngleAxis(90.0f, Vectors::forward)));
    return m;
  }();
  return *mesh;
}

void MeshBuilder::Add(const Mesh& part, const Mat4& m, const Vec4& color) {
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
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
    mesh_.indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
    mesh_.indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
  }
}

void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward,
                       const Vec4& color) {
  Vec3 n = glm::cross(b - a, c - a);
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
  const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
  const std::uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
  for (std::uint32_t k : flip ? flipped : order) mesh_.indices.push_back(base + k);
}

MeshPtr MeshBuilder::Build(std::string name) {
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
  int samples = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
  std::vector<Vec2> prevPoints;
  std::vector<Vec2> points;
  RailPose prevPose;
  for (int k = 0; k <= samples; ++k) {
    float d = from + (to - from) * static_cast<float>(k) / static_cast<float>(samples);
    RailPose pose = route.PoseAt(d);
    points.clear();
    profile(d, points);
    if (k > 0 && points.size() == prevPoints.size()) {
      for (size_t i = 0; i + 1 < points.size(); ++i) {
        auto at = [](const RailPose& p, const Vec2& q) { return p.position + p.right * q.x + p.up * q.y; };
        Vec3 a = at(prevPose, prevPoints[i]);
        Vec3 b = at(prevPose, prevPoints[i + 1]);
        Vec3 c = at(pose, points[i + 1]);
        Vec3 e = at(pose, points[i]);
        Vec2 edge = points[i + 1] - points[i];
        Vec2 n2(-edge.y, edge.x);
        Vec3 outward = pose.right * n2.x + pose.up * n2.y;
        out.Quad(a, b, c, e, outward, color);
      }
    }
    prevPoints.swap(points);
    prevPose = pose;
  }
}

void SweepProfile(MeshBuilder& out, const LevelRoute& route, float from, float to, float step,
                  std::span<const Vec2> profile, const Vec4& color) {
  std::vector<Vec2> fixed(profile.begin(), profile.end());
  SweepProfile(out, route, from, to, step, [&](float, std::vector<Vec2>& p) { p = fixed; }, color);
}

MaterialPtr VertexColourMaterial() {
  static const MaterialPtr material = [] {
    auto m = MakeMaterial(Vec4(1.0f), "VertexColour");
    m->smoothness = 0.1f;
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

Vec4 Shade(const Vec4& color, float factor) {
  Vec3 c = glm::clamp(Vec3(color) * factor, Vec3(0.0f), Vec3(1.0f));
  return Vec4(c, color.a);
}

Vec4 Mix(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }

}  // namespace rx
