// The box the sun's shadow map covers: it stays put while the view wanders within its slack (so that
// the still casters' map can be kept), moves once the view leaves it, and always holds the sphere
// where shadows are seen.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/SunShadowVolume.h"

namespace rx {
namespace {

const Vec3 kSun = glm::normalize(Vec3(0.3f, -0.7f, 0.5f));
constexpr float kReach = 70.0f;

// Whether the sphere of seen shadows for a view from `eye` along `forward` lies inside the box.
bool HoldsView(const SunShadowVolume& v, const Vec3& eye, const Vec3& forward) {
  const ViewVolume box = ViewVolume::FromMatrix(v.viewProjection());
  const Vec3 centre = eye + forward * (kReach * 0.45f);
  const float radius = kReach * 0.6f;
  for (const Vec4& p : box.planes) {
    if (glm::dot(Vec3(p), centre) + p.w < radius) return false;
  }
  return true;
}

TEST(SunShadowVolumeTest, StaysWhileTheViewWandersWithinItsSlackThenFollows) {
  SunShadowVolume v(2048, 12.0f);
  const Vec3 forward(0, 0, 1);
  EXPECT_TRUE(v.Follow(kSun, Vec3(0.0f), forward, kReach));  // a new box
  int moves = 0;
  float lastMove = 0.0f;
  for (float z = 0.5f; z <= 200.0f; z += 0.5f) {
    const Vec3 eye(0.0f, 3.0f, z);
    const Mat4 before = v.viewProjection();
    if (v.Follow(kSun, eye, forward, kReach)) {
      ++moves;
      // Never before the view has gone the slack's length.
      EXPECT_GE(z - lastMove, 12.0f) << z;
      lastMove = z;
    } else {
      EXPECT_EQ(v.viewProjection(), before) << z;
    }
    EXPECT_TRUE(HoldsView(v, eye, forward)) << z;
  }
  EXPECT_GE(moves, 4);
}

TEST(SunShadowVolumeTest, TurningTheSunOrTheViewFarEnoughMovesIt) {
  SunShadowVolume v(2048, 12.0f);
  v.Follow(kSun, Vec3(0.0f), Vec3(0, 0, 1), kReach);
  EXPECT_FALSE(v.Follow(kSun, Vec3(0.0f), glm::normalize(Vec3(0.1f, 0, 1)), kReach));  // a glance aside
  EXPECT_TRUE(v.Follow(kSun, Vec3(0.0f), Vec3(0, 0, -1), kReach));                    // looking back
  EXPECT_TRUE(v.Follow(glm::normalize(Vec3(0.3f, -0.6f, 0.5f)), Vec3(0.0f), Vec3(0, 0, -1), kReach));
  v.Reset();
  EXPECT_TRUE(v.Follow(glm::normalize(Vec3(0.3f, -0.6f, 0.5f)), Vec3(0.0f), Vec3(0, 0, -1), kReach));
}

TEST(SunShadowVolumeTest, TexelRectsCoverABoxAndClampToTheMap) {
  SunShadowVolume v(2048, 12.0f);
  v.Follow(Vec3(0, -1, 0), Vec3(0.0f), Vec3(0, 0, 1), kReach);
  const float texel = v.texel();
  EXPECT_NEAR(texel, 2.0f * (kReach * 0.6f + 12.0f) / 2048.0f, 1e-5f);
  // A 4 × 4 box in the middle: about 4 / texel texels across, and a texel more on every side.
  const auto r = v.TexelRect(Bounds{Vec3(0, 0, kReach * 0.45f), Vec3(2.0f)});
  EXPECT_NEAR(r[2] - r[0], 4.0f / texel + 2.0f, 3.0f);
  EXPECT_NEAR(r[3] - r[1], 4.0f / texel + 2.0f, 3.0f);
  // Far off the map: an empty rect; half on it: clamped at the edge.
  const auto off = v.TexelRect(Bounds{Vec3(500, 0, 0), Vec3(2.0f)});
  EXPECT_LE(off[2], off[0]);
  const auto edge = v.TexelRect(Bounds{Vec3(0, 0, kReach * 0.45f), Vec3(200.0f, 1.0f, 1.0f)});
  EXPECT_EQ(edge[0], 0);
  EXPECT_EQ(edge[2], 2048);
}

}  // namespace
}  // namespace rx
