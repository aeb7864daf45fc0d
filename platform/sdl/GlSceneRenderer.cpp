#include "platform/sdl/GlSceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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











void SetMat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m)); }

Mat4 ModelMatrix(const Transform* t) { return t->localToWorldMatrix(); }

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

}  // namespace

std::unique_ptr<GlSceneRenderer> GlSceneRenderer::Create(GlResources& resources, std::string& error) {
  std::unique_ptr<GlSceneRenderer> r(new GlSceneRenderer(resources));
  if (!r->Init(error)) return nullptr;
  return r;
}

bool GlSceneRenderer::Init(std::string& error) {
  if (!LitVariant(0, error) || !depth_.Build("depth", glsl::kDepthVertex, glsl::kDepthFragment, error) ||
      !sky_.Build("sky", glsl::kFullscreenVertex, glsl::kSkyFragment, error) ||
      !batch_.Build("batch", glsl::kBatchVertex, glsl::kBatchFragment, error) ||
      !blend_.Build("blur", glsl::kFullscreenVertex, glsl::kBlendFragment, error) ||
      !copy_.Build("copy", glsl::kFullscreenVertex, glsl::kCopyFragment, error)) {
    return false;
  }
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
      float dx = (static_cast<float>(x) + 0.5f) / kDot * 2.0f - 1.0f;
      float dy = (static_cast<float>(y) + 0.5f) / kDot * 2.0f - 1.0f;
      float a = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      std::uint8_t* p = &dot[static_cast<size_t>((y * kDot + x) * 4)];
      p[0] = p[1] = p[2] = 255;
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

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;  // glDrawBuffers rather than glDrawBuffer: the form OpenGL ES has too
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the shadow map's framebuffer is not supported";
    return false;
  }
  return true;
}

