/*
 * Turns characters of a regular and a bold font into rectangles on OpenGL texture pages, ready for
 * drawing as quads. Create checks the fonts and starts SDL2_ttf; FaceFor then supplies the face
 * that Glyph, OutlineGlyph and Kerning work with. Glyph rasterises and crops a character, and
 * Store uploads it where Place finds room. OutlineGlyph builds its picture on the CPU from the
 * coverage Glyph kept, and goes through Store as well. Faces, glyphs and outlines are cached until
 * the atlas is destroyed, so each is made once. Adding glyphs and destroying the atlas need the
 * OpenGL context to be current.
 */
#include "platform/sdl/GlFontAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace rx {

std::string GlFontAtlas::FontDirectory() {
  const char* dir = std::getenv("RX_FONT_DIR");
  // A variable that is set but empty counts as unset.
  return dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu";
}

std::unique_ptr<GlFontAtlas> GlFontAtlas::Create(std::string& error) {
  std::unique_ptr<GlFontAtlas> atlas(new GlFontAtlas());
  const std::filesystem::path dir = FontDirectory();
  atlas->regularPath_ = (dir / "DejaVuSans.ttf").string();
  atlas->boldPath_ = (dir / "DejaVuSans-Bold.ttf").string();
  // Checked before SDL2_ttf starts, so that a missing file gets a message naming the package to
  // install.
  for (const std::string& p : {atlas->regularPath_, atlas->boldPath_}) {
    if (!std::filesystem::is_regular_file(p)) {
      error = "font " + p + " not found (install the package fonts-dejavu-core)";
      return nullptr;
    }
  }
  if (TTF_Init() != 0) {
    error = std::string("SDL2_ttf could not start: ") + TTF_GetError();
    return nullptr;
  }
  // Set before the faces are opened: if one fails, the early return destroys the atlas, and its
  // destructor must then call TTF_Quit.
  atlas->ttfStarted_ = true;
  // Open one face of each now, so that an unreadable file is reported at start-up, not mid-game.
  for (bool bold : {false, true}) {
    if (!atlas->FaceFor(16.0f, bold)) {
      error = "font " + (bold ? atlas->boldPath_ : atlas->regularPath_) + " cannot be read: " + TTF_GetError();
      return nullptr;
    }
  }
  return atlas;
}

GlFontAtlas::~GlFontAtlas() {
  // Fonts have to be closed before TTF_Quit, which shuts down the library they belong to.
  for (auto& [key, face] : faces_) TTF_CloseFont(face->font);
  faces_.clear();
  for (Page& p : pages_) glDeleteTextures(1, &p.texture);
  if (ttfStarted_) TTF_Quit();
}

// Finds or opens the face for a whole pixel size, so 15.8 and 16.2 share one. The key packs size
// and weight: 16 bold gives 33. The atlas owns the face, and the pointer stays good while the
// atlas lives because each face has its own allocation. A failed open returns null and is not
// remembered, so the next call tries again.
const GlFontAtlas::Face* GlFontAtlas::FaceFor(float pixels, bool bold) {
  const int size = std::clamp(static_cast<int>(std::lround(pixels)), 4, 200);
  const int key = size * 2 + (bold ? 1 : 0);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second.get();
  // SDL2_ttf's sizes are points at 72 dots per inch, which makes them pixels.
  TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), size);
  if (!font) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  auto face = std::make_unique<Face>();
  face->font = font;
  face->index = key;
  face->lineSkip = static_cast<float>(TTF_FontLineSkip(font));
  face->height = static_cast<float>(TTF_FontHeight(font));
  Face* raw = face.get();
  faces_.emplace(key, std::move(face));
  return raw;
}

