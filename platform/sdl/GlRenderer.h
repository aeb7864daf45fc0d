#pragma once
// The OpenGL 3.3 renderer: the 3D view of every camera, then the UI, then the screen overlay. Needs the
// window's GL context to be current when created, used and destroyed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/GlFrameStats.h"

namespace rx {

class GlResources;
class GlSceneRenderer;
class GlPixelCounter;
class GlUiRenderer;

class GlRenderer {
 public:
  // Null, with the reason in `error`, when a shader does not build or the fonts are missing.
  static std::unique_ptr<GlRenderer> Create(std::string& error);
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

  // Whether a GL_RENDERER string names a renderer that runs on the CPU (Mesa's llvmpipe and softpipe,
  // SwiftShader), where every pixel and triangle costs processor time.
  static bool IsSoftwareRenderer(std::string_view glRenderer);
  // The anti-aliasing a renderer gets unless the player chooses: none on software renderers, 4× else.
  static int DefaultMsaaSamples(std::string_view glRenderer);

  // Multisampled anti-aliasing of the 3D view: 0 (none), 2 or 4 samples a pixel (at most what the
  // driver offers); takes effect from the next frame.
  void SetMsaa(int samples);
  int msaa() const;
  // While the game's world stands still (paused, left alone), frames show the 3D view drawn last
  // under a freshly drawn UI, at a fraction of a frame's cost.
  void SetWorldStill(bool still);

  // One frame into the back buffer of width × height pixels: the world of `rs`, then `ui` (may be
  // null), then rs.overlay.
  void DrawFrame(const RenderSystem& rs, const DrawList2D* ui, int width, int height);
  // Only a clear: what a frame costs when nothing is drawn.
  void DrawEmptyFrame(int width, int height, const Vec4& color);
  // The back buffer as RGBA, row 0 at the top, alpha 255 (what the screen shows).
  std::vector<std::uint8_t> ReadPixels(int width, int height) const;
  // Waits until the GPU has finished everything asked of it (so a measured frame includes its drawing).
  void Finish() const;
  // While on, each frame counts the pixels every pass writes (lastFrame()'s pixels) and waits for
  // the counts at its end: for measuring only.
  void SetCountPixels(bool on);
  // What the last DrawFrame drew, pass by pass.
  const GlFrameStats& lastFrame() const { return stats_; }

 private:
  GlRenderer();
  std::unique_ptr<GlResources> resources_;
  std::unique_ptr<GlSceneRenderer> scene_;
  std::unique_ptr<GlUiRenderer> ui_;
  std::unique_ptr<GlPixelCounter> pixels_;
  GlFrameStats stats_;
  int frames_ = 0;
};

}  // namespace rx
