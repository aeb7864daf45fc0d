/*
 * Builds the shared GPU resources, the scene renderer and the UI renderer, then runs them in a
 * fixed order each frame: the cameras' view, the optional UI list, the overlay. Scene and UI draw
 * from one GlResources, so a texture used by both has a single GPU copy. DrawFrame clears the
 * frame's figures first and hands them down to be filled in.
 */
#include "platform/sdl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/sdl/GlPixelCounter.h"
#include "platform/sdl/GlPixelCounter.h"
#include "platform/sdl/GlResources.h"
#include "platform/sdl/GlSceneRenderer.h"
#include "platform/sdl/GlUiRenderer.h"

namespace rx {

// Defined here because the unique_ptr members need their complete types, which the header only
// declares.
GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  // Both renderers are built on a reference to this, so it is made first; as the first member
  // declared it is also destroyed last.
  r->resources_ = std::make_unique<GlResources>();
  r->scene_ = GlSceneRenderer::Create(*r->resources_, error);
  if (!r->scene_) return nullptr;
  r->ui_ = GlUiRenderer::Create(*r->resources_, error);
  if (!r->ui_) return nullptr;
  r->pixels_ = std::make_unique<GlPixelCounter>();
  r->scene_->SetPixelCounter(r->pixels_.get());
  r->pixels_ = std::make_unique<GlPixelCounter>();
  r->scene_->SetPixelCounter(r->pixels_.get());
  return r;
}

bool GlRenderer::IsSoftwareRenderer(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader"}) {
    if (glRenderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

int GlRenderer::DefaultMsaaSamples(std::string_view glRenderer) { return IsSoftwareRenderer(glRenderer) ? 0 : 4; }

void GlRenderer::SetMsaa(int samples) { scene_->SetMsaa(samples); }

int GlRenderer::msaa() const { return scene_->msaa(); }

void GlRenderer::SetWorldStill(bool still) { scene_->SetWorldStill(still); }

void GlRenderer::DrawFrame(const RenderSystem& rs, const DrawList2D* ui, int width, int height) {
  // Copies of textures and meshes the game has let go of are freed now and then, not every frame.
  if (++frames_ % 120 == 0) resources_->CollectGarbage();
  stats_ = GlFrameStats{};
  scene_->Draw(rs, width, height, stats_);
  pixels_->Begin(stats_.ui);
  if (ui) ui_->Draw(*ui, width, height, stats_.ui);
  ui_->Draw(rs.overlay, width, height, stats_.ui);
  // Collect also ends the UI count begun above, and it must run before stats_ is reset, as pending
  // counts point into it.
  pixels_->Collect();
}

void GlRenderer::SetCountPixels(bool on) { pixels_->SetOn(on); }

void GlRenderer::DrawEmptyFrame(int width, int height, const Vec4& color) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.r, color.g, color.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  stats_ = GlFrameStats{};
}

void GlRenderer::Finish() const { glFinish(); }

std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
  std::vector<std::uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (px.empty()) return px;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL's rows start at the bottom; pictures start at the top.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> row(stride);
  // Rows are swapped in pairs from the ends inwards: with height 5, rows 0 and 4, then 1 and 3,
  // while row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = px.data() + static_cast<size_t>(y) * stride;
    std::uint8_t* b = px.data() + static_cast<size_t>(height - 1 - y) * stride;
    std::copy(a, a + stride, row.data());
    std::copy(b, b + stride, a);
    std::copy(row.data(), row.data() + stride, b);
  }
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

}  // namespace rx
