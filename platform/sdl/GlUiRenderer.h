#pragma once
// Draws 2D command lists (the UI, screen overlays) on top of the 3D view: solid and rounded panels,
// simple, sliced and filled sprites, and text, batched by texture and clip rectangle.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList2D.h"
#include "platform/sdl/GlFrameStats.h"
#include "platform/sdl/GlFontAtlas.h"
#include "platform/sdl/GlResources.h"
#include "platform/sdl/GlShader.h"

namespace rx {

class GlUiRenderer {
 public:
  // Needs a current GL context; null with the reason in `error` (a shader or a font failed).
  static std::unique_ptr<GlUiRenderer> Create(GlResources& resources, std::string& error);
  GlUiRenderer(const GlUiRenderer&) = delete;
  GlUiRenderer& operator=(const GlUiRenderer&) = delete;
  ~GlUiRenderer();

  // Draws `list` over the current framebuffer of width × height pixels, counting its calls and
  // triangles into `pass`. Commands wholly off the screen or outside their clip rect (a pop-up moved
  // away, a hidden scroll item) are left out.
  void Draw(const DrawList2D& list, int width, int height, GlPassStats& pass);

 private:
  struct UiVertex {
    Vec2 pos;    // screen pixels from the bottom-left
    Vec2 uv;
    Vec4 color;
    Vec2 local;  // from the rect's centre before rotation, pixels
    Vec4 shape;  // half width, half height, corner radius, radial fill (-1 none; 0 … 1 clockwise; 2 … 3 anticlockwise)
  };
  struct Quad {
    Vec2 p0, p1;   // unrotated corners (bottom-left, top-right) in pixels
    Vec2 uv0, uv1; // at p0 and p1
  };

  explicit GlUiRenderer(GlResources& resources) : resources_(resources) {}
  void AddRect(const DrawCmd2D& cmd);
  void AddText(const DrawCmd2D& cmd);
  // One quad of a command, rotated about the command's centre.
  void Emit(const DrawCmd2D& cmd, const Quad& q, const Vec4& color, const Vec4& shape);
  // One run of vertices_ drawn with one texture, clip rect and shader.
  struct Batch {
    GLsizei first, count;
    GLuint texture;
    Vec4 clip;
    GlShader* shader;
  };

  // Starts a new batch unless the last one has the same texture, clip rect and shader.
  void SetBatch(GLuint texture, const Vec4& clip, bool shaped);
  // Ends the current batch (its vertices are drawn by DrawBatches).
  void Flush();
  // Hands the list's vertices to the driver in one upload and draws its batches.
  void DrawBatches();
  // Whether nothing of `cmd` can land on the screen or inside its clip rect.
  bool OffScreen(const DrawCmd2D& cmd) const;

  GlResources& resources_;
  std::unique_ptr<GlFontAtlas> fonts_;
  GlShader plain_, shaped_;  // see kUiFragment
  // The same without the texture lookup, for what is drawn in plain colour (the white texture): most
  // of the UI's pixels are panels and buttons, and a lookup costs a software renderer every pixel.
  GlShader plainColour_, shapedColour_;
  GlShader* batchShader_ = nullptr;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<UiVertex> vertices_;  // the whole list's, batch after batch
  std::vector<Batch> batches_;
  size_t batchStart_ = 0;  // where the current batch's vertices begin
  GLuint batchTexture_ = 0;
  Vec4 batchClip_{0, 0, -1, -1};
  bool batchShaped_ = false;
  int width_ = 0, height_ = 0;
  GlPassStats* pass_ = nullptr;
};

}  // namespace rx