// Packs rectangles left to right on shelves as tall as their tallest entry. Only the newest page
// is tried; once something does not fit there, a new page is started and the room left on the old
// one stays unused. False means the rectangle is larger than a whole page.
bool GlFontAtlas::Place(int w, int h, int& page, int& x, int& y) {
  if (w > kPageSize || h > kPageSize) return false;
  auto fits = [&](Page& p) {
    if (p.shelfX + w > kPageSize) {  // next shelf
      // The extra texel here and after each entry stays blank, so linear filtering at a glyph's
      // edge does not pick up its neighbour.
      p.shelfY += p.shelfH + 1;
      p.shelfX = 0;
      p.shelfH = 0;
    }
    if (p.shelfY + h > kPageSize) return false;
    x = p.shelfX;
    y = p.shelfY;
    p.shelfX += w + 1;
    p.shelfH = std::max(p.shelfH, h);
    return true;
  };
  if (!pages_.empty() && fits(pages_.back())) {
    page = static_cast<int>(pages_.size()) - 1;
    return true;
  }
  Page p;
  glGenTextures(1, &p.texture);
  glBindTexture(GL_TEXTURE_2D, p.texture);
  // A texture created without data has undefined contents; the zeros are what make the gaps
  // between glyphs blank.
  std::vector<std::uint8_t> zero(static_cast<size_t>(kPageSize) * kPageSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampled as white with the coverage as alpha, so text shares the UI shader with sprites.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  pages_.push_back(p);
  page = static_cast<int>(pages_.size()) - 1;
  // Fits into the stored page, not the local copy, because fits moves the shelf position on. The
  // size check at the top ensures that an empty page has room.
  return fits(pages_.back());
}

const GlGlyph& GlFontAtlas::Glyph(const Face* face, char32_t ch) {
  // The key keeps the character asked for, even when the question mark is drawn in its place, so
  // OutlineGlyph finds the coverage under the same key.
  const std::uint64_t key = (static_cast<std::uint64_t>(face->index) << 32) | ch;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  GlGlyph g;
  if (!TTF_GlyphIsProvided32(face->font, ch)) ch = U'?';
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(face->font, ch, &minx, &maxx, &miny, &maxy, &advance) == 0) {
    g.advance = static_cast<float>(advance);
  }
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face->font, ch, SDL_Color{255, 255, 255, 255});
  // On little-endian machines this format lays bytes out as red, green, blue, alpha, which is why
  // alpha is read at offset 3 below.
  SDL_Surface* s = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
  if (rendered) SDL_FreeSurface(rendered);
  if (s) {
    // Crop to the inked pixels; the surface's left edge sits at the pen, or before it for glyphs
    // that reach left of their origin.
    const auto* px = static_cast<const std::uint8_t*>(s->pixels);
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        if (px[y * s->pitch + x * 4 + 3] > 0) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
      }
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // With no ink, as for a space, x1 is still -1 and w and h are meaningless; the glyph then
    // keeps only its advance.
    if (x1 >= 0) {
      std::vector<std::uint8_t> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y * w + x)] = px[(y0 + y) * s->pitch + (x0 + x) * 4 + 3];
      }
      const GlGlyph stored = Store(alpha, w, h);
      if (stored.page >= 0) {
        g.page = stored.page;
        g.uv = stored.uv;
        // With minx -2 and ink from column 0 the offset is -2; with minx 3 and ink from column 3
        // it is 3.
        g.offset = Vec2(static_cast<float>(std::min(minx, 0) + x0), static_cast<float>(y0));
        g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
        // Kept only for stored glyphs, so a glyph with a page has coverage too. The move must come
        // after Store, which reads the pixels.
        coverage_[key] = std::move(alpha);
      }
    }
    SDL_FreeSurface(s);
  }
  // Glyphs without a picture are cached as well, so they are not rasterised again.
  return glyphs_.emplace(key, g).first->second;
}

// Uploads a coverage picture and returns its page, texture coordinates and size; offset and
// advance are left to the caller. When Place fails, the glyph comes back without a page.
GlGlyph GlFontAtlas::Store(const std::vector<std::uint8_t>& alpha, int w, int h) {
  GlGlyph g;
  int page = 0, ax = 0, ay = 0;
  if (!Place(w, h, page, ax, ay)) return g;
  glBindTexture(GL_TEXTURE_2D, pages_[static_cast<size_t>(page)].texture);
  // Rows are tightly packed bytes; with OpenGL's default alignment of 4, a row 5 wide would be
  // read as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, ax, ay, w, h, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
  const float inv = 1.0f / static_cast<float>(kPageSize);
  g.page = page;
  g.uv = Vec4(static_cast<float>(ax) * inv, static_cast<float>(ay) * inv, static_cast<float>(ax + w) * inv,
              static_cast<float>(ay + h) * inv);
  g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
  return g;
}

