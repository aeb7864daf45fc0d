#pragma once
// Building meshes for scenery, track and trains out of many small parts. Everything a level shows is
// merged into a few large meshes (one per stretch of track, one per prop), each drawn in one call;
// parts carry their colour in the vertex colours, so one white material serves them all.
//
// Mesh::Append recomputes the bounds on every call, which is quadratic for thousands of sleepers;
// MeshBuilder collects the parts and computes the bounds once.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace rx {

class GameObject;
class LevelRoute;
class Transform;

// Translation, rotation and scale in one matrix.
Mat4 TRS(const Vec3& position, const Quat& rotation = QuatIdentity(), const Vec3& scale = Vec3(1.0f));

// Shared unit shapes (size 1, centred on the origin; round ones along +Y), built once.
const Mesh& UnitBox();
const Mesh& UnitCylinder();  // 16 facets
const Mesh& UnitTube();      // the same without its caps, for where both ends are hidden (a trunk)
const Mesh& UnitCone();      // 12 facets, tip up
const Mesh& UnitSphere();    // 12 × 8
const Mesh& UnitWheel();     // a cylinder lying along X (an axle's wheel), 16 facets
// Their stand-ins for things seen from afar (MeshRenderer::lodMesh): the same outlines with fewer
// facets, and no caps or bases, which are hidden at a distance.
const Mesh& UnitCylinderFar();  // 5 facets, open
const Mesh& UnitConeFar();      // 6 facets, no base
const Mesh& UnitSphereFar();    // 8 × 5
// Coarser still, for what is never seen near (the woods far off the line).
const Mesh& UnitCylinderFarthest();  // 4 facets, open
const Mesh& UnitConeFarthest();      // 5 facets, no base
const Mesh& UnitSphereFarthest();    // 6 × 4

class MeshBuilder {
 public:
  // A builder that keeps nothing: it counts the vertices its parts would add and the box round them
  // (the box the finished mesh would have), for working out what a mesh would hold without building
  // it. With `sampling`, it also notes a few corners of each group (Sampled), which the parts of a
  // group must outlive (the shared unit shapes do).
  static MeshBuilder Measuring(bool sampling = false) {
    MeshBuilder b;
    b.measuring_ = true;
    b.sampling_ = sampling;
    return b;
  }

  // A builder that keeps nothing and counts nothing: for parts whose placing must still be gone
  // through (for the random numbers it draws) while their meshes are not wanted.
  static MeshBuilder Discarding() {
    MeshBuilder b;
    b.measuring_ = true;
    b.discarding_ = true;
    return b;
  }
  // A builder that puts its parts off: Add, Quad and BeginGroup only note what they were given (a
  // part's mesh must outlive the builder, as the shared unit shapes do), and Flush adds them later, a
  // share at a time, making the same mesh adding them at once would. vertexCount counts the parts
  // noted and not yet added too.
  static MeshBuilder Deferred() {
    MeshBuilder b;
    b.deferring_ = true;
    return b;
  }
  // Adds a deferred builder's noted parts in order while `budget` (vertices) lasts, taking each one's
  // vertices off it (a part is never split: the last may overdraw the budget, which then stands at 0);
  // true once every noted part is in. A builder that defers nothing has none waiting.
  bool Flush(size_t& budget);

  // A group of a sampling builder: its anchor, and the corners the finished mesh would hold at index
  // positions firstIndex, firstIndex + step, … short of the next group's (step a third of the group's
  // indices, at least 1), as they would be there.
  struct SampledGroup {
    Vec3 anchor{0.0f};
    std::vector<Vec3> corners;
  };
  // The groups a sampling builder has met, in order.
  const std::vector<SampledGroup>& Sampled();