GlSceneRenderer::~GlSceneRenderer() {
  EnsureBlurTargets(0, 0);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteTextures(1, &particleTexture_);
  glDeleteBuffers(1, &batchVbo_);
  glDeleteVertexArrays(1, &batchVao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

void GlSceneRenderer::Draw(const RenderSystem& rs, int width, int height) {
  drawCalls_ = 0;
  triangles_ = 0;
  const float blur = rs.motionBlurAmount();
  const bool blurring = blur > 0.001f;
  if (blurring) {
    EnsureBlurTargets(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  } else {
    historyValid_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  std::vector<Camera*> cams = Camera::allCameras();
  for (const Camera* cam : cams) DrawCamera(rs, *cam, width, height);

  if (blurring) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ComposeBlur(blur, width, height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
}

GlShader* GlSceneRenderer::LitVariant(int lights, std::string& error) {
  std::unique_ptr<GlShader>& slot = litVariants_[static_cast<size_t>(lights)];
  if (!slot) {
    auto shader = std::make_unique<GlShader>();
    const std::string defines = "#define LIGHT_COUNT " + std::to_string(lights) + "\n";
    if (!shader->Build("lit", glsl::kLitVertex, glsl::kLitFragment, error, defines)) return nullptr;
    slot = std::move(shader);
  }
  return slot.get();
}

void GlSceneRenderer::DrawCamera(const RenderSystem& rs, const Camera& cam, int width, int height) {
  const Vec4 r = cam.rect;
  const GLint vx = static_cast<GLint>(std::lround(r.x * static_cast<float>(width)));
  const GLint vy = static_cast<GLint>(std::lround(r.y * static_cast<float>(height)));
  const GLsizei vw = std::max(1, static_cast<GLsizei>(std::lround(r.z * static_cast<float>(width))));
  const GLsizei vh = std::max(1, static_cast<GLsizei>(std::lround(r.w * static_cast<float>(height))));

  GLint target = 0;  // the screen, or the motion blur's scene target
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  PrepareSun(rs, cam);
  if (sun_.shadows) RenderShadowMap(rs);

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const RenderSettings& settings = rs.settings;
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
      glClear(GL_DEPTH_BUFFER_BIT);
      if (settings.skybox) {
        DrawSky(rs, cam);
      } else {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
      }
      break;
    case CameraClearFlags::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  GatherLights(rs, cam.transform()->position());
  std::string error;
  lit_ = LitVariant(lights_.count, error);
  if (!lit_) {
    // Variant 0 built at start-up; one with lights should build as well, but never leave a frame black.
    if (!litFailureLogged_) Debug::LogError("renderer: " + error);
    litFailureLogged_ = true;
    lights_.count = 0;
    lit_ = LitVariant(0, error);
  }
  const ViewVolume view = cam.viewVolume();
  const Vec3 eye = cam.transform()->position();
  auto visible = [&](const Renderer& rd) {
    const int layer = rd.gameObject()->layer;
    if (layer >= 0 && layer < Camera::kLayerCount && !(cam.cullingMask & (1u << layer))) return false;
    return !view.Culls(rd.worldBounds(), cam.CullDistance(layer));
  };

  std::vector<Transparent> transparent;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  SetBatchUniforms(rs, cam);
  lit_->Use();
  SetLitUniforms(rs, cam);
  for (const MeshRenderer* m : rs.meshRenderers()) {
    if (!m->isActiveAndEnabled() || !m->mesh || !visible(*m)) continue;
    if (m->material && m->material->transparent()) {
      transparent.push_back({m->sortingOrder, glm::length(m->worldBounds().center - eye), m, nullptr, nullptr});
      continue;
    }
    DrawMesh(*m);
  }
  for (const SpriteRenderer* s : rs.spriteRenderers()) {
    if (!s->isActiveAndEnabled() || !s->sprite || !visible(*s)) continue;
    transparent.push_back({s->sortingOrder, glm::length(s->worldBounds().center - eye), nullptr, s, nullptr});
  }
  for (const ParticleSystem* p : rs.particleSystems()) {
    if (!p->isActiveAndEnabled() || p->particles().empty()) continue;
    const int layer = p->gameObject()->layer;
    if (layer >= 0 && layer < Camera::kLayerCount && !(cam.cullingMask & (1u << layer))) continue;
    transparent.push_back({0, glm::length(p->transform()->position() - eye), nullptr, nullptr, p});
  }
  std::stable_sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) {
    return a.order != b.order ? a.order < b.order : a.distance > b.distance;
  });

  // See-through things, back to front: they test depth but do not write it.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Transparent& t : transparent) {
    if (t.mesh) {
      lit_->Use();
      glEnable(GL_CULL_FACE);
      DrawMesh(*t.mesh);
    } else if (t.sprite) {
      DrawSprite(*t.sprite, cam);
    } else {
      DrawParticles(*t.particles, cam);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
}

void GlSceneRenderer::PrepareSun(const RenderSystem& rs, const Camera& cam) {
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
  sun_.shadows = sun->shadows != LightShadows::None && sun_.strength > 0.0f;
  if (!sun_.shadows) return;

  // The shadowed area: a sphere covering the nearer part of the view, where shadows are seen.
  const float reach = std::min(cam.farClipPlane, 70.0f);
  const float radius = reach * 0.6f;
  const Vec3 eye = cam.transform()->position();
  Vec3 center = eye + cam.transform()->forward() * (reach * 0.45f);
  const Vec3 up = std::fabs(sun_.direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 view = glm::lookAtLH(Vec3(0.0f), sun_.direction, up);
  // Move the area in whole shadow-map texels, so that shadow edges do not crawl as the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(kShadowSize);
  Vec3 c = Vec3(view * Vec4(center, 1.0f));
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const Mat4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius * 3.0f,
                                    c.z + radius * 1.5f);
  sun_.viewProj = proj * view;
  sun_.normalOffset = texel * 1.5f;
}

void GlSceneRenderer::RenderShadowMap(const RenderSystem& rs) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  depth_.Use();
  SetMat4(depth_.Loc("uLightViewProj"), sun_.viewProj);
  for (const MeshRenderer* m : rs.meshRenderers()) {
    if (!m->isActiveAndEnabled() || !m->castShadows || !m->mesh) continue;
    if (m->material && m->material->transparent()) continue;
    const GlMesh* gm = resources_.MeshFor(m->mesh);
    if (!gm) continue;
    SetMat4(depth_.Loc("uModel"), ModelMatrix(m->transform()));
    glBindVertexArray(gm->vao);
    glDrawElements(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlSceneRenderer::GatherLights(const RenderSystem& rs, const Vec3& eye) {
  // The lights whose reach comes nearest the camera.
  std::vector<std::pair<float, const Light*>> candidates;
  for (const Light* l : rs.lights()) {
    if (l->type == LightType::Directional || !l->isActiveAndEnabled() || l->intensity <= 0.0f) continue;
    candidates.emplace_back(glm::length(l->transform()->position() - eye) - l->range, l);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  lights_.count = std::min<int>(static_cast<int>(candidates.size()), Light::kMaxLocalLights);
  for (int i = 0; i < lights_.count; ++i) {
    const Light* l = candidates[static_cast<size_t>(i)].second;
    lights_.posRange[i] = Vec4(l->transform()->position(), std::max(l->range, 1e-3f));
    lights_.color[i] = Vec4(Vec3(l->color) * l->intensity, 1.0f);
    const float cosHalf = std::cos(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    lights_.dirCos[i] = Vec4(glm::normalize(l->transform()->forward()), l->type == LightType::Spot ? cosHalf : -2.0f);
  }
}

void GlSceneRenderer::DrawSky(const RenderSystem& rs, const Camera& cam) {
  const SkyMaterial& sky = *rs.settings.skybox;
  // The view without its position: only directions matter for the sky.
  Mat4 rotationOnly = glm::mat4_cast(glm::inverse(cam.transform()->rotation()));
  Mat4 invViewProj = glm::inverse(cam.projectionMatrix() * rotationOnly);
  glDisable(GL_DEPTH_TEST);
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
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void GlSceneRenderer::SetLitUniforms(const RenderSystem& rs, const Camera& cam) {
  const RenderSettings& s = rs.settings;
  SetMat4(lit_->Loc("uViewProj"), cam.viewProjectionMatrix());
  SetMat4(lit_->Loc("uLightViewProj"), sun_.viewProj);
  glUniform1f(lit_->Loc("uShadowNormalOffset"), sun_.shadows ? sun_.normalOffset : 0.0f);
  glUniform1i(lit_->Loc("uSunOn"), sun_.on ? 1 : 0);
  glUniform3fv(lit_->Loc("uSunDir"), 1, glm::value_ptr(sun_.direction));
  glUniform3fv(lit_->Loc("uSunColor"), 1, glm::value_ptr(sun_.color));
  glUniform1i(lit_->Loc("uShadowsOn"), sun_.shadows ? 1 : 0);
  glUniform1f(lit_->Loc("uShadowStrength"), sun_.strength);
  glUniform1f(lit_->Loc("uShadowTexel"), 1.0f / static_cast<float>(kShadowSize));
  glUniform1i(lit_->Loc("uTex"), 0);
  glUniform1i(lit_->Loc("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  const Vec3 sky = Vec3(s.ambientSkyColor) * s.ambientIntensity;
  const Vec3 ground = Vec3(s.ambientGroundColor) * s.ambientIntensity;
  glUniform3fv(lit_->Loc("uAmbientSky"), 1, glm::value_ptr(sky));
  glUniform3fv(lit_->Loc("uAmbientGround"), 1, glm::value_ptr(ground));
  glUniform4fv(lit_->Loc("uLightPosRange"), Light::kMaxLocalLights, glm::value_ptr(lights_.posRange[0]));
  glUniform4fv(lit_->Loc("uLightColor"), Light::kMaxLocalLights, glm::value_ptr(lights_.color[0]));
  glUniform4fv(lit_->Loc("uLightDirCos"), Light::kMaxLocalLights, glm::value_ptr(lights_.dirCos[0]));
  const Vec3 eye = cam.transform()->position();
  glUniform3fv(lit_->Loc("uEye"), 1, glm::value_ptr(eye));
  glUniform1i(lit_->Loc("uFogOn"), s.fog ? 1 : 0);
  glUniform3fv(lit_->Loc("uFogColor"), 1, glm::value_ptr(Vec3(s.fogColor)));
  glUniform2f(lit_->Loc("uFogRange"), s.fogStartDistance, s.fogEndDistance);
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

void GlSceneRenderer::DrawMesh(const MeshRenderer& r) {
  const GlMesh* gm = resources_.MeshFor(r.mesh);
  if (!gm) return;
  static const Material kDefault;
  const Material& mat = r.material ? *r.material : kDefault;
  const Mat4 model = ModelMatrix(r.transform());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  SetMat4(lit_->Loc("uModel"), model);
  glUniformMatrix3fv(lit_->Loc("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(lit_->Loc("uColor"), 1, glm::value_ptr(mat.color));
  glUniform3fv(lit_->Loc("uEmission"), 1, glm::value_ptr(mat.emission));
  glUniform2fv(lit_->Loc("uUvScale"), 1, glm::value_ptr(mat.mainTextureScale));
  glUniform2fv(lit_->Loc("uUvOffset"), 1, glm::value_ptr(mat.mainTextureOffset));
  glUniform1i(lit_->Loc("uUnlit"), mat.unlit ? 1 : 0);
  glUniform1f(lit_->Loc("uSmoothness"), Mathf::Clamp01(mat.smoothness));
  glUniform1i(lit_->Loc("uReceiveShadows"), r.receiveShadows ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, resources_.TextureFor(mat.mainTexture));
  // Seen from the front, faces run clockwise; a mirroring transform turns that round.
  glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
  if (mat.doubleSided) glDisable(GL_CULL_FACE);
  glBindVertexArray(gm->vao);
  glDrawElements(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  if (mat.doubleSided) glEnable(GL_CULL_FACE);
  ++drawCalls_;
  triangles_ += gm->indexCount / 3;
}

void GlSceneRenderer::DrawSprite(const SpriteRenderer& s, const Camera& cam) {
  const Sprite& sp = *s.sprite;
  const Vec2 half = s.size() * 0.5f;
  Vec3 corner[4];  // top-left, top-right, bottom-right, bottom-left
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
  if (s.flipX) std::swap(u0, u1);
  if (s.flipY) std::swap(v0, v1);
  batchVerts_.clear();
  const BatchVertex tl{corner[0], Vec2(u0, v0), s.color}, tr{corner[1], Vec2(u1, v0), s.color},
      br{corner[2], Vec2(u1, v1), s.color}, bl{corner[3], Vec2(u0, v1), s.color};
  batchVerts_.insert(batchVerts_.end(), {tl, tr, br, tl, br, bl});
  glDisable(GL_CULL_FACE);  // a sprite shows from both sides
  DrawBatch(resources_.TextureFor(sp.texture), false);
}

void GlSceneRenderer::DrawParticles(const ParticleSystem& p, const Camera& cam) {
  const Vec3 eye = cam.transform()->position();
  const Vec3 camRight = cam.transform()->right();
  const Vec3 camUp = cam.transform()->up();
  const Mat4& toWorld = p.transform()->localToWorldMatrix();
  const bool streaks = p.kind == ParticleKind::Rain || p.kind == ParticleKind::Sparks;
  const float streakSeconds = p.kind == ParticleKind::Rain ? 0.035f : 0.05f;

  std::vector<const Particle*> order;
  order.reserve(p.particles().size());
  for (const Particle& q : p.particles()) order.push_back(&q);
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
      Vec3 v = p.worldSpace ? q->velocity : Vec3(toWorld * Vec4(q->velocity, 0.0f));
      float speed = glm::length(v);
      Vec3 axis = speed > 1e-4f ? v / speed : camUp;
      Vec3 side = glm::cross(axis, c - eye);
      float sideLen = glm::length(side);
      side = sideLen > 1e-6f ? side / sideLen : camRight;
      right = side * size * 0.5f;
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
  DrawBatch(particleTexture_, p.kind == ParticleKind::Sparks);
}

void GlSceneRenderer::DrawBatch(GLuint texture, bool additive) {
  if (batchVerts_.empty()) return;
  batch_.Use();
  glUniform1i(batch_.Loc("uAdditive"), additive ? 1 : 0);
  if (additive) {
    glBlendFunc(GL_ONE, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(batchVao_);
  glBindBuffer(GL_ARRAY_BUFFER, batchVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVerts_.size() * sizeof(BatchVertex)), batchVerts_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batchVerts_.size()));
  glBindVertexArray(0);
  if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ++drawCalls_;
  triangles_ += static_cast<long long>(batchVerts_.size() / 3);
}

void GlSceneRenderer::EnsureBlurTargets(int width, int height) {
  if (width == blurWidth_ && height == blurHeight_ && (width == 0 || sceneFbo_)) return;
  if (sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneTex_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteFramebuffers(2, historyFbo_);
    glDeleteTextures(2, historyTex_);
    sceneFbo_ = sceneTex_ = sceneDepth_ = 0;
    historyFbo_[0] = historyFbo_[1] = historyTex_[0] = historyTex_[1] = 0;
  }
  blurWidth_ = width;
  blurHeight_ = height;
  historyValid_ = false;
  if (width <= 0 || height <= 0) return;
  sceneTex_ = MakeColorTarget(width, height);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  glGenFramebuffers(2, historyFbo_);
  for (int i = 0; i < 2; ++i) {
    historyTex_[i] = MakeColorTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, historyFbo_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, historyTex_[i], 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlSceneRenderer::ComposeBlur(float amount, int width, int height) {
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
  glUniform1f(blend_.Loc("uAmount"), historyValid_ ? Mathf::Clamp(amount, 0.0f, 0.95f) : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, historyTex_[historyCurrent_]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneTex_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  historyCurrent_ = next;
  historyValid_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  copy_.Use();
  glUniform1i(copy_.Loc("uTex"), 0);
  glBindTexture(GL_TEXTURE_2D, historyTex_[next]);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  drawCalls_ += 2;
}

}  // namespace rx
