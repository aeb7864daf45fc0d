// Splitting large meshes by place: every triangle lands in exactly one cluster, each cluster's bounds
// hold its triangles, groups stay whole, and a stand-in built with the same groups splits alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshClusters.h"
#include "platform/render/Meshes.h"

namespace rx {
namespace {

// A row of boxes along X, `spacing` apart; with `grouped`, each box is a group anchored at its foot.
Mesh Row(int boxes, float spacing, const Vec3& boxSize, bool grouped) {
  Mesh m;
  for (int i = 0; i < boxes; ++i) {
    const Vec3 at(static_cast<float>(i) * spacing, 0.0f, 0.0f);
    if (grouped) m.groups.push_back({static_cast<std::uint32_t>(m.indices.size()), at});
    m.Append(*Meshes::Box(boxSize), glm::translate(Mat4(1.0f), at));
  }
  m.RecalculateBounds();
  return m;
}

std::vector<std::array<std::uint32_t, 3>> Triangles(const std::vector<std::uint32_t>& indices) {
  std::vector<std::array<std::uint32_t, 3>> out;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) out.push_back({indices[i], indices[i + 1], indices[i + 2]});
  std::sort(out.begin(), out.end());
  return out;
}

TEST(MeshClustersTest, EveryTriangleLandsInOneClusterWhoseBoundsHoldIt) {
  const Mesh m = Row(40, 7.0f, Vec3(2.0f), false);
  const ClusteredIndices c = ClusterMesh(m, 20.0f);
  ASSERT_GT(c.clusters.size(), 10u);
  EXPECT_EQ(Triangles(c.indices), Triangles(m.indices));  // the same triangles, each once, windings kept
  std::uint32_t next = 0;
  for (const MeshCluster& cl : c.clusters) {
    EXPECT_EQ(cl.firstIndex, next) << "clusters follow each other without gaps";
    next += cl.indexCount;
    for (std::uint32_t k = cl.firstIndex; k < cl.firstIndex + cl.indexCount; ++k) {
      const Vec3 p = m.vertices[c.indices[k]].position;
      EXPECT_TRUE(cl.bounds.Contains(p)) << p.x;
    }
    // A cluster reaches no further than its cell and the triangles that poke out of it.
    EXPECT_LE(cl.bounds.size().x, 20.0f + 2.0f);
  }
  EXPECT_EQ(next, c.indices.size());
}

TEST(MeshClustersTest, ASmallMeshStaysWhole) {
  const Mesh m = Row(3, 2.0f, Vec3(1.0f), false);
  const ClusteredIndices c = ClusterMesh(m, 40.0f);
  ASSERT_EQ(c.clusters.size(), 1u);
  EXPECT_EQ(c.clusters[0].cell, MeshCluster::kWhole);
  EXPECT_EQ(c.indices, m.indices);
}

TEST(MeshClustersTest, GroupsStayWholeAndAStandInWithTheSameGroupsSplitsAlike) {
  // Boxes 10 wide every 10 units straddle the 20-unit cells; as groups each stays with its anchor.
  const Mesh near = Row(12, 10.0f, Vec3(10.0f, 3.0f, 3.0f), true);
  const Mesh far = Row(12, 10.0f, Vec3(6.0f, 2.0f, 2.0f), true);
  const ClusteredIndices a = ClusterMesh(near, 20.0f);
  const ClusteredIndices b = ClusterMesh(far, 20.0f);
  ASSERT_EQ(a.clusters.size(), b.clusters.size());
  for (size_t i = 0; i < a.clusters.size(); ++i) EXPECT_EQ(a.clusters[i].cell, b.clusters[i].cell) << i;
  // Every box's twelve triangles are in one cluster.
  std::map<std::uint32_t, std::size_t> clusterOfBox;
  for (size_t ci = 0; ci < a.clusters.size(); ++ci) {
    for (std::uint32_t k = a.clusters[ci].firstIndex; k < a.clusters[ci].firstIndex + a.clusters[ci].indexCount; ++k) {
      const std::uint32_t box = a.indices[k] / 24;  // a box has 24 vertices
      auto [it, inserted] = clusterOfBox.emplace(box, ci);
      EXPECT_EQ(it->second, ci) << "box " << box << " is split";
    }
  }
  EXPECT_EQ(clusterOfBox.size(), 12u);
}

}  // namespace
}  // namespace rx
