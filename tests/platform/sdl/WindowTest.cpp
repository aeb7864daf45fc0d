// Window tests: the real window, OpenGL and renderer on SDL's offscreen video driver (Mesa llvmpipe
// through EGL, no X server). They check pixels and event handling, never frame rates.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Icons.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/GlFontAtlas.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Window.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "platform/ui/UiDrawList.h"
#include "scenes/GameContent.h"
#include "scenes/TestScene.h"

namespace rx {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Rgb {
  int r, g, b;
};

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The test brings its own display: no X server needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }

  WindowTest() {
    RegisterGameContent();
    Debug::SetConsoleEnabled(false);
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    std::string error;
    window = Window::Open(WindowOptions{}, error);
    if (!window) {
      ADD_FAILURE() << "no window: " << error;
      return;
    }
    renderer = GlRenderer::Create(error);
    if (!renderer) {
      ADD_FAILURE() << "no renderer: " << error;
      return;
    }
    engine = std::make_unique<Engine>();
    engine->System<RenderSystem>().SetDrawHook([this] {
      BuildUiDrawList(ui);
      renderer->DrawFrame(engine->System<RenderSystem>(), &ui, window->width(), window->height());
    });
    SceneRegistry::Clear();
    SceneRegistry::Register(kTestSceneName, BuildTestScene);
    dir = std::filesystem::temp_directory_path() /
          ("rx_window_" + std::to_string(getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
  }

  ~WindowTest() override {
    engine.reset();
    renderer.reset();
    window.reset();
    SceneRegistry::Clear();
    PlayerPrefs::SetStore(nullptr);
    std::filesystem::remove_all(dir);
  }

  bool ready() const { return window && renderer && engine; }

  // Runs `frames` frames and returns the last one, written to a PNG file and read back from it (so the
  // file is what is checked).
  Texture Render(int frames) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < frames; ++i) {
      Input::NewFrame();
      window->PumpEvents();
      engine->Tick(kFrame);
      if (i == frames - 1) px = renderer->ReadPixels(window->width(), window->height());
      window->Present();
    }
    const std::filesystem::path file = dir / "frame.png";
    std::string error;
    EXPECT_TRUE(PngFile::Write(file, window->width(), window->height(), px, &error)) << error;
    std::optional<Texture> back = PngFile::Read(file, &error);
    EXPECT_TRUE(back) << error;
    return back ? *back : Texture{};
  }

  // Pixel at (x, y) with y counted from the TOP of the picture.
  static Rgb At(const Texture& t, int x, int y) {
    const std::uint8_t* p = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  static int Diff(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

  // The sky the renderer should show at a pixel, from the camera's ray through the pixel's centre.
  static Rgb SkyAt(const Texture& t, int x, int y) {
    Ray ray = Camera::main()->ScreenPointToRay(Vec2(x + 0.5f, static_cast<float>(t.height - y) - 0.5f));
    Vec4 c = RenderSettings::Current().skybox->ColorAt(ray.direction);
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f)};
  }

  // The text command of the UI drawn last frame whose string is `text`.
  DrawCmd2D TextCommand(const std::string& text) const {
    for (const DrawCmd2D& c : ui.cmds) {
      if (c.kind == DrawCmd2D::Kind::Text && c.text == text) return c;
    }
    ADD_FAILURE() << "no text '" << text << "' in the UI";
    return {};
  }

  std::unique_ptr<Store> store;
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<Engine> engine;
  DrawList2D ui;
  std::filesystem::path dir;
};

