/*
 * Turns a list of 2D commands, rectangles and text, into triangles and draws them with few GL
 * calls. Draw walks the commands in list order, so later ones paint over earlier ones, and hands
 * the visible ones to AddRect or AddText. Those choose texture, clip and shader through SetBatch
 * and then append quads with Emit; SetBatch has to come first, because new vertices belong to
 * whichever batch is open. A change of state makes Flush close the open run as a range of the
 * shared vertex array. At the end DrawBatches uploads that array once and draws the ranges in
 * order.
 */
#include "platform/sdl/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/sdl/GlShaders.h"
#include "platform/sdl/GlVertexLayout.h"

namespace rx {
namespace {



// Decodes UTF-8; a broken sequence becomes U+FFFD and decoding goes on at the next byte.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  // One byte yields at most one code point, so this is enough for any input.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of continuation bytes: 0xE2 shifted right by 4 is 0xE, so two
    // follow. A stray continuation byte, or 0xF8 and above, gives -1. The check below also turns
    // away a sequence cut off by the end of the string, which keeps the inner loop within bounds.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits, and each continuation byte adds six more. For
    // E2 82 AC: 0xE2 & 0x0F is 2, then 0x82, then 0x20AC, the euro sign.
    char32_t cp = extra == 0 ? c : static_cast<char32_t>(c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Takes the cosine and sine ready made, so Emit works them out once for four corners. With y up, a
// positive angle turns counter-clockwise.
Vec2 Rotate(const Vec2& v, float c, float s) { return Vec2(v.x * c - v.y * s, v.x * s + v.y * c); }

}  // namespace

// Builds four programs from one pair of sources, shaped or plain, textured or colour only, so that
// SetBatch can choose the cheapest that fits. On a failure the half-built object is destroyed on
// return and the caller gets null.
std::unique_ptr<GlUiRenderer> GlUiRenderer::Create(GlResources& resources, std::string& error) {
  std::unique_ptr<GlUiRenderer> ui(new GlUiRenderer(resources));
  ui->fonts_ = GlFontAtlas::Create(error);
  if (!ui->fonts_) return nullptr;
  if (!ui->plain_.Build("ui", glsl::kUiVertex, glsl::kUiFragment, error, "#define SHAPED 0\n#define TEXTURED 1\n") ||
      !ui->shaped_.Build("ui shaped", glsl::kUiVertex, glsl::kUiFragment, error, "#define SHAPED 1\n#define TEXTURED 1\n") ||
      !ui->plainColour_.Build("ui colour", glsl::kUiVertex, glsl::kUiFragment, error,
                              "#define SHAPED 0\n#define TEXTURED 0\n") ||
      !ui->shapedColour_.Build("ui shaped colour", glsl::kUiVertex, glsl::kUiFragment, error,
                               "#define SHAPED 1\n#define TEXTURED 0\n")) {
    return nullptr;
  }
  glGenVertexArrays(1, &ui->vao_);
  glGenBuffers(1, &ui->vbo_);
  glBindVertexArray(ui->vao_);
  // The buffer must be bound before the layout is applied: attribute pointers record the buffer
  // bound at that moment. DrawBatches can then refill the same buffer without setting the layout
  // again.
  glBindBuffer(GL_ARRAY_BUFFER, ui->vbo_);
  // Each entry is an attribute location, its number of floats and its offset. They have to agree
  // with UiVertex and with the inputs of the vertex shader.
  static const GlVertexLayout kUiLayout(sizeof(UiVertex), {{0, 2, offsetof(UiVertex, pos)},
                                                          {1, 2, offsetof(UiVertex, uv)},
                                                          {2, 4, offsetof(UiVertex, color)},
                                                          {3, 2, offsetof(UiVertex, local)},
                                                          {4, 4, offsetof(UiVertex, shape)}});
  ApplyVertexLayout(kUiLayout);
  glBindVertexArray(0);
  return ui;
}

GlUiRenderer::~GlUiRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Draws into the framebuffer the caller has bound. An empty list returns before any GL state is
// touched; otherwise depth testing and culling are left off and blending on, while the scissor
// test is switched off and depth writes back on.
void GlUiRenderer::Draw(const DrawList2D& list, int width, int height, GlPassStats& pass) {
  if (list.cmds.empty()) return;
  pass_ = &pass;
  width_ = width;
  height_ = height;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up. Half-transparent paint over an opaque
  // pixel leaves 0.5 + 1 × 0.5 = 1; with GL_SRC_ALPHA for alpha too it would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Uniforms belong to a program, so all four need the screen size, whichever of them the batches
  // end up using.
  for (GlShader* shader : {&shaped_, &plain_, &shapedColour_, &plainColour_}) {
    shader->Use();
    glUniform2f(shader->Loc("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(shader->Loc("uTex"), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  batchTexture_ = 0;
  // A negative clip width means no clipping. The null batchShader_ below makes the first SetBatch
  // open a batch even when its other values equal these.
  batchClip_ = Vec4(0, 0, -1, -1);
  batchShaped_ = false;
  batchShader_ = nullptr;
  vertices_.clear();
  batches_.clear();
  batchStart_ = 0;
  for (const DrawCmd2D& cmd : list.cmds) {
    // Text with a transparent fill still counts while its outline shows.
    if (cmd.color.a <= 0.0f && (cmd.kind != DrawCmd2D::Kind::Text || cmd.outline.a <= 0.0f)) continue;
    if (OffScreen(cmd)) continue;
    if (cmd.kind == DrawCmd2D::Kind::Text) {
      AddText(cmd);
    } else {
      AddRect(cmd);
    }
  }
  // SetBatch closes a run only when the state changes, so the last one is still open here.
  Flush();
  DrawBatches();
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  // The depth mask also governs glClear, so leaving it off would keep a later clear from resetting
  // the depth buffer.
  glDepthMask(GL_TRUE);
}

// Flush has to run before the fields are overwritten, since it stores them with the run they
// describe. The white texture stands for plain colour and selects a program without TEXTURED.
void GlUiRenderer::SetBatch(GLuint texture, const Vec4& clip, bool shaped) {
  if (texture != batchTexture_ || clip != batchClip_ || shaped != batchShaped_ || !batchShader_) {
    Flush();
    batchTexture_ = texture;
    batchClip_ = clip;
    batchShaped_ = shaped;
    const bool colourOnly = texture == resources_.whiteTexture();
    batchShader_ = shaped ? (colourOnly ? &shapedColour_ : &shaped_) : (colourOnly ? &plainColour_ : &plain_);
  }
}

// Records a range and leaves the vertices in place for the single upload. An empty run adds no
// batch, as when AddRect has called SetBatch and then finds a bar filled to 0.
void GlUiRenderer::Flush() {
  if (vertices_.size() > batchStart_ && batchShader_) {
    batches_.push_back({static_cast<GLsizei>(batchStart_), static_cast<GLsizei>(vertices_.size() - batchStart_),
                        batchTexture_, batchClip_, batchShader_});
  }
  batchStart_ = vertices_.size();
}

void GlUiRenderer::DrawBatches() {
  if (batches_.empty()) return;
  // One upload a list: each glBufferData is an allocation and a copy in the driver.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // These mirror the GL state set within this loop, so neighbouring batches that differ in one
  // thing change only that. They start at values no batch has been bound with yet.
  const GlShader* shader = nullptr;
  GLuint texture = 0;
  bool scissor = false;
  glDisable(GL_SCISSOR_TEST);
  for (const Batch& b : batches_) {
    if (b.shader != shader) {
      b.shader->Use();
      shader = b.shader;
    }
    if (b.clip.z >= 0.0f) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      // glScissor counts from the bottom-left, and the commands' y runs upwards as well, so no
      // flip is needed.
      glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                static_cast<GLsizei>(std::ceil(b.clip.z)), static_cast<GLsizei>(std::ceil(b.clip.w)));
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    if (b.texture != texture) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      texture = b.texture;
    }
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    pass_->Add(b.count / 3);
  }
  batches_.clear();
  vertices_.clear();
  batchStart_ = 0;
}

bool GlUiRenderer::OffScreen(const DrawCmd2D& cmd) const {
  // The rect turned about its centre stays within the circle through its corners; text may run past
  // its rect, by at most its own length.
  Vec2 half = glm::abs(cmd.size) * 0.5f;
  if (cmd.kind == DrawCmd2D::Kind::Text) {
    const float lines = 1.0f + static_cast<float>(std::count(cmd.text.begin(), cmd.text.end(), '\n'));
    // The string's byte count is never below its character count, so it errs on the wide side.
    // "Hello" at size 20 widens the half extents by 100 across and 30 up and down.
    half += Vec2(cmd.fontSize * static_cast<float>(cmd.text.size()), cmd.fontSize * 1.5f * lines);
  }
  // An unturned command is tested with its own half extents, which is tighter. A turned 60 by 80
  // rect has half extents 30 and 40 and so a reach of 50 in both directions.
  const float reach = cmd.rotationDeg != 0.0f ? glm::length(half) : 0.0f;
  const Vec2 r = reach > 0.0f ? Vec2(reach) : half;
  const Vec2 centre = cmd.pos + cmd.size * 0.5f;
  Vec2 lo(0.0f), hi(static_cast<float>(width_), static_cast<float>(height_));
  if (cmd.clip.z >= 0.0f) {
    lo = glm::max(lo, Vec2(cmd.clip.x, cmd.clip.y));
    hi = glm::min(hi, Vec2(cmd.clip.x + cmd.clip.z, cmd.clip.y + cmd.clip.w));
  }
  return centre.x + r.x < lo.x || centre.x - r.x > hi.x || centre.y + r.y < lo.y || centre.y - r.y > hi.y;
}

// Turns the quad about the centre of the command's rect, not its own, so that slices and glyphs
// rotate together as one piece. The vertex also carries the unturned offset from that centre,
// which lets shape be measured along the rect's own axes.
void GlUiRenderer::Emit(const DrawCmd2D& cmd, const Quad& q, const Vec4& color, const Vec4& shape) {
  const Vec2 center = cmd.pos + cmd.size * 0.5f;
  const float a = cmd.rotationDeg * kDeg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  const Vec2 corners[4] = {q.p0, Vec2(q.p1.x, q.p0.y), q.p1, Vec2(q.p0.x, q.p1.y)};
  const Vec2 uvs[4] = {q.uv0, Vec2(q.uv1.x, q.uv0.y), q.uv1, Vec2(q.uv0.x, q.uv1.y)};
  UiVertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 local = corners[i] - center;
    v[i] = UiVertex{center + (a != 0.0f ? Rotate(local, c, s) : local), uvs[i], color, local, shape};
  }
  // The corners run bottom-left, bottom-right, top-right, top-left. There is no index buffer, so
  // the two triangles repeat the ends of their shared diagonal.
  vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void GlUiRenderer::AddRect(const DrawCmd2D& cmd) {
  if (cmd.size.x <= 0.0f || cmd.size.y <= 0.0f) return;
  const Sprite* sprite = cmd.sprite.get();
  const GLuint texture = sprite ? resources_.TextureFor(sprite->texture) : resources_.whiteTexture();

  // Sprite coordinates run with v down: the rect's bottom-left shows (u0, v1), its top-right (u1, v0).
  const Vec4 uv = sprite ? sprite->uv : Vec4(0, 0, 1, 1);
  const Vec2 p0 = cmd.pos, p1 = cmd.pos + cmd.size;
  const Vec2 uv0(uv.x, uv.w), uv1(uv.z, uv.y);
  // A radius cannot pass half the shorter side: 30 on a 100 by 40 rect becomes 20.
  const float radius = std::min(std::max(cmd.cornerRadius, 0.0f), std::min(cmd.size.x, cmd.size.y) * 0.5f);
  // The last component holds the radial fill; -1 stands for none.
  Vec4 shape(cmd.size * 0.5f, radius, -1.0f);
  SetBatch(texture, cmd.clip, radius > 0.0f || cmd.fill == FillKind::Radial360);

  switch (cmd.fill) {
    case FillKind::Horizontal:
    case FillKind::Vertical: {
      const float f = Mathf::Clamp01(cmd.fillAmount);
      if (f <= 0.0f) return;
      const int axis = cmd.fill == FillKind::Horizontal ? 0 : 1;
      // Position and texture coordinates are cut by the same fraction, so the picture is cropped
      // and not squeezed. A bar from x 10 to 210 filled to 0.25 covers 10 to 60, or 160 to 210
      // from the end. The shape still describes the whole rect.
      Quad q{p0, p1, uv0, uv1};
      if (!cmd.fillFromEnd) {
        q.p1[axis] = p0[axis] + (p1[axis] - p0[axis]) * f;
        q.uv1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
      } else {
        q.p0[axis] = p1[axis] - (p1[axis] - p0[axis]) * f;
        q.uv0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * f;
      }
      Emit(cmd, q, cmd.color, shape);
      return;
    }
    case FillKind::Radial360:
      if (cmd.fillAmount <= 0.0f) return;
      // Packs amount and direction into one number: 0.25 stays 0.25, or becomes 2.25 from the end.
      // The clamp keeps the two ranges apart.
      shape.w = Mathf::Clamp01(cmd.fillAmount) + (cmd.fillFromEnd ? 2.0f : 0.0f);
      Emit(cmd, Quad{p0, p1, uv0, uv1}, cmd.color, shape);
      return;
    case FillKind::None:
      break;
  }

  const bool sliced = cmd.sliced && sprite && sprite->texture && sprite->border != Vec4(0.0f);
  if (!sliced) {
    Emit(cmd, Quad{p0, p1, uv0, uv1}, cmd.color, shape);
    return;
  }
  // Nine slices: the corners keep the border's size (scaled down together when the rect is smaller
  // than both borders), the edges stretch one way and the middle both.
  const float tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
  Vec4 b = sprite->border * std::max(cmd.borderScale, 0.0f);  // left, bottom, right, top
  // Borders of 30 and 30 on a rect 40 wide are scaled by 2/3 to 20 each, which leaves no middle
  // column.
  const float fx = b.x + b.z > cmd.size.x ? cmd.size.x / (b.x + b.z) : 1.0f;
  const float fy = b.y + b.w > cmd.size.y ? cmd.size.y / (b.y + b.w) : 1.0f;
  b.x *= fx;
  b.z *= fx;
  b.y *= fy;
  b.w *= fy;
  const float xs[4] = {p0.x, p0.x + b.x, p1.x - b.z, p1.x};
  const float ys[4] = {p0.y, p0.y + b.y, p1.y - b.w, p1.y};
  // The texture cuts use the unscaled border, so a shrunken corner still shows all of its art. In
  // v the bottom border is subtracted, because v grows downwards.
  const float us[4] = {uv0.x, uv0.x + sprite->border.x / tw, uv1.x - sprite->border.z / tw, uv1.x};
  const float vs[4] = {uv0.y, uv0.y - sprite->border.y / th, uv1.y + sprite->border.w / th, uv1.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      // Slices without area come from a zero border or from borders that meet.
      if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
      Emit(cmd, Quad{Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j + 1]), Vec2(us[i], vs[j]), Vec2(us[i + 1], vs[j + 1])},
           cmd.color, shape);
    }
  }
}

