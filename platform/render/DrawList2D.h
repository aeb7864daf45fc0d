#pragma once
// The 2D drawing commands of one frame's UI (and any screen overlay), back to front, in screen pixels
// from the bottom-left corner. The UI system fills it; the backend draws it on top of the 3D view.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace rx {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

enum class FillKind { None, Horizontal, Vertical, Radial360 };

struct DrawCmd2D {
  enum class Kind { Rect, Text } kind = Kind::Rect;
  // Axis-aligned rectangle in screen pixels (x, y = bottom-left corner) before rotation.
  Vec2 pos{0, 0};
  Vec2 size{0, 0};
  float rotationDeg = 0.0f;  // about the rect's centre, counter-clockwise
  Vec4 color{1, 1, 1, 1};    // multiplies the sprite, RGBA 0 … 1
  // Rect
  std::shared_ptr<Sprite> sprite;  // null: solid colour
  bool sliced = false;             // nine-slice with the sprite's border
  float borderScale = 1.0f;        // screen pixels per sprite pixel of that border (the canvas scale)
  float cornerRadius = 0.0f;       // rounded solid panel, pixels
  FillKind fill = FillKind::None;
  float fillAmount = 1.0f;         // 0 … 1 of the rect shown, from left / bottom / 12 o'clock clockwise
  bool fillFromEnd = false;        // fill from right / top instead
  // Text
  std::string text;      // may contain '\n'
  float fontSize = 24;   // pixels
  bool bold = false;
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;      // break lines at the rect's width
  Vec4 outline{0, 0, 0, 0};  // outline/shadow colour, alpha 0 for none
  // Scissor rectangle (x, y, w, h) in screen pixels; w < 0 means none.
  Vec4 clip{0, 0, -1, -1};

  bool operator==(const DrawCmd2D&) const = default;
};

struct DrawList2D {
  std::vector<DrawCmd2D> cmds;
  void Clear() { cmds.clear(); }
  // The same commands in the same order: drawn, they give the same picture.
  bool operator==(const DrawList2D&) const = default;
};

}  // namespace rx
