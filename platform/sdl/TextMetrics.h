#pragma once
// Text sizes without a window: the UI's two fonts measured through SDL2_ttf at the sizes the renderer
// draws them (the faces GlFontAtlas opens, with the same hinting), laid out as the UI pass lays a label
// out in its rect. Layout checks use it to find labels that do not fit their buttons.
#include <map>
#include <memory>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace rx {

class TextMetrics {
 public:
  // A label laid out in a rect: hard breaks at '\n', soft ones at spaces with `wrap`.
  struct Block {
    int lines = 0;
    float width = 0.0f;   // of the widest line, pixels
    float height = 0.0f;  // of the whole block, pixels
    bool brokenWord = false;  // a word wider than the rect had to be cut
  };

  // Opens both fonts; null with a message naming the missing file when they cannot be read.
  static std::unique_ptr<TextMetrics> Open(std::string& error);
  TextMetrics(const TextMetrics&) = delete;
  TextMetrics& operator=(const TextMetrics&) = delete;
  ~TextMetrics();

  // Width in pixels of one line at a font size of `pixels`.
  float LineWidth(std::string_view utf8, float pixels, bool bold);
  Block Layout(std::string_view utf8, float pixels, bool bold, bool wrap, float rectWidth);

 private:
  TextMetrics() = default;
  TTF_Font* Face(float pixels, bool bold);

  std::string regularPath_, boldPath_;
  std::map<int, TTF_Font*> faces_;  // by size * 2 + bold
  bool started_ = false;
};

}  // namespace rx
