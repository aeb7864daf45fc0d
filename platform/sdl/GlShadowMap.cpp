#include "platform/sdl/GlShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/GlShaders.h"

namespace rx {
namespace {

GLuint MakeDepthTexture(bool compare) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // 16 bits: over the box's depth (about 225 units) a step of a few millimetres, well inside the
  // lookup's bias, at half the memory every shadowed pixel reads from (software renderers fetch the
  // texels of each lookup one by one).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, GlShadowMap::kSize, GlShadowMap::kSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  const GLint filter = compare ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (compare) {
    // A linear filter on a compare-mode texture gives a 2 × 2 soft edge in one lookup.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  }
  return tex;
}

bool AttachDepth(GLuint fbo, GLuint texture) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  const GLenum none = GL_NONE;  // glDrawBuffers rather than glDrawBuffer: the form OpenGL ES has too
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

bool Empty(const std::array<int, 4>& r) { return r[2] <= r[0] || r[3] <= r[1]; }

long long Area(const std::array<int, 4>& r) {
  return Empty(r) ? 0 : static_cast<long long>(r[2] - r[0]) * static_cast<long long>(r[3] - r[1]);
}

std::array<int, 4> Intersection(const std::array<int, 4>& a, const std::array<int, 4>& b) {
  return {std::max(a[0], b[0]), std::max(a[1], b[1]), std::min(a[2], b[2]), std::min(a[3], b[3])};
}

std::array<int, 4> Union(const std::array<int, 4>& a, const std::array<int, 4>& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3])};
}

}  // namespace

std::unique_ptr<GlShadowMap> GlShadowMap::Create(GlResources& resources, std::string& error) {
  std::unique_ptr<GlShadowMap> map(new GlShadowMap(resources));
  if (!map->Init(error)) return nullptr;
  return map;
}

bool GlShadowMap::Init(std::string& error) {
  if (!depth_.Build("depth", glsl::kDepthVertex, glsl::kDepthFragment, error)) return false;
  mvpLoc_ = depth_.Loc("uModelLightViewProj");
  // A depth blit goes through a drawing path on some drivers (slow on software GL); a copy of the
  // texels, where the driver has one, is a plain copy. OpenGL ES has it from 3.2.
  copyImage_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
  cacheTexture_ = MakeDepthTexture(false);
  glGenFramebuffers(1, &cacheFbo_);
  bool complete = AttachDepth(cacheFbo_, cacheTexture_);
  for (WorkMap& w : work_) {
    w.texture = MakeDepthTexture(true);
    glGenFramebuffers(1, &w.fbo);
    complete = complete && AttachDepth(w.fbo, w.texture);
  }
  if (!complete) {
    error = "the shadow map's framebuffer is not supported";
    return false;
  }
  return true;
}

GlShadowMap::~GlShadowMap() {
  glDeleteFramebuffers(1, &cacheFbo_);
  glDeleteTextures(1, &cacheTexture_);
  for (WorkMap& w : work_) {
    glDeleteFramebuffers(1, &w.fbo);
    glDeleteTextures(1, &w.texture);
  }
}

