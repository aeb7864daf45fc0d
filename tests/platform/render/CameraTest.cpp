/*
 * Checks how a camera maps world points to pixels plus a depth and back, which boxes it culls, and
 * which camera counts as the main one. Cameras are built on fresh game objects, and results are
 * compared with numbers worked out by hand for a 1280 × 720 screen. Culling is tested for single
 * boxes first, then for boxes swept along a path.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

class CameraTest : public test::EngineFixture {
 protected:
  // The screen size is static and outlives a camera, so it is set before each test and again after
  // it; the pixel numbers below hold only for this size.
  CameraTest() { Screen::SetSize(1280, 720); }
  ~CameraTest() override { Screen::SetSize(1280, 720); }

  Camera* MakeCamera(const std::string& name, const Vec3& pos, const Vec3& euler = Vec3(0.0f)) {
    GameObject* go = Make(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, WorldPointsLandWhereTheViewPutsThem) {
  Camera* cam = MakeCamera("cam", Vec3(0, 2, -10));
  struct Case {
    Vec3 world;
    Vec2 screen;  // expected, pixels from the bottom-left
  };
  // 10 units ahead, the half height of a 60° view is 10·tan 30°.
  const float halfH = 10.0f * std::tan(30.0f * kDeg2Rad);
  // With halfH ≈ 5.77 this gives about 10.26. Half of each to the left of and below the centre is
  // a quarter of the screen away, hence pixel (640 − 320, 360 − 180) = (320, 180) in the last
  // case.
  const float halfW = halfH * 1280.0f / 720.0f;
  const Case cases[] = {
      {{0, 2, 0}, {640, 360}},
      {{halfW, 2, 0}, {1280, 360}},      // right edge: +X is to the right
      {{0, 2 + halfH, 0}, {640, 720}},   // top edge: +Y is up
      {{-halfW * 0.5f, 2 - halfH * 0.5f, 0}, {320, 180}},
  };
  for (const Case& c : cases) {
    Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 0.01f) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.y, c.screen.y, 0.01f) << c.world.x << "," << c.world.y;
    // z is the depth along the view direction, not the distance to the eye: the point at the right
    // edge is about 14.3 units away and still gives 10.
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
  }
  EXPECT_LT(cam->WorldToScreenPoint(Vec3(0, 2, -20)).z, 0.0f);  // behind the camera
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTripForBothLenses) {
  for (bool ortho : {false, true}) {
    Camera* cam = MakeCamera(ortho ? "ortho" : "persp", Vec3(3, 4, -5), Vec3(20, 35, 0));
    cam->orthographic = ortho;
    for (Vec2 px : {Vec2(0, 0), Vec2(640, 360), Vec2(1279, 100), Vec2(17, 719)}) {
      Vec3 world = cam->ScreenToWorldPoint(Vec3(px, 12.0f));
      Vec3 back = cam->WorldToScreenPoint(world);
      EXPECT_NEAR(back.x, px.x, 0.02f) << ortho;
      EXPECT_NEAR(back.y, px.y, 0.02f) << ortho;
      EXPECT_NEAR(back.z, 12.0f, 1e-3f) << ortho;
      Ray ray = cam->ScreenPointToRay(px);
      // The point lies on the ray through that pixel.
      Vec3 toPoint = world - ray.origin;
      // For a unit direction, the length of the cross product is the point's distance from the
      // ray's line. It is also zero behind the origin, so the dot product below has to rule that
      // side out.
      EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 1e-3f) << ortho;
      EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f) << ortho;
    }
  }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
  Camera* cam = MakeCamera("cam", Vec3(0, 0, -10));
  cam->orthographic = true;
  cam->orthographicSize = 3.0f;
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, 3, 0)).y, 720.0f, 0.01f);
  EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(3.0f * 1280.0f / 720.0f, 0, 50)).x, 1280.0f, 0.01f);
}

TEST_F(CameraTest, LayerCullDistancesMaskAndViewDecideWhatIsDrawn) {
  Camera* cam = MakeCamera("cam", Vec3(0, 0, 0));
  cam->layerCullDistances[8] = 200.0f;  // as the driving camera sets layers 8 … 11
  cam->cullingMask &= ~(1u << 5);
  struct Case {
    Vec3 at;
    int layer;
    bool culled;
  };
  const Case cases[] = {
      {{0, 0, 150}, 8, false}, {{0, 0, 250}, 8, true},    // beyond its layer's distance
      {{0, 0, 250}, 0, false},                             // 0: the far plane applies
      {{0, 0, 1200}, 0, true},                             // beyond the far plane
      {{0, 0, 20}, 5, true},                               // masked out
      {{0, 0, -20}, 0, true},                              // behind the camera
      {{300, 0, 20}, 0, true},                             // off to the side
      {{0, 0, 201}, 8, false},                             // its near side is still inside
  };
  for (const Case& c : cases) {
    // Bounds takes a centre and half sizes, so the box at z 201 begins at 200, exactly the limit
    // of layer 8, and is kept.
    EXPECT_EQ(cam->IsCulled(Bounds{c.at, Vec3(1.0f)}, c.layer), c.culled) << c.at.z << " layer " << c.layer;
  }
}

TEST_F(CameraTest, SweptBoxesAreOutsideOnlyWhereNoPointOfTheirPathIsSeen) {
  // A view from 8 up, looking ahead (+Z) and a little down, as a chase camera does.
  const ViewVolume view = MakeCamera("cam", Vec3(0, 8, 0), Vec3(20, 0, 0))->viewVolume();
  struct Case {
    const char* what;
    Vec3 at;
    Vec3 sweep;
    bool outside;
  };
  // The fourth box spans z −35 to −15 at its start and 25 to 45 after its sweep of 60, so testing
  // only the start would wrongly drop it.
  const Case cases[] = {
      {"in view", {0, 2, 30}, {0, -200, 0}, false},
      {"behind, swept further back and down", {0, 2, -25}, Vec3(0, -1, -0.6f) * 200.0f, true},
      {"behind and high, swept forward into view", {0, 30, -25}, Vec3(0, -0.5f, 1) * 200.0f, false},
      {"behind, its start alone out of view", {0, 2, -25}, {0, 0, 60}, false},
      {"off to the side, swept further out", {-80, 2, 20}, Vec3(-1, -0.8f, 0) * 200.0f, true},
      {"off to the side, swept across the view", {-80, 2, 60}, Vec3(1, -0.1f, 0) * 200.0f, false},
      {"no sweep: as Outside", {0, 2, -25}, {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    const Bounds box{c.at, Vec3(1.5f, 2.0f, 10.0f)};
    EXPECT_EQ(view.SweptOutside(box, c.sweep), c.outside) << c.what;
    if (c.outside) {
      EXPECT_TRUE(view.Outside(box)) << c.what;  // never outside where the box itself is seen
    }
  }
}

TEST_F(CameraTest, MainIsTheEnabledMainCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera("first", Vec3(0.0f));
  Camera* tagged = MakeCamera("tagged", Vec3(0.0f));
  // This camera was created second, so creation order alone would not pick it.
  tagged->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->SetEnabled(true);
  // The other camera is still inactive here, so null shows that the destroyed one, though enabled
  // again, no longer counts.
  engine->DestroyImmediate(tagged->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  first->gameObject()->SetActive(true);
  first->depth = 2.0f;
  Camera* low = MakeCamera("low", Vec3(0.0f));
  low->depth = -1.0f;
  // The list runs by rising depth: low at −1 comes before first at 2, although first is older.
  std::vector<Camera*> all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], low);
  EXPECT_EQ(all[1], first);
}

}  // namespace
}  // namespace rx
