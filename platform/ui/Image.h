#pragma once
// A solid, rounded or sprite rectangle. Simple draws the sprite (or the colour) over the rect; Sliced
// keeps the sprite's border at its size and stretches the middle; Filled shows `fillAmount` of the rect
// (progress bars, timers), horizontally from the left, vertically from the bottom, or radially from
// 12 o'clock clockwise; `fillFromEnd` starts from the right, the top, or anticlockwise instead.
#include <memory>

#include "platform/render/DrawList2D.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace rx {

enum class ImageType { Simple, Sliced, Filled };

class Image final : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;  // null: solid colour
  ImageType type = ImageType::Simple;
  FillKind fillMethod = FillKind::Horizontal;
  float fillAmount = 1.0f;  // 0 … 1
  bool fillFromEnd = false;
  float cornerRadius = 0.0f;  // canvas units; rounds a solid panel
};

}  // namespace rx
