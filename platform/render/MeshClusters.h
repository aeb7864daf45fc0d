#pragma once
// Splitting a large mesh into clusters by place, so that a renderer can leave out the parts of it that
// lie outside a view (or beyond the fog) instead of drawing all of it or none. Scenery is merged into
// meshes a hundred or more units across; drawn whole, a long mesh costs its full triangle count even
// when only its near end is seen.
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace rx {

struct MeshCluster {
  static constexpr std::int64_t kWhole = -1;  // the cell of a mesh that was not split

  std::uint32_t firstIndex = 0;  // into the reordered index list
  std::uint32_t indexCount = 0;  // three per triangle
  Bounds bounds;                 // around the cluster's own vertices, in the mesh's space
  std::int64_t cell = kWhole;    // which cell: two meshes split alike have equal cells in equal order
};

struct ClusteredIndices {
  std::vector<std::uint32_t> indices;  // the mesh's triangles, each cluster's together
  std::vector<MeshCluster> clusters;   // in index order; contiguous, together covering every triangle
};

// Sorts the triangles of `mesh` into square cells of `cellSize` units on the ground plane (X and Z of
// the mesh's space, cells anchored at the origin), by where each triangle's centre falls, or for a
// triangle of a group (Mesh::groups) where its group's anchor does; one cluster per cell that holds
// any. A mesh whose bounds fit within one cell comes back as a single cluster (cell kWhole). Within a
// cluster the triangles keep their order. Cells run along X within a row of Z, so clusters seen
// together tend to lie next to each other in the index list and can be drawn in one call. A stand-in
// built with the same groups and anchors as its mesh is split into the same cells.
ClusteredIndices ClusterMesh(const Mesh& mesh, float cellSize);

}  // namespace rx
