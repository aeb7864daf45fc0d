/*
 * Regroups a mesh's triangles by ground cell: each triangle gets a cell number, an order list is
 * sorted by it, and a walk along that list writes the indices and opens a cluster wherever the
 * number changes. Vertices are neither moved nor copied, so the new indices still address the
 * mesh's own vertex array. The stored bounds decide whether the mesh is split at all, so they must
 * be up to date before the call.
 */
#include "platform/render/MeshClusters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rx {

ClusteredIndices ClusterMesh(const Mesh& mesh, float cellSize) {
  ClusteredIndices out;
  const size_t triangles = mesh.indices.size() / 3;
  if (triangles == 0) return out;
  // An index past the end of the vertices reads as the origin.
  auto vertexAt = [&](std::uint32_t i) {
    return i < mesh.vertices.size() ? mesh.vertices[i].position : Vec3(0.0f);
  };
  const Bounds& whole = mesh.bounds();
  const bool oneCell = cellSize <= 0.0f || (whole.extents.x * 2.0f <= cellSize && whole.extents.z * 2.0f <= cellSize);

  // The cell of every triangle, then the triangles in cell order (stable, so each keeps its order).
  std::vector<std::int64_t> cellOf(triangles, MeshCluster::kWhole);
  if (!oneCell) {
    auto cellAt = [&](const Vec3& p) {
      const auto cx = static_cast<std::int64_t>(std::floor(p.x / cellSize));
      const auto cz = static_cast<std::int64_t>(std::floor(p.z / cellSize));
      // The row counts in steps of 2^32, so keys sort by Z first and then by X. With cells of 50,
      // a point at x = -60, z = 70 has cx = -2, cz = 1 and sorts just before cell (0, 1).
      return cz * (std::int64_t{1} << 32) + cx;
    };
    // Counts the groups begun so far, so the current one is at group - 1 and 0 means none yet. It
    // only moves forward, which relies on groups being sorted by firstIndex.
    size_t group = 0;
    for (size_t t = 0; t < triangles; ++t) {
      while (group < mesh.groups.size() && mesh.groups[group].firstIndex <= t * 3) ++group;
      if (group > 0) {
        cellOf[t] = cellAt(mesh.groups[group - 1].anchor);
      } else {
        cellOf[t] = cellAt((vertexAt(mesh.indices[t * 3]) + vertexAt(mesh.indices[t * 3 + 1]) +
                            vertexAt(mesh.indices[t * 3 + 2])) / 3.0f);
      }
    }
  }
  std::vector<std::uint32_t> order(triangles);
  for (size_t t = 0; t < triangles; ++t) order[t] = static_cast<std::uint32_t>(t);
  if (!oneCell) {
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return cellOf[a] < cellOf[b]; });
  }

  out.indices.reserve(triangles * 3);
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (size_t k = 0; k < triangles; ++k) {
    const std::uint32_t t = order[k];
    // The finished cluster takes its box before the extremes are reset for the next one.
    if (k > 0 && cellOf[t] != cellOf[order[k - 1]]) {
      out.clusters.back().bounds = Bounds::FromMinMax(lo, hi);
      lo = Vec3(std::numeric_limits<float>::max());
      hi = Vec3(-std::numeric_limits<float>::max());
    }
    if (k == 0 || cellOf[t] != cellOf[order[k - 1]]) {
      MeshCluster c;
      c.firstIndex = static_cast<std::uint32_t>(out.indices.size());
      c.cell = cellOf[t];
      out.clusters.push_back(c);
    }
    for (int j = 0; j < 3; ++j) {
      const std::uint32_t index = mesh.indices[t * 3 + static_cast<size_t>(j)];
      out.indices.push_back(index);
      const Vec3 p = vertexAt(index);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    out.clusters.back().indexCount += 3;
  }
  // No change of cell follows the last cluster, so its box is set here; the early return
  // guarantees that there is one.
  out.clusters.back().bounds = Bounds::FromMinMax(lo, hi);
  return out;
}

}  // namespace rx
