#pragma once
// Named icons drawn by code into one texture (CPU pixels, so headless code can hold sprites by name as
// well). Icons sit in registration order in cells of kIconCellSize pixels, eight a row; the atlas draws
// an icon when a sprite or the texture is first asked for after the icon was registered (added or
// given a new drawing); the others keep their pixels. Icons are white on transparent, to be tinted by
// the colour of whatever shows them.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/IconShapes.h"
#include "platform/render/Texture.h"

namespace rx {

struct IconDrawing {
  // Signed distance (pixels, negative inside) from a point of the cell to the figure's edge; a pixel
  // is covered by clamp(0.5 - distance), so one sample per pixel gives smooth edges.
  std::function<float(IconPoint)> shape;
  // Left, bottom, right, top in pixels, for sliced drawing (panels).
  Vec4 border{0, 0, 0, 0};
  // Pixels left out of the sprite on every side. A figure that fills its cell to the edge (a plain
  // square) is shown by its middle only, so that filtering never reaches the neighbouring cells.
  float inset = 0.0f;
};

class IconAtlas {
 public:
  static constexpr int kColumns = 8;

  // Adds an icon, or gives the icon of that name a new drawing in its place. The texture and the
  // sprites stay the same objects, so whoever holds them sees the new pixels once the atlas is redrawn.
  void Register(std::string name, IconDrawing drawing);
  // The sprite of that name; null when there is none.
  std::shared_ptr<Sprite> Get(std::string_view name);
  // Every name, in the order the icons sit in the texture.
  const std::vector<std::string>& names() const { return names_; }
  // The texture all icons share.
  std::shared_ptr<Texture> texture();

 private:
  struct Entry {
    IconDrawing drawing;
    std::shared_ptr<Sprite> sprite;
    bool drawn = false;  // its cell holds its present drawing
  };
  void DrawIfChanged();

  std::shared_ptr<Texture> texture_ = std::make_shared<Texture>();
  std::vector<std::string> names_;
  std::map<std::string, Entry, std::less<>> entries_;
  bool drawn_ = false;
};

}  // namespace rx