void GlShadowMap::Render(const RenderSystem& rs, const Camera& cam, const Vec3& sunDirection, GlFrameStats& stats) {
  ++frame_;
  const Vec3 eye = cam.transform()->position();
  const Vec3 forward = cam.transform()->forward();
  const bool moved = volume_.Follow(sunDirection, eye, forward, std::min(cam.farClipPlane, 70.0f));
  bool redraw = moved || !cacheValid_;

  // Every caster's pose and mesh this frame, to tell the still ones from the moving ones.
  const ViewVolume light = ViewVolume::FromMatrix(volume_.viewProjection());
  still_.clear();
  moving_.clear();
  std::vector<std::pair<Caster, Track*>> inside;
  for (const MeshRenderer* m : rs.meshRenderers()) {
    if (!m->castShadows || !m->mesh || !m->isActiveAndEnabled()) continue;
    if (m->material && m->material->transparent()) continue;
    const int layer = m->gameObject()->layer;
    if (layer >= 0 && layer < Camera::kLayerCount && !(cam.cullingMask & (1u << layer))) continue;
    const Mat4& model = m->transform()->localToWorldMatrix();
    Track& t = tracks_[m];
    if (t.seen == 0 || t.mesh != m->mesh.get() || t.version != m->mesh->version || t.matrix != model) {
      t.matrix = model;
      t.mesh = m->mesh.get();
      t.version = m->mesh->version;
      t.changedAt = frame_;
    }
    t.seen = frame_;
    const Bounds bounds = m->mesh->bounds().Transformed(model);
    if (light.Outside(bounds)) continue;
    const GlMesh* gl = resources_.MeshFor(m->mesh);
    if (!gl) continue;
    const GlMesh* standIn = m->lodMesh && m->lodDistance > 0.0f ? resources_.MeshFor(m->lodMesh) : nullptr;
    inside.push_back({Caster{m, gl, standIn, model, bounds, m->material && m->material->doubleSided}, &t});
  }
  // The cache holds only casters that are still where they were drawn. One that has moved, changed
  // mesh, hidden or gone is taken out: the texels it covered are cleared and the still casters over
  // them drawn again (the whole cache, when that is most of it).
  std::array<int, 4> repair{0, 0, 0, 0};
  if (!redraw) {
    for (size_t i = 0; i < cached_.size();) {
      auto it = tracks_.find(cached_[i].renderer);
      const bool stays = it != tracks_.end() && it->second.seen == frame_ && it->second.changedAt <= it->second.cachedAt;
      if (stays) {
        ++i;
        continue;
      }
      repair = Union(repair, cached_[i].texels);
      if (it != tracks_.end()) it->second.cacheMade = 0;
      cached_[i] = cached_.back();
      cached_.pop_back();
    }
    if (Area(repair) > kSize * kSize / 4) redraw = true;
  }
  if (redraw) {
    generation_ = frame_;
    cached_.clear();
    repair = {0, 0, 0, 0};
  }
  // Casters that have come to rest (all of them, just after a level starts) join the cache: on a full
  // redraw with everything else, else drawn into it on their own.
  std::vector<Caster> joining;
  for (auto& [caster, track] : inside) {
    bool inCache = track->cacheMade == generation_ && !redraw;
    if (!inCache && frame_ - track->changedAt >= static_cast<std::uint64_t>(kStillFrames)) {
      track->cacheMade = generation_;
      track->cachedAt = frame_;
      cached_.push_back({caster.renderer, volume_.TexelRect(caster.bounds)});
      if (!redraw) joining.push_back(caster);
      inCache = true;
    }
    (inCache ? still_ : moving_).push_back(caster);
  }
  // A moving caster is drawn only where its shadow can fall on something in view: swept along the
  // sunlight until it has wholly passed the box's far side (nothing beyond it is shadowed) it has to
  // reach the view volume (a train's coaches behind the camera, say, cast nothing it sees). The still
  // casters go into the cache whatever the view: the cache outlives the view's turns.
  const ViewVolume seen = cam.viewVolume();
  const Vec4& far = light.planes[5];  // inward: towards the sun
  const float approach = -glm::dot(Vec3(far), sunDirection);  // how fast the sunlight nears it
  const float margin = volume_.texel() * 2.0f + normalOffset();  // filtered, offset lookups reach this far
  moving_.erase(std::remove_if(moving_.begin(), moving_.end(),
                               [&](const Caster& c) {
                                 const Bounds grown{c.bounds.center, c.bounds.extents + Vec3(margin)};
                                 const float reach = std::fabs(far.x) * grown.extents.x + std::fabs(far.y) * grown.extents.y +
                                                     std::fabs(far.z) * grown.extents.z;
                                 const float length = approach > 1e-4f
                                                          ? (glm::dot(Vec3(far), grown.center) + far.w + reach) / approach
                                                          : volume_.depthRange();
                                 return seen.SweptOutside(grown, sunDirection * std::max(length, 0.0f));
                               }),
                moving_.end());
  // Now and then, forget casters that are gone (their addresses may come back as new renderers).
  if (frame_ % 256 == 0) {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
      it = it->second.seen + 1 < frame_ ? tracks_.erase(it) : std::next(it);
    }
  }

  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  current_ = 1 - current_;
  WorkMap& work = work_[static_cast<size_t>(current_)];
  if (redraw) {
    glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo_);
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawCasters(still_, eye, stats.shadow);
    // Both working maps start again from the new cache, this one now and the other when next used.
    for (WorkMap& w : work_) w.dirty = {0, 0, kSize, kSize};
    stats.shadowCacheRedrawn = true;
    cacheValid_ = true;
  } else if (!Empty(repair) || !joining.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo_);
    std::array<int, 4> changed = repair;
    if (!Empty(repair)) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(repair[0], repair[1], repair[2] - repair[0], repair[3] - repair[1]);
      glClear(GL_DEPTH_BUFFER_BIT);
      std::vector<Caster> over;
      for (const Caster& c : still_) {
        if (!Empty(Intersection(volume_.TexelRect(c.bounds), repair))) over.push_back(c);
      }
      DrawCasters(over, eye, stats.shadow);
      glDisable(GL_SCISSOR_TEST);
    }
    DrawCasters(joining, eye, stats.shadow);
    for (const Caster& c : joining) changed = Union(changed, volume_.TexelRect(c.bounds));
    // Both working maps take the changed texels from the cache when next used.
    for (WorkMap& w : work_) w.dirty = Union(w.dirty, changed);
    stats.shadowCacheUpdated = true;
  }
  CopyFromCache(work.dirty, work);
  glBindFramebuffer(GL_FRAMEBUFFER, work.fbo);
  DrawCasters(moving_, eye, stats.shadow);
  work.dirty = {0, 0, 0, 0};
  for (const Caster& c : moving_) work.dirty = Union(work.dirty, volume_.TexelRect(c.bounds));
}

