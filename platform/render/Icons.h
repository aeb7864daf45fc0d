#pragma once
// The program's icon atlas (IconAtlas): one for the process, so that scene builders and the drawing
// backend share its texture. A program registers its icons at start, before the first scene is built.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/IconAtlas.h"

namespace rx {

class Icons {
 public:
  static IconAtlas& atlas();
  static void Register(std::string name, IconDrawing drawing) { atlas().Register(std::move(name), std::move(drawing)); }
  // The sprite of that name; null when there is none.
  static std::shared_ptr<Sprite> Get(std::string_view name) { return atlas().Get(name); }
  // Every name, in the order the icons sit in the texture.
  static const std::vector<std::string>& Names() { return atlas().names(); }
  // The texture all icons share.
  static std::shared_ptr<Texture> texture() { return atlas().texture(); }
};

}  // namespace rx
