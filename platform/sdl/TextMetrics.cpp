/*
 * Measures text with SDL2_ttf and breaks it into lines without drawing it. Open checks the font
 * files and starts the library, Face opens a font at a whole pixel size on first use and keeps it,
 * and LineWidth and Layout both measure through Face. The faces belong to the object and are
 * closed before the library is shut down.
 */
#include "platform/sdl/TextMetrics.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/sdl/GlFontAtlas.h"

namespace rx {

std::unique_ptr<TextMetrics> TextMetrics::Open(std::string& error) {
  std::unique_ptr<TextMetrics> m(new TextMetrics());
  const std::filesystem::path dir = GlFontAtlas::FontDirectory();
  m->regularPath_ = (dir / "DejaVuSans.ttf").string();
  m->boldPath_ = (dir / "DejaVuSans-Bold.ttf").string();
  for (const std::string& p : {m->regularPath_, m->boldPath_}) {
    if (!std::filesystem::is_regular_file(p)) {
      error = "font " + p + " not found (install the package fonts-dejavu-core)";
      return nullptr;
    }
  }
  if (TTF_Init() != 0) {
    error = std::string("SDL2_ttf could not start: ") + TTF_GetError();
    return nullptr;
  }
  // Set only after TTF_Init succeeded, so that the destructor of an object dropped earlier does
  // not call TTF_Quit.
  m->started_ = true;
  return m;
}

TextMetrics::~TextMetrics() {
  for (auto& [key, font] : faces_) TTF_CloseFont(font);
  if (started_) TTF_Quit();
}

TTF_Font* TextMetrics::Face(float pixels, bool bold) {
  // Sizes are rounded and then held to 4 … 200, so a request for 250 pixels is measured at 200.
  const int size = std::clamp(static_cast<int>(std::lround(pixels)), 4, 200);
  // The low bit holds the weight, so no two faces share a key: 16.4 pixels gives 32 for regular
  // and 33 for bold.
  const int key = size * 2 + (bold ? 1 : 0);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), size);
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // A failed open is stored as null too, so the file is not tried again; callers must check for
  // null.
  faces_.emplace(key, font);
  return font;
}

float TextMetrics::LineWidth(std::string_view utf8, float pixels, bool bold) {
  TTF_Font* font = Face(pixels, bold);
  if (!font || utf8.empty()) return 0.0f;
  // A string_view need not end in a zero byte, which SDL2_ttf expects, hence the copy.
  const std::string line(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

TextMetrics::Block TextMetrics::Layout(std::string_view utf8, float pixels, bool bold, bool wrap, float rectWidth) {
  Block block;
  TTF_Font* font = Face(pixels, bold);
  if (!font) return block;
  // Words are split at spaces (ASCII only, as the renderer breaks), lines at '\n'.
  std::vector<std::string_view> hardLines;
  size_t start = 0;
  // Runs one step past the end to push the last line. Empty text therefore counts as one line, and
  // "a\n" as two.
  for (size_t i = 0; i <= utf8.size(); ++i) {
    if (i < utf8.size() && utf8[i] != '\n') continue;
    hardLines.push_back(utf8.substr(start, i - start));
    start = i + 1;
  }
  for (std::string_view line : hardLines) {
    if (!wrap || rectWidth <= 0.0f) {
      ++block.lines;
      block.width = std::max(block.width, LineWidth(line, pixels, bold));
      continue;
    }
    // Greedy: as many words as fit on each line.
    std::string current;
    size_t pos = 0;
    while (pos <= line.size()) {
      size_t space = line.find(' ', pos);
      if (space == std::string_view::npos) space = line.size();
      const std::string_view word = line.substr(pos, space - pos);
      const std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
      // If "aa bb" measures 90 and "aa bb cc" 140 in a rect of 100, the line closes at 90 and "cc"
      // starts the next. The first word of a line is taken however wide it is.
      if (!current.empty() && LineWidth(candidate, pixels, bold) > rectWidth) {
        ++block.lines;
        block.width = std::max(block.width, LineWidth(current, pixels, bold));
        current = std::string(word);
      } else {
        current = candidate;
      }
      // The word stays whole here, so the block's width can exceed the rect's.
      if (LineWidth(word, pixels, bold) > rectWidth) block.brokenWord = true;
      pos = space + 1;
    }
    ++block.lines;
    block.width = std::max(block.width, LineWidth(current, pixels, bold));
  }
  const float lineSkip = static_cast<float>(TTF_FontLineSkip(font));
  const float height = static_cast<float>(TTF_FontHeight(font));
  // The last line adds its font height rather than a full line skip: three lines with skip 20 and
  // height 19 make 59.
  block.height = block.lines > 0 ? static_cast<float>(block.lines - 1) * lineSkip + height : 0.0f;
  return block;
}

}  // namespace rx