TEST_F(WindowTest, TestSceneShowsSkyMeshesAndText) {
  ASSERT_TRUE(ready());
  ASSERT_TRUE(engine->LoadSceneNow(kTestSceneName));
  EXPECT_EQ(Screen::width(), window->width());
  EXPECT_EQ(Screen::height(), window->height());
  Texture shot = Render(5);
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);

  // Not one colour: a picture of a scene has many.
  std::set<std::uint32_t> colours;
  for (size_t i = 0; i < shot.rgba.size(); i += 4 * 97) {
    colours.insert(static_cast<std::uint32_t>(shot.rgba[i]) << 16 | static_cast<std::uint32_t>(shot.rgba[i + 1]) << 8 |
                   shot.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 200u);

  // The top rows, right of the text panel, are the sky's gradient as the camera sees it.
  int skyMisses = 0;
  for (int y = 0; y < 6; ++y) {
    for (int x = 600; x < 1280; x += 7) {
      if (Diff(At(shot, x, y), SkyAt(shot, x, y)) > 6) ++skyMisses;
    }
  }
  EXPECT_EQ(skyMisses, 0);
  // The middle of the picture is not sky: the meshes and the ground are drawn there.
  EXPECT_GT(Diff(At(shot, 640, 500), SkyAt(shot, 640, 500)), 40);

  // The subtitle's rect holds light text pixels on the dark panel; the panel itself, below the text,
  // has none.
  DrawCmd2D sub = TextCommand("Test scene: lit meshes, sun shadows, fog, sprites, smoke and text.");
  const int x0 = static_cast<int>(sub.pos.x), x1 = static_cast<int>(sub.pos.x + sub.size.x);
  const int yTop = shot.height - static_cast<int>(sub.pos.y + sub.size.y);
  const int yBottom = shot.height - static_cast<int>(sub.pos.y);
  const Rgb panel = At(shot, x0 + 4, yBottom + 10);
  int lit = 0, total = 0;
  for (int y = yTop; y < yBottom; ++y) {
    for (int x = x0; x < x1; ++x, ++total) {
      if (Diff(At(shot, x, y), panel) > 150) ++lit;
    }
  }
  EXPECT_GT(lit, total / 25) << lit << " of " << total << " pixels differ from the panel";
  EXPECT_LT(lit, total / 2);
  EXPECT_GT(Diff(panel, SkyAt(shot, x0 + 4, yBottom + 10)), 100) << "the panel is drawn over the sky";
}

TEST_F(WindowTest, MotionBlurStillShowsTheScene) {
  ASSERT_TRUE(ready());
  ASSERT_TRUE(engine->LoadSceneNow(kTestSceneName));
  auto* blur = Camera::main()->gameObject()->AddComponent<MotionBlur>();
  blur->maximumBlur = 0.9f;
  Texture shot = Render(30);
  EXPECT_GT(engine->System<RenderSystem>().motionBlurAmount(), 0.8f);
  // Blending a still sky with itself leaves it as it was; a broken blur pass would leave black.
  int skyMisses = 0;
  for (int x = 600; x < 1280; x += 11) {
    if (Diff(At(shot, x, 2), SkyAt(shot, x, 2)) > 8) ++skyMisses;
  }
  EXPECT_EQ(skyMisses, 0);
  EXPECT_GT(Diff(At(shot, 640, 500), SkyAt(shot, 640, 500)), 40);
}

TEST_F(WindowTest, EmptyWorldClearsToBlackAndUiStillDraws) {
  ASSERT_TRUE(ready());
  SceneRegistry::Register("Empty", [](Scene&) {});
  ASSERT_TRUE(engine->LoadSceneNow("Empty"));
  DrawCmd2D box;
  box.pos = Vec2(100, 100);
  box.size = Vec2(200, 100);
  box.color = Vec4(1, 0, 0, 1);
  box.cornerRadius = 30;
  struct Painter : Behaviour {
    DrawCmd2D cmd;
    void LateUpdate() override { RenderSystem::Current().overlay.cmds.push_back(cmd); }
  };
  engine->CreateObject("painter")->AddComponent<Painter>()->cmd = box;
  Texture shot = Render(2);
  EXPECT_EQ(Diff(At(shot, 10, 10), {0, 0, 0}), 0);
  // Overlay: solid inside, the rounded corner left out, in screen pixels from the bottom-left.
  EXPECT_EQ(Diff(At(shot, 200, 720 - 150), {255, 0, 0}), 0);
  EXPECT_EQ(Diff(At(shot, 101, 720 - 199), {0, 0, 0}), 0);
  EXPECT_EQ(Diff(At(shot, 131, 720 - 199), {255, 0, 0}), 0);
}

// A 2 × 2 picture: red top-left, green top-right, blue bottom-left, white bottom-right.
std::shared_ptr<Texture> Quadrants() {
  auto t = std::make_shared<Texture>();
  t->width = t->height = 2;
  t->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  t->version = 1;
  return t;
}

