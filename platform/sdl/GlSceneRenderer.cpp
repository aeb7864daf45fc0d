/*
 * Draws the world as each camera sees it. Draw picks a target (multisampled, scene texture or
 * screen), runs DrawCamera for every camera, then resolves, blurs or copies the result to the back
 * buffer. DrawCamera settles the sun, the shadow map and the lamps first, because culling, the
 * choice of shader and the uniforms read them; opaque meshes, the sky and see-through things
 * follow. Builds of the lit shader are made on demand by key, and litReady_ tracks which have this
 * camera's uniforms. A world standing still is shown again from a kept framebuffer.
 */
#include "platform/sdl/GlSceneRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/GlShaders.h"
#include "platform/sdl/GlVertexLayout.h"

namespace rx {
namespace {

// Meshes with edges longer than this (metres, as drawn) take the fog's distance pixel by pixel: across
// shorter ones the distance interpolated from the corners is off by well under a colour step of fog.
constexpr float kVertexFogEdge = 30.0f;
// Within this distance (metres) curved faces are lit pixel by pixel (see DrawMesh).
constexpr float kPixelLitReach = 50.0f;
// The opaque meshes are handed to the driver in this many parts (see DrawCamera).
constexpr int kOpaqueParts = 3;

// The lit shader is built for a few counts of lamps in reach (0, 2, 4 or all): a software renderer
// compiles a build the first time it draws with it, tens of milliseconds, and a slot left empty costs
// a pixel one comparison.
int LightSlots(int lights) { return lights <= 0 ? 0 : lights <= 2 ? 2 : lights <= 4 ? 4 : Light::kMaxLocalLights; }

void SetMat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }

// Allocates storage without filling it; the caller owns the texture and has to delete it. The
// linear filter matters even for same-size copies: with one level only, the default mipmap filter
// would leave the texture incomplete.
GLuint MakeColorTarget(int w, int h) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return tex;
}

// Whether the first camera clears (or paints, with its sky) every pixel: then nothing need be cleared
// before it.
bool FirstCameraCoversView(const std::vector<Camera*>& cams) {
  if (cams.empty()) return false;
  const Camera& c = *cams.front();
  // The rect is x, y, width and height as fractions of the view. A half-width camera (0, 0, 0.5,
  // 1) fails, as 0 + 0.5 is below 1, so Draw clears the whole view first.
  const bool full = c.rect.x <= 0.0f && c.rect.y <= 0.0f && c.rect.x + c.rect.z >= 1.0f && c.rect.y + c.rect.w >= 1.0f;
  return full && (c.clearFlags == CameraClearFlags::Skybox || c.clearFlags == CameraClearFlags::SolidColor);
}

// Source and destination have one size, as resolving a multisampled buffer demands. The scissor
// test clips a blit too, and both framebuffer bindings are left changed.
void Blit(GLuint from, GLuint to, int width, int height) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace

std::unique_ptr<GlSceneRenderer> GlSceneRenderer::Create(GlResources& resources, std::string& error) {
  std::unique_ptr<GlSceneRenderer> r(new GlSceneRenderer(resources));
  if (!r->Init(error)) return nullptr;
  return r;
}

