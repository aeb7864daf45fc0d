#pragma once
// Text glyphs: DejaVu Sans and DejaVu Sans Bold through SDL2_ttf, each glyph rendered once per pixel
// size into 1024 × 1024 single-channel atlas pages that the UI pass samples as white with alpha.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace rx {

struct GlGlyph {
  int page = -1;         // -1: nothing to draw (a space)
  Vec4 uv{0, 0, 0, 0};   // u0, v0 (top), u1, v1
  Vec2 offset{0, 0};     // of the glyph's top-left from the pen, pixels, x right and y down from the line top
  Vec2 size{0, 0};       // pixels
  float advance = 0.0f;  // pixels
};

class GlFontAtlas {
 public:
  struct Face {
    TTF_Font* font = nullptr;
    int index = 0;
    float lineSkip = 0.0f;  // pixels from one line's top to the next
    float height = 0.0f;    // pixels of one line's box
  };

  // The most outline alphas (OutlineGlyph) made into pictures.
  static constexpr size_t kOutlineAlphas = 8;

  // The fonts' folder: $RX_FONT_DIR when set, else the one fonts-dejavu-core installs.
  static std::string FontDirectory();
  // Opens both fonts; null with a message naming the missing file when they cannot be read.
  static std::unique_ptr<GlFontAtlas> Create(std::string& error);
  GlFontAtlas(const GlFontAtlas&) = delete;
  GlFontAtlas& operator=(const GlFontAtlas&) = delete;
  ~GlFontAtlas();

  // The face for a font size in pixels (rounded, 4 … 200).
  const Face* FaceFor(float pixels, bool bold);
  const GlGlyph& Glyph(const Face* face, char32_t ch);
  // The outline of a glyph as one picture: the glyph's coverage moved `thickness` pixels towards each
  // of the eight compass points and laid over itself with `alpha` each time, which is what drawing it
  // eight times over in the outline colour would leave (to the colour's last bit), at the cost of one
  // quad. Drawn in the outline colour at full alpha, its top-left `offset` from the pen like a glyph.
  // Null when there is nothing to draw, or when more than kOutlineAlphas alphas are asked for (an
  // outline fading in and out): then the caller draws the eight copies.
  const GlGlyph* OutlineGlyph(const Face* face, char32_t ch, float thickness, float alpha);
  float Kerning(const Face* face, char32_t previous, char32_t ch);
  GLuint PageTexture(int page) const { return pages_.at(static_cast<size_t>(page)).texture; }
  int pageCount() const { return static_cast<int>(pages_.size()); }

 private:
  GlFontAtlas() = default;
  struct Page {
    GLuint texture = 0;
    int shelfX = 0, shelfY = 0, shelfH = 0;
  };
  bool Place(int w, int h, int& page, int& x, int& y);

  static constexpr int kPageSize = 1024;
  // Places `alpha` (w × h, rows from the top) in a page; the glyph's page and uv, or page -1.
  GlGlyph Store(const std::vector<std::uint8_t>& alpha, int w, int h);
  std::string regularPath_, boldPath_;
  std::map<int, std::unique_ptr<Face>> faces_;  // by size * 2 + bold
  std::unordered_map<std::uint64_t, GlGlyph> glyphs_;
  std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> coverage_;  // each glyph's, as stored
  std::unordered_map<std::uint64_t, GlGlyph> outlines_;
  std::vector<int> outlineAlphas_;  // the alphas (0 … 255) outlines were made with
  std::vector<Page> pages_;
  bool ttfStarted_ = false;
};

}  // namespace rx
