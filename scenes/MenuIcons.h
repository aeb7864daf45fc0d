#pragma once
// The icons of the menu pages that the game's own icon set (platform/render/Icons.h) does not hold,
// drawn the same way: white on transparent, 128 × 128 pixels, tinted by whatever shows them. Drawn
// into one texture when first asked for.
//
// Names: "gear", "cart", "gift", "trophy", "podium", "share", "power", "infinity", "flag", "grid",
// "user", "thumb", "video", "photo", "circle" (the round plate of the menu's buttons), "back".
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace rx {

class MenuIcons {
 public:
  // The sprite of that name, or the game's icon of that name; null when neither has it.
  static std::shared_ptr<Sprite> Get(std::string_view name);
  static const std::vector<std::string>& Names();
};

}  // namespace rx