TEST_F(WindowTest, TexturesShowTheRightWayRoundOnMeshesAndSprites) {
  ASSERT_TRUE(ready());
  SceneRegistry::Register("Pictures", [](Scene& s) {
    RenderSettings::Current().fog = false;
    GameObject* cam = s.Create("cam");
    cam->transform()->SetPosition(Vec3(0, 0, -10));
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 4.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Vec4(0, 0, 0, 1);
    // Left: a quad mesh with the picture (nearest filtering is not needed: the quadrants' middles are
    // sampled far from their borders).
    auto material = MakeMaterial(Vec4(1));
    material->mainTexture = Quadrants();
    material->unlit = true;
    GameObject* quad = s.Create("quad");
    quad->transform()->SetPosition(Vec3(-3, 0, 0));
    quad->AddComponent<MeshRenderer>(Meshes::Quad(Vec2(4, 4)), material);
    // Right: a sprite of the same picture.
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = material->mainTexture;
    sprite->size = Vec2(400, 400);
    GameObject* pic = s.Create("sprite");
    pic->transform()->SetPosition(Vec3(3, 0, 0));
    pic->AddComponent<SpriteRenderer>()->sprite = sprite;
  });
  ASSERT_TRUE(engine->LoadSceneNow("Pictures"));
  Texture shot = Render(2);
  Camera* cam = Camera::main();
  for (float cx : {-3.0f, 3.0f}) {
    struct Case {
      Vec2 offset;  // world units from the picture's centre
      Rgb color;
    };
    for (Case c : {Case{{-1, 1}, {255, 0, 0}}, Case{{1, 1}, {0, 255, 0}}, Case{{-1, -1}, {0, 0, 255}},
                   Case{{1, -1}, {255, 255, 255}}}) {
      Vec3 p = cam->WorldToScreenPoint(Vec3(cx + c.offset.x * 1.2f, c.offset.y * 1.2f, 0));
      Rgb seen = At(shot, static_cast<int>(p.x), shot.height - 1 - static_cast<int>(p.y));
      EXPECT_LT(Diff(seen, c.color), 60) << (cx < 0 ? "mesh" : "sprite") << " at " << c.offset.x << "," << c.offset.y
                                         << " shows " << seen.r << " " << seen.g << " " << seen.b;
    }
  }
}

TEST_F(WindowTest, UiCommandsDrawWhereTheySay) {
  ASSERT_TRUE(ready());
  SceneRegistry::Register("Empty", [](Scene&) {});
  ASSERT_TRUE(engine->LoadSceneNow("Empty"));
  struct Painter : Behaviour {
    std::vector<DrawCmd2D> cmds;
    void LateUpdate() override {
      auto& list = RenderSystem::Current().overlay.cmds;
      list.insert(list.end(), cmds.begin(), cmds.end());
    }
  };
  auto* painter = engine->CreateObject("painter")->AddComponent<Painter>();
  auto rect = [](Vec2 pos, Vec2 size, Vec4 color) {
    DrawCmd2D c;
    c.pos = pos;
    c.size = size;
    c.color = color;
    return c;
  };
  DrawCmd2D half = rect({100, 400}, {200, 50}, {1, 0, 0, 1});
  half.fill = FillKind::Horizontal;
  half.fillAmount = 0.5f;
  DrawCmd2D quarter = rect({350, 350}, {100, 100}, {0, 1, 0, 1});
  quarter.fill = FillKind::Radial360;
  quarter.fillAmount = 0.25f;  // from 12 o'clock clockwise: the top-right quarter
  DrawCmd2D panel = rect({600, 400}, {300, 100}, {0, 0, 1, 1});
  panel.sprite = Icons::Get("panel");
  panel.sliced = true;
  DrawCmd2D turned = rect({800, 440}, {200, 20}, {1, 1, 1, 1});
  turned.rotationDeg = 90.0f;
  DrawCmd2D text;
  text.kind = DrawCmd2D::Kind::Text;
  text.text = "WWWWWWWWWWWW";
  text.fontSize = 60;
  text.pos = Vec2(100, 100);
  text.size = Vec2(900, 100);
  text.wrap = false;
  text.align = TextAlign::MiddleLeft;
  text.clip = Vec4(100, 100, 150, 100);
  painter->cmds = {half, quarter, panel, turned, text};
  Texture shot = Render(2);
  // Pixels named from the bottom-left, as the commands are.
  auto px = [&](int x, int y) { return At(shot, x, shot.height - 1 - y); };
  const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
  EXPECT_EQ(Diff(px(150, 425), red), 0);
  EXPECT_EQ(Diff(px(250, 425), black), 0);  // the unfilled half
  EXPECT_EQ(Diff(px(420, 430), green), 0);
  EXPECT_EQ(Diff(px(380, 430), black), 0);
  EXPECT_EQ(Diff(px(420, 370), black), 0);
  EXPECT_EQ(Diff(px(750, 450), blue), 0);
  EXPECT_EQ(Diff(px(601, 401), black), 0);   // the sprite's rounded corner, kept at its size
  EXPECT_LT(Diff(px(604, 450), blue), 10);   // the edge stretches
  EXPECT_EQ(Diff(px(900, 530), white), 0);   // turned upright about its centre (900, 450)
  EXPECT_EQ(Diff(px(990, 450), black), 0);
  int inside = 0, outside = 0;
  for (int y = 100; y < 200; ++y) {
    for (int x = 100; x < 250; ++x) inside += Diff(px(x, y), white) < 100;
    for (int x = 260; x < 1000; ++x) outside += Diff(px(x, y), black) != 0;
  }
  EXPECT_GT(inside, 500);  // text within the clip
  EXPECT_EQ(outside, 0);   // and none beyond it
}