void GlShadowMap::CopyFromCache(const std::array<int, 4>& rect, const WorkMap& to) {
  if (Empty(rect)) return;
  if (copyImage_) {
    glCopyImageSubData(cacheTexture_, GL_TEXTURE_2D, 0, rect[0], rect[1], 0, to.texture, GL_TEXTURE_2D, 0, rect[0],
                       rect[1], 0, rect[2] - rect[0], rect[3] - rect[1], 1);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, cacheFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
  glBlitFramebuffer(rect[0], rect[1], rect[2], rect[3], rect[0], rect[1], rect[2], rect[3], GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlShadowMap::DrawCasters(const std::vector<Caster>& casters, const Vec3& eye, GlPassStats& pass) {
  if (casters.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  depth_.Use();
  const ViewVolume light = ViewVolume::FromMatrix(volume_.viewProjection());
  for (const Caster& c : casters) {
    const Mat4 mvp = volume_.viewProjection() * c.model;
    glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, glm::value_ptr(mvp));
    // Seen from the sun as from a camera, front faces run clockwise unless the transform mirrors.
    glFrontFace(glm::determinant(glm::mat3(c.model)) < 0.0f ? GL_CCW : GL_CW);
    if (c.doubleSided) glDisable(GL_CULL_FACE);
    // The clusters in the box, of the caster or (as the camera sees it) of its stand-in.
    nearRuns_.clear();
    farRuns_.clear();
    ForEachLodCluster(*c.gl, c.standIn, c.renderer->lodDistance, c.model, c.bounds, eye,
                      [&](bool far, size_t i, const Bounds& world) {
                        if (light.Outside(world)) return;
                        const MeshCluster& cl = (far ? *c.standIn : *c.gl).clusters[i];
                        (far ? farRuns_ : nearRuns_).Add(cl.firstIndex, cl.indexCount);
                      });
    auto none = [](int) {};
    if (!nearRuns_.empty()) {
      glBindVertexArray(c.gl->vao);
      nearRuns_.Draw(pass, none);
    }
    if (!farRuns_.empty()) {
      glBindVertexArray(c.standIn->vao);
      farRuns_.Draw(pass, none);
    }
    if (c.doubleSided) glEnable(GL_CULL_FACE);
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_CULL_FACE);
}

}  // namespace rx
