#pragma once
// What one frame asked of the GPU, pass by pass: the figures the renderer's budgets are kept in
// (on software GL every triangle costs the game's own thread).
namespace rx {

struct GlPassStats {
  int drawCalls = 0;
  long long triangles = 0;
  long long pixels = 0;  // samples written (counted only while a GlPixelCounter is on)

  void Add(long long drawnTriangles) {
    ++drawCalls;
    triangles += drawnTriangles;
  }
};

struct GlFrameStats {
  GlPassStats shadow;       // into the sun's shadow map: moving casters, and the still ones when redrawn
  GlPassStats opaque;       // lit opaque meshes of every camera
  GlPassStats transparent;  // see-through meshes, sprites and particles
  GlPassStats screen;       // whole-screen passes: sky, multisample resolve, motion blur
  GlPassStats ui;           // UI canvases and the screen overlay
  bool shadowCacheRedrawn = false;  // the still casters' shadow map was drawn again this frame
  bool shadowCacheUpdated = false;  // casters joined it or left it this frame, drawn in part

  int drawCalls() const {
    return shadow.drawCalls + opaque.drawCalls + transparent.drawCalls + screen.drawCalls + ui.drawCalls;
  }
  long long triangles() const {
    return shadow.triangles + opaque.triangles + transparent.triangles + screen.triangles + ui.triangles;
  }
};

}  // namespace rx