  // Adds `part` moved by `m`, every vertex coloured `color`.
  void Add(const Mesh& part, const Mat4& m, const Vec4& color);
  void Box(const Mat4& m, const Vec4& color) { Add(UnitBox(), m, color); }
  void Box(const Vec3& center, const Vec3& size, const Vec4& color, const Quat& rotation = QuatIdentity()) {
    Add(UnitBox(), TRS(center, rotation, size), color);
  }
  // A flat four-cornered face; `outward` picks which side it faces.
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward, const Vec4& color);
  // The parts added from now on make one prop standing at `anchor` (Mesh::groups): split by place
  // for drawing, it is kept whole.
  void BeginGroup(const Vec3& anchor) {
    if (deferring_) {
      Note({Noted::kGroup, nullptr, Mat4(Vec4(0.0f), Vec4(0.0f), Vec4(0.0f), Vec4(anchor, 1.0f)), Vec4(0.0f), Vec3(0.0f)});
      return;
    }
    if (measuring_) {
      if (sampling_) OpenGroup(anchor);
      return;
    }
    mesh_.groups.push_back({static_cast<std::uint32_t>(mesh_.indices.size()), anchor});
  }

  // Room for this many more vertices and indices, where a measuring builder has told how many a mesh
  // will hold: the parts then go in without the vectors growing and copying on the way.
  void Reserve(size_t vertices, size_t indices);

  bool empty() const { return vertexCount() == 0; }
  size_t vertexCount() const { return measuring_ ? measuredVertices_ : mesh_.vertices.size() + notedVertices_; }
  size_t indexCount() const { return measuring_ ? measuredIndices_ : mesh_.indices.size() + notedIndices_; }
  // A measuring builder's box round everything added (it holds the mesh's bounds); empty at the origin
  // when nothing was.
  Bounds measuredBounds() const;
  // The finished mesh (bounds computed; a deferred builder's noted parts all added first); the builder
  // is left empty. A measuring builder's is empty.
  MeshPtr Build(std::string name);

 private:
  void Measure(const Vec3& lo, const Vec3& hi, size_t vertices, size_t indices);
  void OpenGroup(const Vec3& anchor);
  void CloseGroup();

  // A part of the open group of a sampling builder.
  struct GroupPart {
    const Mesh* part;
    Mat4 m;
    bool mirrored;
    size_t indices;  // it adds
  };

  // What a deferred builder was given: a part moved by `m` and coloured `color`; a quad, its corners
  // in m's columns; or a group, its anchor in m's last column.
  struct Noted {
    enum Kind { kPart, kQuad, kGroup } kind;
    const Mesh* part;
    Mat4 m;
    Vec4 color;
    Vec3 outward;
  };
  void Note(const Noted& noted);

  Mesh mesh_;
  bool measuring_ = false;
  bool discarding_ = false;
  bool deferring_ = false;
  std::vector<Noted> noted_;
  size_t flushed_ = 0;  // noted parts added so far
  size_t notedVertices_ = 0, notedIndices_ = 0;  // the vertices and indices of those still to add
  bool sampling_ = false;
  bool groupOpen_ = false;
  std::vector<GroupPart> groupParts_;
  std::vector<SampledGroup> sampled_;
  size_t measuredVertices_ = 0;
  size_t measuredIndices_ = 0;
  Vec3 lo_{0.0f}, hi_{0.0f};
};

// A cross-section at one distance: points (lateral, height) in the track's frame, listed from left to
// right over the top, so each edge's outside lies to its left (turned anticlockwise).
using ProfileFn = std::function<void(float distance, std::vector<Vec2>& points)>;

// Sweeps a cross-section along the route from `from` to `to`, sampling every `step` units (and at both
// ends); flat faces between the samples. Where the cross-section runs straight on (within 5 mm) one
// face spans many samples, so a straight line costs a few triangles rather than some every `step`.
void SweepProfile(MeshBuilder& out, const LevelRoute& route, float from, float to, float step,
                  const ProfileFn& profile, const Vec4& color);
void SweepProfile(MeshBuilder& out, const LevelRoute& route, float from, float to, float step,
                  std::span<const Vec2> profile, const Vec4& color);

// The material every merged mesh uses: white, so the vertex colours show as they are.
MaterialPtr VertexColourMaterial();
// The same unlit: the vertex colours glow whatever the light (lit windows, tunnel lamps).
MaterialPtr GlowingVertexColourMaterial();

// An object `name` under `parent` showing `mesh` with `material` (the vertex-colour one when null),
// on `layer`.
GameObject* MakeMeshObject(const std::string& name, Transform* parent, MeshPtr mesh, MaterialPtr material = nullptr,
                           int layer = 0);
// The same, drawing `standIn` instead of `mesh` where the object is further than `lodDistance` from
// the camera; `shadows` false: it casts none (scenery too far from the track for its shadow to show).
GameObject* MakeSceneryObject(const std::string& name, Transform* parent, MeshPtr mesh, MeshPtr standIn,
                              float lodDistance, int layer, bool shadows);

// Colour helpers.
Vec4 Shade(const Vec4& color, float factor);  // darker below 1, lighter above, alpha kept
Vec4 Mix(const Vec4& a, const Vec4& b, float t);

}  // namespace rx
