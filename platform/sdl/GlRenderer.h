#pragma once
// The OpenGL 3.3 renderer: the 3D view of every camera, then the UI, then the screen overlay. Needs the
// window's GL context to be current when created, used and destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/RenderSystem.h"

namespace rx {

class GlResources;
class GlSceneRenderer;
class GlUiRenderer;

class GlRenderer {
 public:
  struct Stats {
    int drawCalls = 0;
    long long triangles = 0;
  };

  // Null, with the reason in `error`, when a shader does not build or the fonts are missing.
  static std::unique_ptr<GlRenderer> Create(std::string& error);
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

  // One frame into the back buffer of width × height pixels: the world of `rs`, then `ui` (may be
  // null), then rs.overlay.
  void DrawFrame(const RenderSystem& rs, const DrawList2D* ui, int width, int height);
  // Only a clear: what a frame costs when nothing is drawn.
  void DrawEmptyFrame(int width, int height, const Vec4& color);
  // The back buffer as RGBA, row 0 at the top, alpha 255 (what the screen shows).
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;
  // Waits until the GPU has finished everything asked of it (so a measured frame includes its drawing).
  void Finish() const;
  Stats lastFrame() const { return stats_; }

 private:
  GlRenderer();
  std::unique_ptr<GlResources> resources_;
  std::unique_ptr<GlSceneRenderer> scene_;
  std::unique_ptr<GlUiRenderer> ui_;
  Stats stats_;
  int frames_ = 0;
};

}  // namespace rx