TEST_F(WindowTest, UiCommandsOffTheScreenAreNotSubmitted) {
  ASSERT_TRUE(ready());
  SceneRegistry::Register("Empty", [](Scene&) {});
  ASSERT_TRUE(engine->LoadSceneNow("Empty"));
  struct Painter : Behaviour {
    std::vector<DrawCmd2D> cmds;
    void LateUpdate() override {
      auto& list = RenderSystem::Current().overlay.cmds;
      list.insert(list.end(), cmds.begin(), cmds.end());
    }
  };
  auto rect = [](Vec2 pos, Vec2 size, float rotation = 0.0f) {
    DrawCmd2D c;
    c.pos = pos;
    c.size = size;
    c.rotationDeg = rotation;
    return c;
  };
  DrawCmd2D clipped = rect({100, 100}, {50, 50});
  clipped.clip = Vec4(400, 400, 100, 100);
  DrawCmd2D far = rect({-900, 300}, {400, 100});
  far.kind = DrawCmd2D::Kind::Text;
  far.text = "x";  // a short text cannot reach the screen from 500 pixels off it
  auto* painter = engine->CreateObject("painter")->AddComponent<Painter>();
  painter->cmds = {rect({-500, 100}, {400, 100}),          // a pop-up slid out to the left
                   rect({100, 800}, {200, 100}),           // and one above the screen
                   clipped,                                // wholly outside its clip rect
                   far,
                   rect({-90, 300}, {100, 20}, 90.0f),     // turned upright, it pokes in at the left
                   rect({600, 300}, {100, 100})};          // on the screen
  Render(1);
  EXPECT_EQ(renderer->lastFrame().ui.triangles, 4);  // two rects of two triangles
}

TEST(GlRendererTest, SoftwareRenderersGetNoAntiAliasingByDefault) {
  const std::pair<const char*, int> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
      {"softpipe", 0},
      {"Google SwiftShader", 0},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 4},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", 4},
  };
  for (const auto& [name, samples] : cases) {
    EXPECT_EQ(GlRenderer::DefaultMsaaSamples(name), samples) << name;
    EXPECT_EQ(GlRenderer::IsSoftwareRenderer(name), samples == 0) << name;
  }
}

TEST_F(WindowTest, AntiAliasingIsASettingThatSoftensEdges) {
  ASSERT_TRUE(ready());
  SceneRegistry::Register("Edge", [](Scene& s) {
    RenderSettings::Current().fog = false;
    GameObject* cam = s.Create("cam");
    cam->transform()->SetPosition(Vec3(0, 0, -10));
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 4.0f;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Vec4(0, 0, 0, 1);
    GameObject* quad = s.Create("quad");
    quad->transform()->SetEulerAngles(Vec3(0, 0, 17));
    auto material = MakeMaterial(Vec4(1.0f));
    material->unlit = true;
    quad->AddComponent<MeshRenderer>(Meshes::Quad(Vec2(4.0f)), material);
  });
  ASSERT_TRUE(engine->LoadSceneNow("Edge"));
  // Pixels neither black nor white: the blend along the slanted edges.
  auto blended = [&](int samples) {
    renderer->SetMsaa(samples);
    Texture shot = Render(2);
    int n = 0;
    for (size_t i = 0; i < shot.rgba.size(); i += 4) n += shot.rgba[i] > 30 && shot.rgba[i] < 225;
    return n;
  };
  EXPECT_EQ(blended(0), 0);
  EXPECT_EQ(renderer->msaa(), 0);
  EXPECT_GT(blended(4), 500);
  EXPECT_EQ(renderer->msaa(), 4);
  EXPECT_EQ(blended(0), 0);
}