bool GlSceneRenderer::Init(std::string& error) {
  // The usual builds by day, so that a shader that does not build is told at start-up.
  LitKey plain;
  plain.sun = plain.fog = true;
  LitKey textured = plain;
  textured.textured = true;
  // The checks stop at the first build that fails, so `error` is left with that one's message.
  if (!LitVariant(plain, error) || !LitVariant(textured, error) ||
      !sky_.Build("sky", glsl::kSkyVertex, glsl::kSkyFragment, error) ||
      !batch_.Build("batch", glsl::kBatchVertex, glsl::kBatchFragment, error) ||
      !blend_.Build("blur", glsl::kFullscreenVertex, glsl::kBlendFragment, error) ||
      !copy_.Build("copy", glsl::kFullscreenVertex, glsl::kCopyFragment, error)) {
    return false;
  }
  // A core profile needs some vertex array bound even when no attributes are read, as for the sky
  // and the blur.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &batchVao_);
  glGenBuffers(1, &batchVbo_);
  glBindVertexArray(batchVao_);
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  static const GlVertexLayout kBatchLayout(sizeof(BatchVertex), {{0, 3, offsetof(BatchVertex, pos)},
                                                                  {1, 2, offsetof(BatchVertex, uv)},
                                                                  {2, 4, offsetof(BatchVertex, color)}});
  ApplyVertexLayout(kBatchLayout);
  glBindVertexArray(0);

  // A soft round dot for particles: full in the middle, fading to nothing at the rim.
  constexpr int kDot = 64;
  std::vector<std::uint8_t> dot(kDot * kDot * 4);
  for (int y = 0; y < kDot; ++y) {
    for (int x = 0; x < kDot; ++x) {
      // Pixel centres are mapped to −1 … 1: x = 0 gives 0.5 / 64 × 2 − 1, about −0.984. A corner
      // pixel then lies about 1.39 from the middle, where the alpha would be negative without the
      // clamp.
      float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.0f - 1.0f;
      float dy = (static_cast<float>(y) + 0.5f) / kDot * 2.0f - 1.0f;
      float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      std::uint8_t* p = &dot[static_cast<size_t>((y * kDot + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      // The exponent below 1 lifts the middle of the fade: half way out, 0.5 becomes about 0.574,
      // stored as 146 instead of 128.
      p[3] = static_cast<std::uint8_t>(std::lround(std::pow(a, 0.8f) * 255.0f));
    }
  }
  glGenTextures(1, &particleTexture_);
  glBindTexture(GL_TEXTURE_2D, particleTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kDot, kDot, 0, GL_RGBA, GL_UNSIGNED_BYTE, dot.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  shadows_ = GlShadowMap::Create(resources_, error);
  return shadows_ != nullptr;
}

GlSceneRenderer::~GlSceneRenderer() {
  FreeTargets();
  glDeleteTextures(1, &particleTexture_);
  glDeleteBuffers(1, &batchVbo_);
  glDeleteVertexArrays(1, &batchVao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

// One sample counts as none. Asking for 8 where the driver offers 4 gives 4. No target is touched
// here: EnsureMsaaTarget sees the changed count in the next Draw that renders and rebuilds its
// buffers.
void GlSceneRenderer::SetMsaa(int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  msaa_ = samples <= 1 ? 0 : std::min(samples, static_cast<int>(most));
  if (msaa_ <= 1) msaa_ = 0;
}

// Setting the world moving drops the kept view, so the next standstill starts with a freshly drawn
// one.
void GlSceneRenderer::SetWorldStill(bool still) {
  still_ = still;
  if (!still) stillFbo_ = 0;
}

void GlSceneRenderer::Draw(const RenderSystem& rs, int width, int height, GlFrameStats& stats) {
  // The kept view serves only at its own size; after a resize the frame is drawn in full and kept
  // again. The one blit counts as a draw call without triangles.
  if (still_ && stillFbo_ && width == stillWidth_ && height == stillHeight_) {
    Blit(stillFbo_, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    stats.screen.Add(0);
    return;
  }
  const float blur = rs.motionBlurAmount();
  const bool blurring = blur > 0.001f && width > 0 && height > 0;
  const bool multisampled = msaa_ > 0 && width > 0 && height > 0;
  // A view to keep is drawn into the scene texture (when no blur leaves it in a history texture).
  const bool keep = still_ && width > 0 && height > 0;
  // A history from before a spell without blur would mix an old view into the first blurred frame.
  if (!blurring) historyValid_ = false;
  // A multisampled view needs the scene texture as well, because it is resolved into it. These
  // calls can leave framebuffer 0 bound and drop the kept view, so the target is bound after them.
  if (blurring || multisampled || keep) EnsureSceneTarget(width, height);
  if (blurring) EnsureBlurHistory(width, height);
  if (multisampled) EnsureMsaaTarget(width, height);
  // Where the view is drawn: the multisampled target, the scene texture (for the blur, or to keep), or
  // the screen.
  const GLuint target = multisampled ? msaaFbo_ : (blurring || keep) ? sceneFbo_ : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  // A depth clear obeys the depth mask: with writing off, the old depths would stay.
  glDepthMask(GL_TRUE);
  const std::vector<Camera*> cams = Camera::allCameras();
  if (!FirstCameraCoversView(cams)) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const Camera* cam : cams) DrawCamera(rs, *cam, width, height, target, stats);

  // The last camera's rectangle must not clip the blits below.
  glDisable(GL_SCISSOR_TEST);
  if (multisampled) {
    Blit(msaaFbo_, sceneFbo_, width, height);
    stats.screen.Add(0);
  }
  if (blurring) {
    ComposeBlur(blur, width, height, stats.screen);
  } else if (multisampled || keep) {
    Blit(sceneFbo_, 0, width, height);
    stats.screen.Add(0);
  }
  if (keep) {
    // ComposeBlur has just made historyCurrent_ the finished picture. stillFbo_ only borrows the
    // name; whatever deletes these framebuffers sets it to 0.
    stillFbo_ = blurring ? historyFbo_[historyCurrent_] : sceneFbo_;
    stillWidth_ = width;
    stillHeight_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}

// The lamp count takes the low four bits, so it has to stay below 16, and each flag has a bit of
// its own. Two lamps with sun and fog give 2 + 32 + 128 = 162.
unsigned GlSceneRenderer::LitKey::Index() const {
  return static_cast<unsigned>(lights) | (textured ? 1u << 4 : 0u) | (sun ? 1u << 5 : 0u) | (shadowed ? 1u << 6 : 0u) |
         (fog ? 1u << 7 : 0u) | (unlit ? 1u << 8 : 0u) | (vertexLit ? 1u << 9 : 0u) | (pixelFog ? 1u << 10 : 0u) |
         (lightmapped ? 1u << 11 : 0u);
}

// Returns the build for `key`, compiling it on first use. The map holds owning pointers, so the
// returned address stays good while other builds are added. A failed build's slot is erased, so
// asking again tries again.
GlSceneRenderer::LitProgram* GlSceneRenderer::LitVariant(const LitKey& key, std::string& error) {
  std::unique_ptr<LitProgram>& slot = litPrograms_[key.Index()];
  if (!slot) {
    auto p = std::make_unique<LitProgram>();
    auto define = [](const char* name, int value) { return std::string("#define ") + name + " " + std::to_string(value) + "\n"; };
    const std::string defines = define("LIGHT_COUNT", key.lights) + define("TEXTURED", key.textured) +
                                define("SUN", key.sun) + define("SHADOWED", key.shadowed) + define("FOG", key.fog) +
                                define("UNLIT", key.unlit) + define("VERTEX_LIT", key.vertexLit) +
                                define("PIXEL_FOG", key.pixelFog) + define("LIGHTMAPPED", key.lightmapped);
    if (!p->shader.Build("lit", glsl::kLitVertex, glsl::kLitFragment, error, defines)) {
      litPrograms_.erase(key.Index());
      return nullptr;
    }
    p->key = key;
    // Locations of what changes between meshes are looked up once here; what is set once per
    // camera is looked up by name in SetLitUniforms.
    p->model = p->shader.Loc("uModel");
    p->normalMatrix = p->shader.Loc("uNormalMatrix");
    p->color = p->shader.Loc("uColor");
    p->emission = p->shader.Loc("uEmission");
    p->uvScale = p->shader.Loc("uUvScale");
    p->uvOffset = p->shader.Loc("uUvOffset");
    p->smoothness = p->shader.Loc("uSmoothness");
    p->lightPosRange = p->shader.Loc("uLightPosRange");
    p->lightColor = p->shader.Loc("uLightColor");
    p->lightDirCos = p->shader.Loc("uLightDirCos");
    p->lightmapST = p->shader.Loc("uLightmapST");
    slot = std::move(p);
  }
  return slot.get();
}

// Makes a build current and gives it this camera's uniforms on its first use. Returns null only
// when the build without lamps fails too. It reads frameRs_ and frameCam_, so DrawCamera must have
// set them.
GlSceneRenderer::LitProgram* GlSceneRenderer::UseLit(LitKey key) {
  std::string error;
  if (lights_.count == 0) key.lights = 0;
  LitProgram* p = LitVariant(key, error);
  if (!p) {
    // The variants without lights are built at start-up; one with lights should build as well, but
    // never leave a frame black.
    if (!litFailureLogged_) Debug::LogError("renderer: " + error);
    litFailureLogged_ = true;
    // With the count at 0 the rest of this camera's meshes go without lamps as well; GatherLights
    // fills the list again for the next camera.
    lights_.count = 0;
    litReady_.clear();
    key.lights = 0;
    p = LitVariant(key, error);
    if (!p) return nullptr;
  }
  p->shader.Use();
  // A program keeps its uniforms while others are in use, so once per camera is enough. glUniform
  // calls act on the current program, hence Use before SetLitUniforms.
  if (std::find(litReady_.begin(), litReady_.end(), p) == litReady_.end()) {
    SetLitUniforms(*p, *frameRs_, *frameCam_);
    litReady_.push_back(p);
  }
  return p;
}

void GlSceneRenderer::DrawCamera(const RenderSystem& rs, const Camera& cam, int width, int height, GLuint target,
                                 GlFrameStats& stats) {
  const Vec4 r = cam.rect;
  const GLint vx = static_cast<GLint>(std::lround(r.x * static_cast<float>(width)));
  const GLint vy = static_cast<GLint>(std::lround(r.y * static_cast<float>(height)));
  // At least one pixel a side: a width of 0.0001 in a view of 1280 rounds to 0, and the camera
  // would draw nothing.
  const GLsizei vw = std::max(1, static_cast<GLsizei>(std::lround(r.z * static_cast<float>(width))));
  const GLsizei vh = std::max(1, static_cast<GLsizei>(std::lround(r.w * static_cast<float>(height))));

  // The shadow pass needs the sun's direction, and the culling below needs to know whether there
  // are shadows.
  PrepareSun(rs);
  if (sun_.shadows) {
    CountPixels(stats.shadow);
    shadows_->Render(rs, cam, sun_.direction, stats);
    StopCounting();
  }

  // The shadow pass draws into its own map, so the target, viewport and scissor are set after it.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  // The viewport does not limit glClear; the scissor keeps this camera's clears inside its
  // rectangle.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const RenderSettings& settings = rs.settings;
  // The sky is drawn after the opaque meshes, only where none of them is: its pixels are not shaded
  // twice, and no colour clear is needed under it.
  const bool sky = cam.clearFlags == CameraClearFlags::Skybox && settings.skybox;
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
      // A skybox camera without a sky material falls through to the colour clear, so that its
      // rectangle is still filled.
      if (sky) {
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      }
      [[fallthrough]];
    case CameraClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the colours of the cameras before it and draws over them.
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  const Vec3 eye = cam.transform()->position();
  GatherLights(rs, eye);
  // The view, lamps and shadow matrix differ per camera, so every build must get its uniforms
  // afresh.
  litReady_.clear();
  // Borrowed for this call: UseLit and DrawMesh read them, and the next camera overwrites them.
  frameRs_ = &rs;
  frameCam_ = &cam;
  // Without fog the reach is infinite, so the distance tests below reject nothing. The last member
  // is the box the shadow map covers, rebuilt from its matrix, so it must be read after the shadow
  // pass.
  const ViewTest view{cam.viewVolume(), eye,
                      settings.fog && settings.fogEndDistance > 0.0f ? settings.fogEndDistance
                                                                     : std::numeric_limits<float>::infinity(),
                      settings.fog, sun_.shadows, ViewVolume::FromMatrix(shadows_->viewProjection())};
  // A layer outside the mask's range is not masked; checking the range first also keeps the shift
  // defined.
  auto masked = [&](int layer) {
    return layer >= 0 && layer < Camera::kLayerCount && !(cam.cullingMask & (1u << layer));
  };

  std::vector<Opaque> opaque;
  std::vector<Transparent> transparent;
  static const Material kDefault;
  for (const MeshRenderer* m : rs.meshRenderers()) {
    if (!m->mesh || !m->isActiveAndEnabled()) continue;
    const int layer = m->gameObject()->layer;
    if (masked(layer)) continue;
    const Bounds bounds = m->worldBounds();
    const float distance = bounds.DistanceTo(eye);
    // `distance` runs to the nearest point of the bounds, so a mesh is dropped only when all of it
    // lies past the fog's end.
    if (distance > view.fogReach || view.volume.Culls(bounds, cam.CullDistance(layer))) continue;
    const Material* mat = m->material ? m->material.get() : &kDefault;
    if (mat->transparent()) {
      // See-through things are sorted by the distance of their centres, opaque ones by their
      // nearest point.
      transparent.push_back({m->sortingOrder, glm::length(bounds.center - eye), m, nullptr, nullptr});
      continue;
    }
    const GlMesh* gl = resources_.MeshFor(m->mesh);
    const GlMesh* standIn = m->lodMesh && m->lodDistance > 0.0f ? resources_.MeshFor(m->lodMesh) : nullptr;
    if (gl) opaque.push_back({m, mat, gl, standIn, m->transform()->localToWorldMatrix(), bounds, distance});
  }
  // The light-mapped meshes (the ground under everything) first, handed to the driver at once: their
  // pixels are the frame's dearest to shade (texture, light map and shadow lookups) and are shaded
  // while this thread prepares the rest, instead of at the end of the frame; the few of them shaded in
  // vain under trees and houses cost less than that wait. Then plain vertex-colour meshes, then
  // textured ones (one change of program), each near to far: what is hidden behind nearer things
  // fails the depth test before it is shaded.
  const std::vector<std::shared_ptr<Texture>>& lightmaps = rs.settings.lightmaps;
  auto lightmapped = [&](const Opaque& o) {
    const auto i = static_cast<size_t>(o.renderer->lightmapIndex);
    return !o.material->unlit && o.renderer->lightmapIndex >= 0 && i < lightmaps.size() && lightmaps[i] != nullptr;
  };
  for (Opaque& o : opaque) o.first = lightmapped(o);
  // Example: a light-mapped mesh at 90 m, a plain one at 40 m and a textured one at 5 m are drawn
  // in that order, since distance counts only within a group.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Opaque& a, const Opaque& b) {
    if (a.first != b.first) return a.first;
    const bool at = a.material->mainTexture != nullptr, bt = b.material->mainTexture != nullptr;
    return at != bt ? bt : a.distance < b.distance;
  });

  glEnable(GL_DEPTH_TEST);
  // Equal depths must pass, or the sky, drawn at the far plane over a cleared depth of 1, would
  // vanish.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  CountPixels(stats.opaque);
  // A software renderer sorts the triangles into tiles on this thread and shades them on its own
  // threads only once the work is flushed: handed over in parts (by last frame's count of triangles),
  // the first parts are shaded while the later ones are still being sorted.
  const long long before = stats.opaque.triangles;
  int handedOver = 0;
  for (const Opaque& o : opaque) {
    DrawMesh(*o.renderer, *o.material, *o.gl, o.standIn, o.model, o.bounds, view, stats.opaque);
    // Flushes after the last light-mapped mesh. The test for the list's last element comes first,
    // because `&o + 1` may not be read there.
    if (o.first && (&o == &opaque.back() || !(&o + 1)->first)) glFlush();
    const long long drawn = stats.opaque.triangles - before;
    // With 90000 triangles last time, the first flush comes once more than 30000 are drawn and the
    // second past 60000; the third part goes out with whatever flushes next. Multiplying instead
    // of dividing keeps this exact in integers.
    if (handedOver < kOpaqueParts - 1 && drawn * kOpaqueParts > lastOpaqueTriangles_ * (handedOver + 1)) {
      glFlush();
      ++handedOver;
    }
  }
  // The stats add up over all cameras of a frame, so only this camera's share is kept. With
  // several cameras, each is divided by the count of the one drawn before it.
  lastOpaqueTriangles_ = stats.opaque.triangles - before;
  StopCounting();
  glDisable(GL_CULL_FACE);
  if (sky) {
    CountPixels(stats.screen);
    DrawSky(rs, cam, stats.screen);
    StopCounting();
  }

  for (const SpriteRenderer* s : rs.spriteRenderers()) {
    if (!s->sprite || !s->isActiveAndEnabled()) continue;
    const int layer = s->gameObject()->layer;
    const Bounds bounds = s->worldBounds();
    if (masked(layer) || bounds.DistanceTo(eye) > view.fogReach || view.volume.Culls(bounds, cam.CullDistance(layer))) {
      continue;
    }
    transparent.push_back({s->sortingOrder, glm::length(bounds.center - eye), nullptr, s, nullptr});
  }
  // Particle systems are tested for layer only, not against the view or the fog, and sort as order
  // 0.
  for (const ParticleSystem* p : rs.particleSystems()) {
    if (!p->isActiveAndEnabled() || p->particles().empty() || masked(p->gameObject()->layer)) continue;
    transparent.push_back({0, glm::length(p->transform()->position() - eye), nullptr, nullptr, p});
  }
  // The sorting order outranks distance: order 0 at 10 m, order 0 at 4 m, then order 1 even at 50
  // m. Equal entries keep the order they were gathered in.
  std::stable_sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) {
    return a.order != b.order ? a.order < b.order : a.distance > b.distance;
  });

  // See-through things, back to front: they test depth but do not write it.
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that an opaque target stays opaque: a source alpha of 0.3 over
  // 1 gives 0.3 + 1 × 0.7 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Once is enough for all sprites and particles below, even though DrawMesh changes the program
  // between them: the batch shader keeps its values.
  if (!transparent.empty()) SetBatchUniforms(rs, cam);
  CountPixels(stats.transparent);
  for (const Transparent& t : transparent) {
    if (t.mesh) {
      const Material& mat = t.mesh->material ? *t.mesh->material : kDefault;
      const GlMesh* gl = resources_.MeshFor(t.mesh->mesh);
      if (!gl) continue;
      // Culling is on only around a mesh; DrawMesh expects it on, and switches it back on after a
      // double-sided material.
      glEnable(GL_CULL_FACE);
      DrawMesh(*t.mesh, mat, *gl, nullptr, t.mesh->transform()->localToWorldMatrix(), t.mesh->worldBounds(), view,
               stats.transparent);
      glDisable(GL_CULL_FACE);
    } else if (t.sprite) {
      DrawSprite(*t.sprite, cam, stats.transparent);
    } else {
      DrawParticles(*t.particles, cam, stats.transparent);
    }
  }
  StopCounting();
  glBindVertexArray(0);
  // The next camera's depth clear needs writing switched on again.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

void GlSceneRenderer::CountPixels(GlPassStats& pass) {
  if (pixels_) pixels_->Begin(pass);
}

void GlSceneRenderer::StopCounting() {
  if (pixels_) pixels_->End();
}

// Picks the brightest active directional light; of equals the first stays, because the comparison
// is strict. With no such light sun_ keeps its defaults.
void GlSceneRenderer::PrepareSun(const RenderSystem& rs) {
  sun_ = SunState{};
  const Light* sun = nullptr;
  for (const Light* l : rs.lights()) {
    if (l->type != LightType::Directional || !l->isActiveAndEnabled()) continue;
    if (!sun || l->intensity > sun->intensity) sun = l;
  }
  if (!sun) return;
  sun_.on = true;
  sun_.direction = glm::normalize(sun->transform()->forward());
  sun_.color = Vec3(sun->color) * sun->intensity;
  sun_.strength = Mathf::Clamp01(sun->shadowStrength);
  // A strength of 0 would darken nothing, so the whole shadow pass and its lookups are left out.
  sun_.shadows = sun->shadows != LightShadows::None && sun_.strength > 0.0f;
}

void GlSceneRenderer::GatherLights(const RenderSystem& rs, const Vec3& eye) {
  // The lights whose reach comes nearest the camera.
  std::vector<std::pair<float, const Light*>> candidates;
  for (const Light* l : rs.lights()) {
    if (l->type == LightType::Directional || !l->isActiveAndEnabled() || l->intensity <= 0.0f) continue;
    // The key is distance minus range: a lamp 30 m away reaching 25 m scores 5 and goes before one
    // 12 m away reaching 2 m, which scores 10. It is negative when the camera stands inside the
    // reach.
    candidates.emplace_back(glm::length(l->transform()->position() - eye) - l->range, l);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  lights_.count = std::min<int>(static_cast<int>(candidates.size()), Light::kMaxLocalLights);
  for (int i = 0; i < lights_.count; ++i) {
    const Light* l = candidates[static_cast<size_t>(i)].second;
    // The range is kept above zero. It travels in w, where LightsReaching reads it again.
    lights_.posRange[i] = Vec4(l->transform()->position(), std::max(l->range, 1e-3f));
    lights_.color[i] = Vec4(Vec3(l->color) * l->intensity, 1.0f);
    // The cone is stored as the cosine of its half angle: 60 degrees gives cos 30°, about 0.866.
    const float cosHalf = std::cos(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    // No cosine is below −1, so with −2 every direction lies inside the cone and a lamp that is no
    // spot shines all round.
    lights_.dirCos[i] = Vec4(glm::normalize(l->transform()->forward()), l->type == LightType::Spot ? cosHalf : -2.0f);
  }
}

// Precondition: the settings have a sky material, which is dereferenced unchecked; DrawCamera
// calls this only then.
void GlSceneRenderer::DrawSky(const RenderSystem& rs, const Camera& cam, GlPassStats& pass) {
  const SkyMaterial& sky = *rs.settings.skybox;
  // The view without its position: only directions matter for the sky.
  Mat4 rotationOnly = glm::mat4_cast(glm::inverse(cam.transform()->rotation()));
  // Inverting projection and rotation together allows a point on the screen to be turned back into
  // a world direction.
  Mat4 invViewProj = glm::inverse(cam.projectionMatrix() * rotationOnly);
  // At the far plane, behind everything drawn: it fills only the pixels nothing else has.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  SetMat4(sky_.Loc("uInvViewProj"), invViewProj);
  glUniform4fv(sky_.Loc("uZenith"), 1, glm::value_ptr(sky.zenithColor));
  glUniform4fv(sky_.Loc("uHorizon"), 1, glm::value_ptr(sky.horizonColor));
  glUniform4fv(sky_.Loc("uGround"), 1, glm::value_ptr(sky.groundColor));
  glUniform1f(sky_.Loc("uExponent"), sky.exponent);
  glBindVertexArray(emptyVao_);
  // No vertex data is bound: the vertex shader has only the vertex number to place this one
  // triangle by.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  pass.Add(1);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

// Expects `p` to be the current program. Sets what holds for the whole camera and marks the
// per-mesh values as unset.
void GlSceneRenderer::SetLitUniforms(LitProgram& p, const RenderSystem& rs, const Camera& cam) {
  GlShader& sh = p.shader;
  const RenderSettings& s = rs.settings;
  SetMat4(sh.Loc("uViewProj"), cam.viewProjectionMatrix());
  SetMat4(sh.Loc("uLightViewProj"), shadows_->viewProjection());
  glUniform1f(sh.Loc("uShadowNormalOffset"), sun_.shadows ? shadows_->normalOffset() : 0.0f);
  glUniform1f(sh.Loc("uShadowBias"), shadows_->depthBias());
  glUniform3fv(sh.Loc("uSunDir"), 1, glm::value_ptr(sun_.direction));
  glUniform3fv(sh.Loc("uSunColor"), 1, glm::value_ptr(sun_.color));
  glUniform1f(sh.Loc("uShadowStrength"), sun_.strength);
  glUniform1i(sh.Loc("uTex"), 0);
  glUniform1i(sh.Loc("uShadowMap"), 1);
  glUniform1i(sh.Loc("uLightmap"), 2);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows_->texture());
  // Unit 0 must be active again, because DrawMesh binds a mesh's own texture without choosing a
  // unit.
  glActiveTexture(GL_TEXTURE0);
  const Vec3 sky = Vec3(s.ambientSkyColor) * s.ambientIntensity;
  const Vec3 ground = Vec3(s.ambientGroundColor) * s.ambientIntensity;
  glUniform3fv(sh.Loc("uAmbientSky"), 1, glm::value_ptr(sky));
  glUniform3fv(sh.Loc("uAmbientGround"), 1, glm::value_ptr(ground));
  // Materials are compared by address, which would miss one edited since the last camera or frame.
  // Forgetting the last one here makes the next mesh send its values again. No light set equals
  // −1, so the lamps are sent too.
  p.lightSet = -1;
  p.material = nullptr;
  p.modelSet = false;
  const Vec3 eye = cam.transform()->position();
  glUniform3fv(sh.Loc("uEye"), 1, glm::value_ptr(eye));
  glUniform3fv(sh.Loc("uFogColor"), 1, glm::value_ptr(Vec3(s.fogColor)));
  // Sent as the start and one over the span: fog from 20 to 120 m gives 20 and 0.01. The floor of
  // 0.001 prevents a division by zero when start and end coincide.
  glUniform2f(sh.Loc("uFog"), s.fogStartDistance, 1.0f / std::max(s.fogEndDistance - s.fogStartDistance, 1e-3f));
}

void GlSceneRenderer::SetBatchUniforms(const RenderSystem& rs, const Camera& cam) {
  const RenderSettings& s = rs.settings;
  batch_.Use();
  SetMat4(batch_.Loc("uViewProj"), cam.viewProjectionMatrix());
  const Vec3 eye = cam.transform()->position();
  glUniform3fv(batch_.Loc("uEye"), 1, glm::value_ptr(eye));
  glUniform1i(batch_.Loc("uFogOn"), s.fog ? 1 : 0);
  glUniform3fv(batch_.Loc("uFogColor"), 1, glm::value_ptr(Vec3(s.fogColor)));
  glUniform2f(batch_.Loc("uFogRange"), s.fogStartDistance, s.fogEndDistance);
  glUniform1i(batch_.Loc("uTex"), 0);
}

// Bit i stands for lamp i of lights_, so lamps 0 and 2 in reach give binary 101, which is 5. The
// numbers hold only until the next GatherLights.
unsigned GlSceneRenderer::LightsReaching(const Bounds& world) const {
  unsigned set = 0;
  for (int i = 0; i < lights_.count; ++i) {
    if (world.DistanceTo(Vec3(lights_.posRange[i])) < lights_.posRange[i].w) set |= 1u << i;
  }
  return set;
}

void GlSceneRenderer::UseLights(LitProgram& p, unsigned set) {
  // Neighbouring runs often share their lamps, so a set the program already holds is not sent
  // again.
  if (p.key.lights == 0 || p.lightSet == static_cast<int>(set)) return;
  p.lightSet = static_cast<int>(set);
  Vec4 posRange[Light::kMaxLocalLights], color[Light::kMaxLocalLights], dirCos[Light::kMaxLocalLights];
  int n = 0;
  // Packs the chosen lamps to the front: set 5 in a build with four slots puts lamp 0 in slot 0
  // and lamp 2 in slot 1, leaving slots 2 and 3 to be filled as empty. Writing stops at the
  // build's slot count.
  for (int i = 0; i < lights_.count && n < p.key.lights; ++i) {
    if (!(set & (1u << i))) continue;
    posRange[n] = lights_.posRange[i];
    color[n] = lights_.color[i];
    dirCos[n] = lights_.dirCos[i];
    ++n;
  }
  for (; n < p.key.lights; ++n) {
    posRange[n] = Vec4(0.0f);  // reaches nothing: the shader passes it by at once
    color[n] = Vec4(0.0f);
    dirCos[n] = Vec4(0.0f, 0.0f, 1.0f, -2.0f);
  }
  glUniform4fv(p.lightPosRange, p.key.lights, glm::value_ptr(posRange[0]));
  glUniform4fv(p.lightColor, p.key.lights, glm::value_ptr(color[0]));
  glUniform4fv(p.lightDirCos, p.key.lights, glm::value_ptr(dirCos[0]));
}

void GlSceneRenderer::DrawMesh(const MeshRenderer& r, const Material& mat, const GlMesh& gm, const GlMesh* standIn,
                               const Mat4& model, const Bounds& bounds, const ViewTest& view, GlPassStats& pass) {
  // Which clusters, of the mesh or its stand-in; whether each looks its shadow up (the lookup costs
  // every pixel, so what lies outside the shadowed box goes without), which lights reach it and
  // whether its light is worked out pixel by pixel. A run's tag holds all three: the light set times
  // four, plus two where it is lit by the pixel, plus one where the shadow is looked up.
  const bool receives = r.receiveShadows && view.shadows && !mat.unlit;
  const bool lit = !mat.unlit && lights_.count > 0;
  nearRuns_.clear();
  farRuns_.clear();
  // All runs lit by lamps share one slot count, taken from the busiest cluster, so that the
  // program does not change with every lamp.
  int most = 0;  // lights of the set with the most
  const bool split = gm.clusters.size() > 1 || (standIn && standIn->clusters.size() > 1);
  ForEachLodCluster(gm, standIn, r.lodDistance, model, bounds, view.eye, [&](bool far, size_t i, const Bounds& world) {
    const float distance = world.DistanceTo(view.eye);
    // A mesh in one piece was already tested by DrawCamera with these very bounds; only the pieces
    // of a split one need tests of their own.
    if (split && (distance > view.fogReach || view.volume.Outside(world))) return;
    const GlMesh& drawn = far ? *standIn : gm;
    const MeshCluster& c = drawn.clusters[i];
    const unsigned lights = lit ? LightsReaching(world) : 0u;
    if (lights) most = std::max(most, std::popcount(lights));
    const int shadowed = receives && !view.shadowVolume.Outside(world) ? 1 : 0;
    // Curved faces near the eye show their highlight between the corners: those are lit by the pixel.
    const int byPixel = !drawn.flatFaces && distance < kPixelLitReach ? 2 : 0;
    (far ? farRuns_ : nearRuns_).Add(c.firstIndex, c.indexCount, static_cast<int>(lights) * 4 + byPixel + shadowed);
  });
  // Leaves before any GL state is touched when every cluster was culled.
  if (nearRuns_.empty() && farRuns_.empty()) return;

  // Each run is drawn by the build of the lit shader that does just what it needs: the shadow lookup
  // only where it lies in the shadowed box, the lamps only where they reach it, and the lighting at
  // the corners for flat faces drawn one-sided with no lamp in reach.
  ++meshDraws_;
  LitKey key;
  key.textured = mat.mainTexture != nullptr;
  key.sun = sun_.on && !mat.unlit;
  key.fog = view.fog;
  key.unlit = mat.unlit;
  // The renderer's baked light map, where it has one of the scene's.
  const std::vector<std::shared_ptr<Texture>>& lightmaps = frameRs_->settings.lightmaps;
  // A negative index becomes a huge number here, which is why the sign is tested before it is
  // used.
  const auto mapIndex = static_cast<size_t>(r.lightmapIndex);
  const std::shared_ptr<Texture>* lightmap =
      !mat.unlit && r.lightmapIndex >= 0 && mapIndex < lightmaps.size() && lightmaps[mapIndex] ? &lightmaps[mapIndex] : nullptr;
  key.lightmapped = lightmap != nullptr;
  // Asked for before the mesh's textures are bound, because a first use uploads it and binds it on
  // the way.
  const GLuint texture = key.textured ? resources_.TextureFor(mat.mainTexture) : 0;
  const float smoothness = Mathf::Clamp01(mat.smoothness);
  LitProgram* current = nullptr;
  const glm::mat3 turn(model);
  const float scale = std::max({glm::length(turn[0]), glm::length(turn[1]), glm::length(turn[2])});
  auto use = [&](int tag, const GlMesh& drawn) {
    // Undoes the packing: tag 23 is binary 10111, so the lights are 5 (lamps 0 and 2), the two
    // says lit by the pixel and the one says shadowed.
    const unsigned lights = static_cast<unsigned>(tag) >> 2;
    LitKey k = key;
    k.shadowed = (tag & 1) != 0;
    k.vertexLit = !mat.unlit && !mat.doubleSided && lights == 0 && (tag & 2) == 0;
    // The mesh's longest edge is scaled by the model's longest axis: an edge of 8 at scale 4 is
    // drawn 32 m long, over the limit of 30, so its fog is worked out per pixel.
    k.pixelFog = k.vertexLit && key.fog && drawn.longestEdge * scale > kVertexFogEdge;
    // Three lamps at most take the build with four slots. The count is read again for each tag
    // because UseLit may have set it to 0 since `most` was found.
    k.lights = k.vertexLit ? 0 : LightSlots(std::min(most, lights_.count));
    if (!current || current->key.Index() != k.Index()) {
      current = UseLit(k);
      if (!current) {
        glUseProgram(0);  // draws nothing rather than with another mesh's uniforms
        return;
      }
      LitProgram& p = *current;
      // One mesh can switch between builds and come back. The draw number tells whether this build
      // already has the mesh's values, so they are sent once per build.
      if (p.meshDrawn != meshDraws_) {
        p.meshDrawn = meshDraws_;
        if (k.lightmapped) glUniform4fv(p.lightmapST, 1, glm::value_ptr(r.lightmapScaleOffset));
        // Most scenery shares its material and its place (the level's origin) with the mesh before.
        if (p.model >= 0 && (!p.modelSet || p.lastModel != model)) {
          p.modelSet = true;
          p.lastModel = model;
          SetMat4(p.model, model);
          // The inverse transpose keeps normals at right angles to their faces under uneven scale:
          // stretched by 2 along x, the normal (1, 1, 0) turns to (0.5, 1, 0), before normalising.
          const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
          glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        }
        if (p.material != &mat) {
          p.material = &mat;
          glUniform4fv(p.color, 1, glm::value_ptr(mat.color));
          glUniform3fv(p.emission, 1, glm::value_ptr(mat.emission));
          glUniform1f(p.smoothness, smoothness);
          if (k.textured) {
            glUniform2fv(p.uvScale, 1, glm::value_ptr(mat.mainTextureScale));
            glUniform2fv(p.uvOffset, 1, glm::value_ptr(mat.mainTextureOffset));
          }
        }
      }
    }
    // Stands outside the test above, because two runs may use the same build with different lamps.
    if (current) UseLights(*current, lights);
  };
  // The light map goes to unit 2, and TextureFor runs while that unit is active, so an upload it
  // makes leaves the other units' bindings alone.
  if (lightmap) {
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, resources_.TextureFor(*lightmap));
    glActiveTexture(GL_TEXTURE0);
  }
  if (texture) glBindTexture(GL_TEXTURE_2D, texture);
  // Seen from the front, faces run clockwise; a mirroring transform turns that round.
  glFrontFace(glm::determinant(turn) < 0.0f ? GL_CCW : GL_CW);
  if (mat.doubleSided) glDisable(GL_CULL_FACE);
  if (!nearRuns_.empty()) {
    glBindVertexArray(gm.vao);
    nearRuns_.Draw(pass, [&](int tag) { use(tag, gm); });
  }
  if (!farRuns_.empty()) {
    glBindVertexArray(standIn->vao);
    farRuns_.Draw(pass, [&](int tag) { use(tag, *standIn); });
  }
  // The vertex array stays bound: the next mesh binds its own (DrawCamera unbinds it at the end).
  if (mat.doubleSided) glEnable(GL_CULL_FACE);
}

void GlSceneRenderer::DrawSprite(const SpriteRenderer& s, const Camera& cam, GlPassStats& pass) {
  const Sprite& sp = *s.sprite;
  const Vec2 half = s.size() * 0.5f;
  Vec3 corner[4];  // top-left, top-right, bottom-right, bottom-left
  // A billboard takes its position and scale from its own transform but its axes from the camera,
  // so its own rotation has no effect.
  if (s.billboard) {
    const Vec3 scale = s.transform()->lossyScale();
    const Vec3 right = cam.transform()->right() * half.x * scale.x;
    const Vec3 up = cam.transform()->up() * half.y * scale.y;
    const Vec3 c = s.transform()->position();
    corner[0] = c - right + up;
    corner[1] = c + right + up;
    corner[2] = c + right - up;
    corner[3] = c - right - up;
  } else {
    const Mat4& m = s.transform()->localToWorldMatrix();
    corner[0] = Vec3(m * Vec4(-half.x, half.y, 0, 1));
    corner[1] = Vec3(m * Vec4(half.x, half.y, 0, 1));
    corner[2] = Vec3(m * Vec4(half.x, -half.y, 0, 1));
    corner[3] = Vec3(m * Vec4(-half.x, -half.y, 0, 1));
  }
  float u0 = sp.uv.x, v0 = sp.uv.y, u1 = sp.uv.z, v1 = sp.uv.w;
  // Mirrors by exchanging texture coordinates; the corners stay where they are.
  if (s.flipX) std::swap(u0, u1);
  if (s.flipY) std::swap(v0, v1);
  batchVerts_.clear();
  const BatchVertex tl{corner[0], Vec2(u0, v0), s.color}, tr{corner[1], Vec2(u1, v0), s.color},
      br{corner[2], Vec2(u1, v1), s.color}, bl{corner[3], Vec2(u0, v1), s.color};
  // Two triangles share the diagonal from top-left to bottom-right. The batch has no index buffer,
  // so those two corners are repeated.
  batchVerts_.insert(batchVerts_.end(), {tl, tr, br, tl, br, bl});
  glDisable(GL_CULL_FACE);  // a sprite shows from both sides
  DrawBatch(resources_.TextureFor(sp.texture), false, pass);
}

void GlSceneRenderer::DrawParticles(const ParticleSystem& p, const Camera& cam, GlPassStats& pass) {
  const Vec3 eye = cam.transform()->position();
  const Vec3 camRight = cam.transform()->right();
  const Vec3 camUp = cam.transform()->up();
  const Mat4& toWorld = p.transform()->localToWorldMatrix();
  const bool streaks = p.kind == ParticleKind::Rain || p.kind == ParticleKind::Sparks;
  const float streakSeconds = p.kind == ParticleKind::Rain ? 0.035f : 0.05f;

  std::vector<const Particle*> order;
  order.reserve(p.particles().size());
  for (const Particle& q : p.particles()) order.push_back(&q);
  // Particles not kept in world space move with the emitter's transform, so they are converted on
  // every use.
  auto worldPos = [&](const Particle& q) { return p.worldSpace ? q.position : Vec3(toWorld * Vec4(q.position, 1.0f)); };
  if (p.kind == ParticleKind::Smoke) {
    // Soft puffs overlap a lot: far ones first.
    std::sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
      return glm::length(worldPos(*a) - eye) > glm::length(worldPos(*b) - eye);
    });
  }
  batchVerts_.clear();
  batchVerts_.reserve(order.size() * 6);
  for (const Particle* q : order) {
    const Vec3 c = worldPos(*q);
    const Vec4 color = p.ColorOf(*q);
    const float size = p.SizeOf(*q);
    Vec3 right, up;
    if (streaks) {
      // With w = 0 the matrix turns and scales the velocity without adding the emitter's position.
      Vec3 v = p.worldSpace ? q->velocity : Vec3(toWorld * Vec4(q->velocity, 0.0f));
      float speed = glm::length(v);
      Vec3 axis = speed > 1e-4f ? v / speed : camUp;
      // The side is at right angles to both the motion and the line of sight, which turns the
      // streak's broad face to the camera. Seen end on, the cross product shrinks to nothing and
      // the camera's right takes over.
      Vec3 side = glm::cross(axis, c - eye);
      float sideLen = glm::length(side);
      side = sideLen > 1e-6f ? side / sideLen : camRight;
      right = side * size * 0.5f;
      // The streak is as long as the way covered in streakSeconds, but not shorter than the
      // particle's size: rain at 20 m/s gives 20 × 0.035 = 0.7, so 0.35 each way.
      up = axis * std::max(speed * streakSeconds, size) * 0.5f;
    } else {
      right = camRight * size * 0.5f;
      up = camUp * size * 0.5f;
    }
    const BatchVertex tl{c - right + up, Vec2(0, 0), color}, tr{c + right + up, Vec2(1, 0), color},
        br{c + right - up, Vec2(1, 1), color}, bl{c - right - up, Vec2(0, 1), color};
    batchVerts_.insert(batchVerts_.end(), {tl, tr, br, tl, br, bl});
  }
  glDisable(GL_CULL_FACE);
  DrawBatch(particleTexture_, p.kind == ParticleKind::Sparks, pass);
}

// Draws batchVerts_ as plain triangles. The camera's uniforms must already be set by
// SetBatchUniforms; only the blend mode and the texture change here.
void GlSceneRenderer::DrawBatch(GLuint texture, bool additive, GlPassStats& pass) {
  if (batchVerts_.empty()) return;
  batch_.Use();
  glUniform1i(batch_.Loc("uAdditive"), additive ? 1 : 0);
  if (additive) {
    // Adds the colours to what is there, so the result does not depend on the order the sparks are
    // drawn in.
    glBlendFunc(GL_ONE, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(batchVao_);
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  // Giving the buffer new storage each time lets the driver keep the old contents for draws still
  // under way, instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVerts_.size() * sizeof(BatchVertex)), batchVerts_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batchVerts_.size()));
  glBindVertexArray(0);
  // DrawCamera sets the blend mode once for the whole see-through list, and a mesh drawn next
  // relies on it.
  if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  pass.Add(static_cast<long long>(batchVerts_.size() / 3));
}

void GlSceneRenderer::FreeTargets() {
  if (sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneTex_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = sceneTex_ = sceneDepth_ = 0;
  }
  if (historyFbo_[0]) {
    glDeleteFramebuffers(2, historyFbo_);
    glDeleteTextures(2, historyTex_);
    historyFbo_[0] = historyFbo_[1] = historyTex_[0] = historyTex_[1] = 0;
  }
  if (msaaFbo_) {
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteRenderbuffers(1, &msaaDepth_);
    msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  }
  sceneWidth_ = sceneHeight_ = historyWidth_ = historyHeight_ = msaaWidth_ = msaaHeight_ = msaaSamples_ = 0;
  historyValid_ = false;
  // It names one of the framebuffers just deleted or nothing at all, so it is reset and not
  // deleted itself.
  stillFbo_ = 0;
}

// Does nothing while the size stays the same; otherwise it deletes and rebuilds the target, and
// forgets the blur's history and the kept view with it.
void GlSceneRenderer::EnsureSceneTarget(int width, int height) {
  if (sceneFbo_ && width == sceneWidth_ && height == sceneHeight_) return;
  if (sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneTex_);
    glDeleteRenderbuffers(1, &sceneDepth_);
  }
  sceneWidth_ = width;
  sceneHeight_ = height;
  historyValid_ = false;
  stillFbo_ = 0;
  sceneTex_ = MakeColorTarget(width, height);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Two textures take turns, because a texture may not be read while it is being drawn into.
void GlSceneRenderer::EnsureBlurHistory(int width, int height) {
  if (historyFbo_[0] && width == historyWidth_ && height == historyHeight_) return;
  if (historyFbo_[0]) {
    glDeleteFramebuffers(2, historyFbo_);
    glDeleteTextures(2, historyTex_);
  }
  historyWidth_ = width;
  historyHeight_ = height;
  historyValid_ = false;
  stillFbo_ = 0;
  glGenFramebuffers(2, historyFbo_);
  for (int i = 0; i < 2; ++i) {
    historyTex_[i] = MakeColorTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, historyFbo_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, historyTex_[i], 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlSceneRenderer::EnsureMsaaTarget(int width, int height) {
  // A change of sample count rebuilds the buffers even at the same size. The kept view is not
  // reset here, since it does not lie in this target.
  if (msaaFbo_ && width == msaaWidth_ && height == msaaHeight_ && msaa_ == msaaSamples_) return;
  if (msaaFbo_) {
    glDeleteFramebuffers(1, &msaaFbo_);
    glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteRenderbuffers(1, &msaaDepth_);
  }
  msaaWidth_ = width;
  msaaHeight_ = height;
  msaaSamples_ = msaa_;
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  // Colour and depth must have the same number of samples, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa_, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa_, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &msaaFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlSceneRenderer::ComposeBlur(float amount, int width, int height, GlPassStats& pass) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glBindVertexArray(emptyVao_);
  const int next = 1 - historyCurrent_;
  // history[next] = mix(scene, history[current], amount); the first blurred frame starts from itself.
  glBindFramebuffer(GL_FRAMEBUFFER, historyFbo_[next]);
  blend_.Use();
  glUniform1i(blend_.Loc("uScene"), 0);
  glUniform1i(blend_.Loc("uHistory"), 1);
  // With 0.6 a pixel becomes 0.4 of the new scene and 0.6 of the history. The cap of 0.95 leaves
  // some of the new scene in every frame, so the picture cannot freeze.
  glUniform1f(blend_.Loc("uAmount"), historyValid_ ? Mathf::Clamp(amount, 0.0f, 0.95f) : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, historyTex_[historyCurrent_]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTex_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Switched after the draw, which still needed the old index for reading; from here on
  // historyCurrent_ names the newest picture, the one Draw may keep.
  historyCurrent_ = next;
  historyValid_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  copy_.Use();
  glUniform1i(copy_.Loc("uTex"), 0);
  // Unit 0 is still active from the scene's binding, which this replaces.
  glBindTexture(GL_TEXTURE_2D, historyTex_[next]);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  pass.Add(1);
  pass.Add(1);
}

}  // namespace rx