// Bakes eight shifted copies of a glyph, blended over each other, into one picture. Returns null
// when the glyph has no picture, the outline found no room, or too many different alphas are in
// use.
const GlGlyph* GlFontAtlas::OutlineGlyph(const Face* face, char32_t ch, float thickness, float alpha) {
  const GlGlyph& glyph = Glyph(face, ch);
  if (glyph.page < 0) return nullptr;
  const int alphaByte = static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
  // Thickness is kept in sixteenths of a pixel, from 1 to 255 pixels, so nearly equal values share
  // an outline.
  const int thick16 = std::clamp(static_cast<int>(std::lround(thickness * 16.0f)), 16, 255 * 16);
  const std::uint64_t glyphKey = (static_cast<std::uint64_t>(face->index) << 32) | ch;
  // The parts do not overlap: the character takes the low 32 bits, the face index (at most 401)
  // starts at bit 32, the thickness (at most 4080) fills bits 44 to 55, and alpha the top 8.
  const std::uint64_t key = glyphKey ^ (static_cast<std::uint64_t>(alphaByte) << 56) ^
                            (static_cast<std::uint64_t>(thick16) << 44);
  auto it = outlines_.find(key);
  if (it != outlines_.end()) return it->second.page >= 0 ? &it->second : nullptr;
  if (std::find(outlineAlphas_.begin(), outlineAlphas_.end(), alphaByte) == outlineAlphas_.end()) {
    // Alphas are never dropped from this list, so once it is full a new one gets no outline, while
    // those already listed go on working.
    if (outlineAlphas_.size() >= kOutlineAlphas) return nullptr;
    outlineAlphas_.push_back(alphaByte);
  }
  const std::vector<std::uint8_t>& coverage = coverage_.at(glyphKey);
  const int w = static_cast<int>(glyph.size.x), h = static_cast<int>(glyph.size.y);
  const float t = static_cast<float>(thick16) / 16.0f;
  const float a = static_cast<float>(alphaByte) / 255.0f;
  // The glyph's coverage as a copy drawn with linear filtering would sample it: texel centres at
  // whole numbers plus a half, nothing beyond its edge (the atlas leaves a blank texel around it).
  auto texel = [&](int x, int y) {
    return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : static_cast<float>(coverage[static_cast<size_t>(y * w + x)]) / 255.0f;
  };
  // Blends the four nearest texels: x = 2.5 reads column 2 alone, x = 3.0 mixes columns 2 and 3
  // equally.
  auto sample = [&](float x, float y) {
    const float fx = x - 0.5f, fy = y - 0.5f;
    const float ix = std::floor(fx), iy = std::floor(fy);
    const float u = fx - ix, v = fy - iy;
    const int x0 = static_cast<int>(ix), y0 = static_cast<int>(iy);
    return (texel(x0, y0) * (1.0f - u) + texel(x0 + 1, y0) * u) * (1.0f - v) +
           (texel(x0, y0 + 1) * (1.0f - u) + texel(x0 + 1, y0 + 1) * u) * v;
  };
  // Room for the shift plus one pixel of filtering: thickness 2 gives a pad of 3, so a 10 by 12
  // glyph needs 16 by 18.
  const int pad = static_cast<int>(std::ceil(t)) + 1;
  const int ow = w + 2 * pad, oh = h + 2 * pad;
  Vec2 shifts[8];
  for (int k = 0; k < 8; ++k) {
    const float angle = static_cast<float>(k) * kPi * 0.25f;
    shifts[k] = Vec2(std::cos(angle), -std::sin(angle)) * t;  // rows run down, the screen's y up
  }
  std::vector<std::uint8_t> out(static_cast<size_t>(ow) * static_cast<size_t>(oh));
  for (int y = 0; y < oh; ++y) {
    for (int x = 0; x < ow; ++x) {
      // This pixel's centre, in the glyph's own texels.
      const float cx = static_cast<float>(x - pad) + 0.5f, cy = static_cast<float>(y - pad) + 0.5f;
      float through = 1.0f;  // what shows through all eight copies
      for (const Vec2& s : shifts) {
        const float qx = cx - s.x, qy = cy - s.y;
        // A drawn quad covers only pixels whose centres lie inside it, so a copy adds nothing here
        // even where filtering would give a faint value.
        if (qx < 0.0f || qy < 0.0f || qx >= static_cast<float>(w) || qy >= static_cast<float>(h)) continue;
        // Two fully covering copies at alpha 0.5 let 0.25 through, which is stored as 191.
        through *= 1.0f - a * sample(qx, qy);
      }
      out[static_cast<size_t>(y * ow + x)] = static_cast<std::uint8_t>(std::lround((1.0f - through) * 255.0f));
    }
  }
  GlGlyph g = Store(out, ow, oh);
  // The picture grew by pad on every side, so its corner moves out by as much and the outline
  // stays centred on the glyph.
  g.offset = glyph.offset - Vec2(static_cast<float>(pad));
  g.advance = glyph.advance;
  const GlGlyph& made = outlines_.emplace(key, g).first->second;
  return made.page >= 0 ? &made : nullptr;
}

float GlFontAtlas::Kerning(const Face* face, char32_t previous, char32_t ch) {
  // Zero stands for no preceding character, so there is no pair to adjust.
  if (!previous) return 0.0f;
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face->font, previous, ch));
}

}  // namespace rx