// A yard lit from above: a wide ground, a box that stays and a box that is carried across the yard.
void BuildShadowYard(Scene& s) {
  RenderSettings::Current().fog = false;
  GameObject* cam = s.Create("cam");
  cam->transform()->SetPosition(Vec3(0, 30, -30));
  cam->transform()->LookAt(Vec3(0, 0, 5));
  cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
  GameObject* sun = s.Create("sun");
  sun->transform()->SetEulerAngles(Vec3(70, 20, 0));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->shadows = LightShadows::Soft;
  light->shadowStrength = 1.0f;
  GameObject* ground = s.Create("ground");
  auto* g = ground->AddComponent<MeshRenderer>(Meshes::Plane(Vec2(80.0f)), MakeMaterial(Vec4(0.8f, 0.8f, 0.8f, 1)));
  g->castShadows = false;
  GameObject* still = s.Create("still");
  still->transform()->SetPosition(Vec3(-8, 2, 5));
  still->AddComponent<MeshRenderer>(Meshes::Box(Vec3(3.0f)), MakeMaterial(Vec4(0.8f, 0.2f, 0.2f, 1)));
  GameObject* moving = s.Create("moving");
  moving->transform()->SetPosition(Vec3(8, 2, -5));
  moving->AddComponent<MeshRenderer>(Meshes::Box(Vec3(3.0f)), MakeMaterial(Vec4(0.2f, 0.2f, 0.8f, 1)));
  struct Carry : Behaviour {
    void Update() override { transform()->Translate(Vec3(0, 0, 0.35f), Space::World); }
  };
  moving->AddComponent<Carry>();
}

TEST_F(WindowTest, TheShadowCacheKeepsStillCastersAndMovingOnesLeaveNoShadowBehind) {
  ASSERT_TRUE(ready());
  SceneRegistry::Register("Yard", BuildShadowYard);
  ASSERT_TRUE(engine->LoadSceneNow("Yard"));
  auto run = [&](int count) {
    std::vector<GlFrameStats> frames;
    for (int i = 0; i < count; ++i) {
      Input::NewFrame();
      window->PumpEvents();
      engine->Tick(kFrame);
      window->Present();
      frames.push_back(renderer->lastFrame());
    }
    return frames;
  };
  auto count = [](const std::vector<GlFrameStats>& frames, bool GlFrameStats::*flag) {
    int n = 0;
    for (const GlFrameStats& f : frames) n += f.*flag ? 1 : 0;
    return n;
  };
  // The same moment drawn by a renderer with no cache: how many pixels differ. Shadow edges may fall a
  // texel apart (the two maps are placed differently); a left-behind shadow would be thousands.
  auto differFromUncached = [&] {
    Texture cached = Render(1);
    std::string error;
    std::unique_ptr<GlRenderer> fresh = GlRenderer::Create(error);
    EXPECT_TRUE(fresh) << error;
    if (!fresh) return 1 << 30;
    fresh->DrawFrame(engine->System<RenderSystem>(), nullptr, window->width(), window->height());
    std::vector<std::uint8_t> px = fresh->ReadPixels(window->width(), window->height());
    int differ = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
      differ += std::abs(px[i] - cached.rgba[i]) + std::abs(px[i + 1] - cached.rgba[i + 1]) +
                    std::abs(px[i + 2] - cached.rgba[i + 2]) > 40;
    }
    return differ;
  };

  // Drawn whole once, at the start; the still box, come to rest, is then drawn into the cache on its
  // own; after that a frame draws only the moving box's shadow.
  std::vector<GlFrameStats> frames = run(70);
  EXPECT_EQ(count(frames, &GlFrameStats::shadowCacheRedrawn), 1);
  EXPECT_TRUE(frames.front().shadowCacheRedrawn);
  EXPECT_GE(count(frames, &GlFrameStats::shadowCacheUpdated), 1);
  EXPECT_FALSE(frames.back().shadowCacheRedrawn || frames.back().shadowCacheUpdated);
  EXPECT_EQ(frames.back().shadow.triangles, 12);
  // The moving box's shadow went with it (no trace where it was 25 units back), and the still box's
  // is where it was.
  EXPECT_LT(differFromUncached(), 800) << "pixels differing from an uncached drawing";

  // The still box hides: it leaves the cache without the cache being drawn whole, and its shadow goes.
  GameObject::Find("still")->SetActive(false);
  frames = run(3);
  EXPECT_EQ(count(frames, &GlFrameStats::shadowCacheRedrawn), 0);
  EXPECT_TRUE(frames.front().shadowCacheUpdated);
  EXPECT_LT(differFromUncached(), 800) << "pixels differing from an uncached drawing, the still box hidden";
}