// Works in stages: decode, split into lines, place the glyphs unturned, then emit the outline and
// the fill from the same placements. Emit applies any rotation last.
void GlUiRenderer::AddText(const DrawCmd2D& cmd) {
  if (cmd.text.empty()) return;
  const GlFontAtlas::Face* face = fonts_->FaceFor(cmd.fontSize, cmd.bold);
  if (!face) return;
  const std::vector<char32_t> text = DecodeUtf8(cmd.text);

  // Lines: hard breaks at '\n', soft ones at spaces where a line would outgrow the rect.
  struct Line {
    size_t begin, end;
    float width;
  };
  // Sums kerning and advances just as the placing loop below does, so a line's width matches where
  // its pen ends up and alignment comes out right.
  auto measure = [&](size_t begin, size_t end) {
    float w = 0.0f;
    char32_t prev = 0;
    for (size_t i = begin; i < end; ++i) {
      w += fonts_->Kerning(face, prev, text[i]) + fonts_->Glyph(face, text[i]).advance;
      prev = text[i];
    }
    return w;
  };
  std::vector<Line> lines;
  const bool wrap = cmd.wrap && cmd.size.x > 0.0f;
  size_t start = 0;
  // Running one past the end treats it as a final line break, so there is at least one line and
  // lines.size() - 1 below cannot wrap around. "ab\n" gives "ab" and an empty line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') continue;
    size_t lineBegin = start;
    while (wrap && measure(lineBegin, i) > cmd.size.x) {
      // Break at the last space that fits; a single word too long for the line breaks where it must.
      size_t cut = lineBegin;
      for (size_t k = lineBegin; k < i; ++k) {
        if (text[k] == U' ' && measure(lineBegin, k) <= cmd.size.x) cut = k;
      }
      if (cut == lineBegin) {
        // Takes at least one character even if it is wider than the rect; without that the loop
        // would never advance.
        cut = lineBegin + 1;
        while (cut < i && measure(lineBegin, cut + 1) <= cmd.size.x) ++cut;
        lines.push_back({lineBegin, cut, measure(lineBegin, cut)});
        lineBegin = cut;
      } else {
        lines.push_back({lineBegin, cut, measure(lineBegin, cut)});
        // The space at the break belongs to neither line: "ab cd" cut at index 2 continues at
        // index 3.
        lineBegin = cut + 1;
      }
    }
    lines.push_back({lineBegin, i, measure(lineBegin, i)});
    start = i + 1;
  }

  const float blockHeight = static_cast<float>(lines.size() - 1) * face->lineSkip + face->height;
  // The y of the block's upper edge, with y up. In the middle case a block 68 high in a rect 100
  // high starts at 84, leaving 16 above and 16 below.
  float top = 0.0f;
  switch (cmd.align) {
    case TextAlign::UpperLeft:
    case TextAlign::UpperCenter:
    case TextAlign::UpperRight:
      top = cmd.pos.y + cmd.size.y;
      break;
    case TextAlign::MiddleLeft:
    case TextAlign::MiddleCenter:
    case TextAlign::MiddleRight:
      top = cmd.pos.y + (cmd.size.y + blockHeight) * 0.5f;
      break;
    case TextAlign::LowerLeft:
    case TextAlign::LowerCenter:
    case TextAlign::LowerRight:
      top = cmd.pos.y + blockHeight;
      break;
  }
  // Relies on TextAlign listing its values in rows of three, each in the order left, centre,
  // right.
  const int column = static_cast<int>(cmd.align) % 3;  // 0 left, 1 centre, 2 right
  const bool snap = cmd.rotationDeg == 0.0f;             // whole pixels keep upright text crisp

  struct Placed {
    Vec2 p0, p1;
    Vec4 uv;
    int page;
    char32_t ch;
    Vec2 pen;  // where its line's pen stood, top of the line
  };
  std::vector<Placed> glyphs;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = cmd.pos.x + (column == 0 ? 0.0f : column == 1 ? (cmd.size.x - line.width) * 0.5f : cmd.size.x - line.width);
    float lineTop = top - static_cast<float>(l) * face->lineSkip;
    if (snap) {
      x = std::round(x);
      lineTop = std::round(lineTop);
    }
    char32_t prev = 0;
    for (size_t i = line.begin; i < line.end; ++i) {
      x += fonts_->Kerning(face, prev, text[i]);
      const GlGlyph& g = fonts_->Glyph(face, text[i]);
      // A glyph without a page has nothing to draw but still moves the pen.
      if (g.page >= 0) {
        Vec2 tl(x + g.offset.x, lineTop - g.offset.y);
        glyphs.push_back({Vec2(tl.x, tl.y - g.size.y), Vec2(tl.x + g.size.x, tl.y), g.uv, g.page, text[i], Vec2(x, lineTop)});
      }
      x += g.advance;
      prev = text[i];
    }
  }

  const Vec4 noShape(0.0f, 0.0f, 0.0f, -1.0f);
  auto emitAll = [&](const Vec2& shift, const Vec4& color) {
    for (const Placed& g : glyphs) {
      // Glyphs may lie on different atlas pages, so the batch is chosen per glyph; a run on one
      // page stays a single batch.
      SetBatch(fonts_->PageTexture(g.page), cmd.clip, false);
      Emit(cmd, Quad{g.p0 + shift, g.p1 + shift, Vec2(g.uv.x, g.uv.w), Vec2(g.uv.z, g.uv.y)}, color, noShape);
    }
  };
  if (cmd.outline.a > 0.0f) {
    // The outline: the text's copies moved a little each way, under the text. Each glyph's eight
    // copies come made into one picture where the atlas can hold it.
    const float t = std::max(1.0f, cmd.fontSize / 20.0f);
    // These pointers are gathered for the whole text before the first is used, so they must stay
    // valid across further OutlineGlyph calls. One null is enough to send the whole text down the
    // eight-copy path, so the two styles never mix within a command.
    std::vector<const GlGlyph*> outlines(glyphs.size(), nullptr);
    bool whole = true;
    for (size_t i = 0; i < glyphs.size() && whole; ++i) {
      outlines[i] = fonts_->OutlineGlyph(face, glyphs[i].ch, t, cmd.outline.a);
      whole = outlines[i] != nullptr;
    }
    if (whole) {
      // The outline's opacity was already given to OutlineGlyph, so alpha is 1 here; passing it
      // again would apply it twice.
      const Vec4 color(Vec3(cmd.outline), 1.0f);
      for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlGlyph& o = *outlines[i];
        // Placed from the pen, not from the glyph's quad, because the outline picture has its own
        // offset and size.
        const Vec2 tl(glyphs[i].pen.x + o.offset.x, glyphs[i].pen.y - o.offset.y);
        SetBatch(fonts_->PageTexture(o.page), cmd.clip, false);
        Emit(cmd, Quad{Vec2(tl.x, tl.y - o.size.y), Vec2(tl.x + o.size.x, tl.y), Vec2(o.uv.x, o.uv.w), Vec2(o.uv.z, o.uv.y)},
             color, noShape);
      }
    } else {
      // Eight shifts of length t, 45 degrees apart. At font size 40 t is 2, and k = 1 moves the
      // copy by about 1.41 both ways.
      for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * kPi * 0.25f;
        emitAll(Vec2(std::cos(a), std::sin(a)) * t, cmd.outline);
      }
    }
  }
  // Comes last so that the fill covers the inner part of the outline.
  if (cmd.color.a > 0.0f) emitAll(Vec2(0.0f), cmd.color);
}

}  // namespace rx
