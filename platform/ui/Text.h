#pragma once
// A label. `text` may hold '\n' line breaks; with `wrap` long lines also break at the rect's width.
// The font size is in canvas units, so text scales with its canvas like everything else.
#include <string>

#include "platform/render/DrawList2D.h"
#include "platform/ui/Graphic.h"

namespace rx {

class Text final : public Graphic {
 public:
  std::string text;
  int fontSize = 24;
  TextAlign alignment = TextAlign::UpperLeft;
  bool bold = false;
  bool wrap = true;
  Vec4 outline{0.0f, 0.0f, 0.0f, 0.0f};  // outline colour; alpha 0 for none
};

}  // namespace rx
