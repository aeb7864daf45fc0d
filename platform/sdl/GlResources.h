#pragma once
// GPU copies of the CPU textures and meshes the frame uses. A copy is made on first use and again when
// the CPU object's `version` changes; copies whose CPU object is gone are freed by CollectGarbage.
// Meshes wider than a cluster cell are uploaded with their triangles sorted into clusters by place
// (MeshClusters.h), so that a view draws only the clusters it sees.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshClusters.h"
#include "platform/render/Texture.h"
#include "platform/sdl/GlFrameStats.h"

namespace rx {

struct GlMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
  std::vector<MeshCluster> clusters;  // in the mesh's space, in index order; one for a small mesh
  bool flatFaces = false;             // every triangle's corners have one normal (lighting them is exact)
  float longestEdge = 0.0f;           // of any triangle, in the mesh's units

  // The clusters' bounds moved by `model`, kept while the model matrix stays (most meshes never move).
  const std::vector<Bounds>& WorldBounds(const Mat4& model) const {
    if (!worldValid || model != worldModel) {
      worldBounds.resize(clusters.size());
      for (size_t i = 0; i < clusters.size(); ++i) worldBounds[i] = clusters[i].bounds.Transformed(model);
      worldModel = model;
      worldValid = true;
    }
    return worldBounds;
  }
  mutable std::vector<Bounds> worldBounds;
  mutable Mat4 worldModel{1.0f};
  mutable bool worldValid = false;
};

class GlResources {
 public:
  // World units a side of the square cells large meshes are clustered by.
  static constexpr float kClusterCell = 40.0f;

  GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;
  ~GlResources();

  // The GL texture of `t` (a white pixel for null).
  GLuint TextureFor(const std::shared_ptr<Texture>& t);
  GLuint whiteTexture() const { return white_; }
  // The GL buffers of `m`; null for an empty mesh.
  const GlMesh* MeshFor(const MeshPtr& m);
  // Frees the copies of textures and meshes that no longer exist on the CPU side.
  void CollectGarbage();

  size_t textureCount() const { return textures_.size(); }
  size_t meshCount() const { return meshes_.size(); }

 private:
  struct TextureEntry {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    int version = -1;
  };
  struct MeshEntry {
    std::weak_ptr<Mesh> source;
    GlMesh gl;
    int version = -1;
  };
  static void Upload(const Texture& t, GLuint id);
  static void Upload(const Mesh& m, GlMesh& gl);
  static bool HasFlatFaces(const Mesh& m);
  static float LongestEdge(const Mesh& m);
  static void Free(GlMesh& gl);

  GLuint white_ = 0;
  // Keyed by address; the weak pointer tells a live object from a new one at a reused address.
  std::unordered_map<const Texture*, TextureEntry> textures_;
  std::unordered_map<const Mesh*, MeshEntry> meshes_;
};

// Index ranges of one mesh to draw, neighbours joined into one call where they carry the same tag
// (what the caller sets a uniform by between calls).
class GlRuns {
 public:
  void Add(std::uint32_t first, std::uint32_t count, int tag = 0) {
    if (!runs_.empty() && runs_.back().first + runs_.back().count == first && runs_.back().tag == tag) {
      runs_.back().count += count;
    } else {
      runs_.push_back({first, count, tag});
    }
  }
  bool empty() const { return runs_.empty(); }
  void clear() { runs_.clear(); }
  // Draws every run of the bound vertex array, calling `beforeTag(tag)` when the tag changes, and
  // counts them in `pass`.
  template <class BeforeTag>
  void Draw(GlPassStats& pass, BeforeTag&& beforeTag) const {
    int last = -1;
    for (const Run& r : runs_) {
      if (r.tag != last) beforeTag(r.tag);
      last = r.tag;
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<std::uintptr_t>(r.first) * sizeof(std::uint32_t)));
      pass.Add(r.count / 3);
    }
  }

 private:
  struct Run {
    std::uint32_t first, count;
    int tag;
  };
  std::vector<Run> runs_;
};

// Whether a mesh and its stand-in were split into the same cells (stand-ins built with the same
// groups are), so that the stand-in can take over cell by cell.
inline bool SameCells(const GlMesh& a, const GlMesh& b) {
  if (a.clusters.size() != b.clusters.size()) return false;
  for (size_t i = 0; i < a.clusters.size(); ++i) {
    if (a.clusters[i].cell != b.clusters[i].cell) return false;
  }
  return true;
}

// For each cluster of `mesh` (moved by `model`) calls visit(standIn, cluster index, world bounds):
// standIn true where `far` is given and the cluster lies more than `lodDistance` from `eye`, so that
// the stand-in's cluster of that cell is drawn instead. With a stand-in split unlike the mesh, the
// whole of one or the other is chosen by the distance of `wholeBounds`.
template <class Visit>
void ForEachLodCluster(const GlMesh& mesh, const GlMesh* far, float lodDistance, const Mat4& model,
                       const Bounds& wholeBounds, const Vec3& eye, Visit&& visit) {
  if (far && !SameCells(mesh, *far)) {
    const bool useFar = wholeBounds.DistanceTo(eye) > lodDistance;
    const GlMesh& chosen = useFar ? *far : mesh;
    if (chosen.clusters.size() == 1) {
      visit(useFar, 0, wholeBounds);
      return;
    }
    const std::vector<Bounds>& world = chosen.WorldBounds(model);
    for (size_t i = 0; i < world.size(); ++i) visit(useFar, i, world[i]);
    return;
  }
  if (mesh.clusters.size() == 1) {
    visit(far && wholeBounds.DistanceTo(eye) > lodDistance, 0, wholeBounds);
    return;
  }
  const std::vector<Bounds>& world = mesh.WorldBounds(model);
  for (size_t i = 0; i < world.size(); ++i) visit(far && world[i].DistanceTo(eye) > lodDistance, i, world[i]);
}

}  // namespace rx
