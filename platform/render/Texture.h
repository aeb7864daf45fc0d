#pragma once
// CPU-side images and sprites. The drawing backend uploads a texture on first use and again whenever
// `version` changes; headless runs never upload.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace rx {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, row 0 at the top
  int version = 0;                 // bump after changing the pixels
  bool repeat = false;             // wrap (for scrolling materials) instead of clamp
  bool mipmaps = true;             // false: always read at full size (cheaper; for what is coarse anyway)
  std::uint32_t gpuHandle = 0;     // owned by the backend
};

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Vec4 uv{0, 0, 1, 1};      // u0, v0, u1, v1 within the texture (v down)
  Vec4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels, for sliced drawing
  Vec2 size{0, 0};          // natural size in pixels
  float pixelsPerUnit = 100.0f;  // world units of a SpriteRenderer: size / pixelsPerUnit
};

}  // namespace rx