// At night: a wide ground of many cells (the renderer splits it into clusters) under two coloured
// lamps far apart, no sun. Each lamp lights the ground under it in its own colour, and only there.
void BuildLampYard(Scene& s) {
  RenderSettings& settings = RenderSettings::Current();
  settings.fog = false;
  settings.ambientIntensity = 0.1f;
  GameObject* cam = s.Create("cam");
  cam->transform()->SetPosition(Vec3(0, 70, -1));
  cam->transform()->LookAt(Vec3(0, 0, 0));
  Camera* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  c->farClipPlane = 200.0f;
  MeshPtr mesh = Meshes::Plane(Vec2(120.0f), 16);
  s.Create("ground")->AddComponent<MeshRenderer>(mesh, MakeMaterial(Vec4(0.9f, 0.9f, 0.9f, 1)));
  const std::pair<Vec3, Vec4> lamps[] = {{Vec3(-35, 4, 0), Vec4(1, 0.1f, 0.1f, 1)}, {Vec3(35, 4, 0), Vec4(0.1f, 0.1f, 1, 1)}};
  for (const auto& [at, colour] : lamps) {
    GameObject* lamp = s.Create("lamp");
    lamp->transform()->SetPosition(at);
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = colour;
    light->intensity = 2.0f;
    light->range = 12.0f;
  }
}

TEST_F(WindowTest, LampsLightTheGroundUnderThemInTheirOwnColourAndNothingElse) {
  ASSERT_TRUE(ready());
  SceneRegistry::Register("Lamps", BuildLampYard);
  ASSERT_TRUE(engine->LoadSceneNow("Lamps"));
  const Texture t = Render(2);
  auto at = [&](const Vec3& world) {
    const Vec3 p = Camera::main()->WorldToScreenPoint(world);
    return At(t, static_cast<int>(p.x), t.height - 1 - static_cast<int>(p.y));
  };
  const Rgb red = at(Vec3(-35, 0, 0)), blue = at(Vec3(35, 0, 0)), between = at(Vec3(0, 0, 0));
  EXPECT_GT(red.r, 120);
  EXPECT_GT(red.r, red.b * 3) << "under the red lamp";
  EXPECT_GT(blue.b, 120);
  EXPECT_GT(blue.b, blue.r * 3) << "under the blue lamp";
  EXPECT_LT(between.r + between.g + between.b, 90) << "half way between, beyond both lamps' reach";
  // Just inside each lamp's reach on the far side from the other: its own colour, dimmer.
  const Rgb redEdge = at(Vec3(-44, 0, 0)), blueEdge = at(Vec3(44, 0, 0));
  EXPECT_GT(redEdge.r, redEdge.b);
  EXPECT_LT(redEdge.r, red.r);
  EXPECT_GT(blueEdge.b, blueEdge.r);
  EXPECT_LT(blueEdge.b, blue.b);
}

// A sunny, foggy yard of flat faces: a wide ground of many cells and a box standing on it, matte, in
// shadow and fog. `perPixel` draws them two-sided, which the renderer lights pixel by pixel.
void BuildFlatYard(Scene& s, bool perPixel) {
  RenderSettings& settings = RenderSettings::Current();
  settings.fog = true;
  settings.fogStartDistance = 10.0f;
  settings.fogEndDistance = 90.0f;
  settings.fogColor = Vec4(0.7f, 0.75f, 0.8f, 1.0f);
  GameObject* cam = s.Create("cam");
  cam->transform()->SetPosition(Vec3(0, 12, -30));
  cam->transform()->LookAt(Vec3(0, 0, 10));
  cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
  GameObject* sun = s.Create("sun");
  sun->transform()->SetEulerAngles(Vec3(50, 30, 0));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->shadows = LightShadows::Soft;
  light->shadowStrength = 0.8f;
  constexpr int kCells = 24;
  MeshPtr mesh = Meshes::Plane(Vec2(120.0f), kCells);
  // A checker of two greens, a colour a grid point.
  for (size_t k = 0; k < mesh->vertices.size(); ++k) {
    const int ix = static_cast<int>(k % (kCells + 1)), iz = static_cast<int>(k / (kCells + 1));
    mesh->vertices[k].color = Vec4(0.5f + 0.4f * static_cast<float>((ix + iz) % 2), 0.8f, 0.4f, 1.0f);
  }
  ++mesh->version;
  auto matte = [perPixel](const Vec4& colour) {
    MaterialPtr m = MakeMaterial(colour);
    m->smoothness = 0.0f;
    m->doubleSided = perPixel;
    return m;
  };
  s.Create("ground")->AddComponent<MeshRenderer>(mesh, matte(Vec4(1.0f)))->castShadows = false;
  GameObject* box = s.Create("box");
  box->transform()->SetPosition(Vec3(-3, 3, 5));
  box->transform()->SetEulerAngles(Vec3(0, 30, 0));
  box->AddComponent<MeshRenderer>(Meshes::Box(Vec3(6.0f)), matte(Vec4(0.8f, 0.3f, 0.2f, 1)));
}

