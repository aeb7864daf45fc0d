#pragma once
// The game's icon set, drawn by code into one texture when first asked for (CPU pixels, so headless
// code can hold sprites by name as well). Icons are white on transparent, 128 × 128 pixels, to be
// tinted by the colour of whatever shows them.
//
// Names: "arrow_left", "arrow_right", "arrow_up", "arrow_down", "horn", "brake", "camera", "pause",
// "light", "reverse", "doors_open", "doors_close", "star", "coin", "lock", "sound_on", "sound_off",
// "play", "home", "retry", "next", "close"; and for panels: "circle" (a disc), "panel" (a rounded
// square with a 32-pixel border for sliced drawing) and "white" (a plain square).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace rx {

class Icons {
 public:
  // The sprite of that name; null when there is none.
  static std::shared_ptr<Sprite> Get(std::string_view name);
  // Every name, in the order the icons sit in the texture.
  static const std::vector<std::string>& Names();
  // The texture all icons share.
  static std::shared_ptr<Texture> texture();
};

}  // namespace rx
