#pragma once
// How a mesh surface looks: a colour, an optional texture (scrollable through its offset), emission
// that glows without light, and a few switches. Shared between renderers through MaterialPtr; give an
// object its own material to change it alone.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace rx {

class Material {
 public:
  Material() = default;
  explicit Material(const Vec4& c, std::string materialName = "Material") : name(std::move(materialName)), color(c) {}

  std::string name = "Material";
  Vec4 color{1, 1, 1, 1};                // RGBA 0 … 1; alpha below 1 draws it see-through, back to front
  std::shared_ptr<Texture> mainTexture;  // null: colour only
  Vec2 mainTextureOffset{0, 0};          // in texture widths; grow it to scroll (give the texture `repeat`)
  Vec2 mainTextureScale{1, 1};           // repeats of the texture across the mesh's 0 … 1 coordinates
  Vec3 emission{0, 0, 0};                // added light, RGB 0 … 1 and more
  bool unlit = false;                    // colour as is: no sun, lights, or shadow
  bool doubleSided = false;              // draw back faces too (leaves, signs seen from both sides)
  float smoothness = 0.2f;               // 0 … 1: size and strength of the sun's highlight

  // The texture offset by its shader property name; only "_MainTex" exists (others read (0, 0) and
  // are not stored).
  Vec2 GetTextureOffset(std::string_view property) const;
  void SetTextureOffset(std::string_view property, const Vec2& offset);
  bool transparent() const { return color.a < 0.999f; }
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(const Vec4& color, std::string name = "Material") {
  return std::make_shared<Material>(color, std::move(name));
}

}  // namespace rx