TEST_F(WindowTest, FlatFacesLitAtTheirCornersLookAsLitPixelByPixel) {
  ASSERT_TRUE(ready());
  Texture shots[2];
  for (bool perPixel : {false, true}) {
    SceneRegistry::Register("Yard", [perPixel](Scene& s) { BuildFlatYard(s, perPixel); });
    ASSERT_TRUE(engine->LoadSceneNow("Yard"));
    shots[perPixel ? 1 : 0] = Render(3);
  }
  const Texture& corners = shots[0];
  const Texture& pixels = shots[1];
  ASSERT_EQ(corners.rgba.size(), pixels.rgba.size());
  // The box, its shadow and the fogged far ground are all in the picture.
  auto at = [&](const Vec3& world) {
    const Vec3 p = Camera::main()->WorldToScreenPoint(world);
    return At(pixels, static_cast<int>(p.x), pixels.height - 1 - static_cast<int>(p.y));
  };
  const Rgb boxFace = at(Vec3(-3, 4, 2)), farGround = at(Vec3(0, 0, 58)), near = at(Vec3(8, 0, -10));
  EXPECT_GT(boxFace.r, boxFace.g + 40) << "the box";
  EXPECT_LT(Diff(farGround, Rgb{178, 191, 204}), 30) << "the fog far off";
  EXPECT_GT(near.g, near.b + 60) << "the ground near by";
  long long total = 0;
  int off = 0;
  for (size_t i = 0; i < pixels.rgba.size(); i += 4) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) {
      const int d = std::abs(pixels.rgba[i + c] - corners.rgba[i + c]);
      total += d;
      most = std::max(most, d);
    }
    off += most > 3;
  }
  const double pixelCount = static_cast<double>(pixels.rgba.size() / 4);
  EXPECT_LT(static_cast<double>(total) / (pixelCount * 3.0), 0.3) << "mean difference per channel";
  EXPECT_LT(off, static_cast<int>(pixelCount / 500)) << "pixels more than 3 apart";
}

// Draws `cmds` over the world of `rs` (a camera-less one: nothing) and returns the picture.
Texture DrawUiOnly(GlRenderer& renderer, Window& window, const RenderSystem& rs, const std::vector<DrawCmd2D>& cmds) {
  DrawList2D list;
  list.cmds = cmds;
  renderer.DrawFrame(rs, &list, window.width(), window.height());
  Texture t;
  t.width = window.width();
  t.height = window.height();
  t.rgba = renderer.ReadPixels(t.width, t.height);
  return t;
}

TEST_F(WindowTest, OutlinedTextLooksAsItsEightCopiesUnderTheTextWould) {
  ASSERT_TRUE(ready());
  const RenderSystem& world = engine->System<RenderSystem>();
  DrawCmd2D back;
  back.pos = Vec2(0, 0);
  back.size = Vec2(1280, 720);
  back.color = Vec4(0.45f, 0.6f, 0.8f, 1.0f);
  DrawCmd2D text;
  text.kind = DrawCmd2D::Kind::Text;
  text.text = "Outlined 03:15 Wg";
  text.fontSize = 47.0f;  // an outline 2.35 pixels thick: its diagonal copies fall between pixels
  text.bold = true;
  text.pos = Vec2(100, 300);
  text.size = Vec2(1000, 120);
  text.align = TextAlign::MiddleLeft;
  text.color = Vec4(1.0f, 0.85f, 0.2f, 1.0f);
  text.outline = Vec4(0.0f, 0.0f, 0.0f, 0.75f);
  // Other glyphs of the same face fill the atlas's first row first: a glyph on the page's top edge
  // reads its own top row again above it (the texture's edge is clamped), one drawn elsewhere blank.
  DrawCmd2D primer = text;
  primer.text = "ABCDEFGHIJKLMNPQRSTUVXYZabcfhjkmopqrsvwxyz246789";
  primer.outline = Vec4(0.0f);
  primer.pos = Vec2(0, 600);
  DrawUiOnly(*renderer, *window, world, {primer});
  const Texture made = DrawUiOnly(*renderer, *window, world, {back, text});

  // A renderer asked for outlines of more alphas than it makes pictures of draws the eight copies.
  std::string error;
  std::unique_ptr<GlRenderer> copies = GlRenderer::Create(error);
  ASSERT_TRUE(copies) << error;
  std::vector<DrawCmd2D> others{primer};
  for (size_t i = 0; i < GlFontAtlas::kOutlineAlphas; ++i) {
    DrawCmd2D other = text;
    other.text = "x";
    other.fontSize = 20.0f;
    other.pos = Vec2(100, 600);
    other.outline.a = 0.1f + 0.05f * static_cast<float>(i);
    others.push_back(other);
  }
  DrawUiOnly(*copies, *window, world, others);
  const Texture eight = DrawUiOnly(*copies, *window, world, {back, text});

  int outlined = 0, off = 0, worst = 0;
  for (size_t i = 0; i < made.rgba.size(); i += 4) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(made.rgba[i + c] - eight.rgba[i + c]));
    worst = std::max(worst, most);
    off += most > 4;
    outlined += eight.rgba[i] < 40 && eight.rgba[i + 2] < 60;  // dark: the outline
  }
  EXPECT_GT(outlined, 2000) << "the outline is there";
  EXPECT_LT(off, outlined / 50) << "pixels more than 4 apart";
  EXPECT_LE(worst, 10);
}

TEST_F(WindowTest, EventsReachInputInSurfacePixelsFromTheBottomLeft) {
  ASSERT_TRUE(ready());
  ASSERT_TRUE(engine->LoadSceneNow(kTestSceneName));
  struct PauseProbe : Behaviour {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  };
  auto* probe = engine->CreateObject("probe")->AddComponent<PauseProbe>();
  SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
  ASSERT_NE(sdlWindow, nullptr);
  const Uint32 id = SDL_GetWindowID(sdlWindow);

  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.windowID = id;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = 100;
  down.button.y = 50;
  SDL_PushEvent(&down);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = id;
  key.key.keysym.sym = SDLK_w;
  SDL_PushEvent(&key);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.windowID = id;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.25f;
  SDL_PushEvent(&finger);
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_PushEvent(&pad);
  SDL_Event trigger{};
  trigger.type = SDL_CONTROLLERAXISMOTION;
  trigger.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  trigger.caxis.value = 32767;
  SDL_PushEvent(&trigger);
  Input::NewFrame();
  window->PumpEvents();
  EXPECT_TRUE(Input::GetPadButton(PadButton::A));
  EXPECT_FLOAT_EQ(Input::padRightTrigger(), 1.0f);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 720 - 50));
  EXPECT_TRUE(Input::GetKey(Key::W));
  bool fingerSeen = false;
  for (const Touch& t : Input::touches()) {
    if (t.fingerId != Input::kMouseFinger) {
      fingerSeen = true;
      EXPECT_EQ(t.position, Vec2(320, 540));
    }
  }
  EXPECT_TRUE(fingerSeen);

  // Focus loss lets go of everything and tells the components; focus regained tells them again.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = id;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  Input::NewFrame();
  window->PumpEvents();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_EQ(Input::touchCount(), 0);
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&focus);
  window->PumpEvents();
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  Input::Reset();
}

TEST(SdlInputTest, KeysMapByTheirLabels) {
  struct Case {
    std::int32_t sdl;
    Key key;
  };
  const Case cases[] = {{SDLK_w, Key::W}, {SDLK_s, Key::S}, {SDLK_a, Key::A}, {SDLK_z, Key::Z}, {SDLK_0, Key::Num0},
                        {SDLK_9, Key::Num9}, {SDLK_SPACE, Key::Space}, {SDLK_ESCAPE, Key::Escape},
                        {SDLK_AC_BACK, Key::Escape}, {SDLK_F11, Key::F11}, {SDLK_LEFT, Key::Left},
                        {SDLK_F1, Key::Unknown}};
  for (const Case& c : cases) EXPECT_EQ(SdlInput::KeyFromSdl(c.sdl), c.key) << c.sdl;
}

}  // namespace
}  // namespace rx
