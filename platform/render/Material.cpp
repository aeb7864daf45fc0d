/*
 * Maps a texture offset addressed by property name onto the one offset field a material has, by
 * exact comparison.
 */
#include "platform/render/Material.h"

namespace rx {

Vec2 Material::GetTextureOffset(std::string_view property) const {
  return property == "_MainTex" ? mainTextureOffset : Vec2(0.0f);
}

void Material::SetTextureOffset(std::string_view property, const Vec2& offset) {
  if (property == "_MainTex") mainTextureOffset = offset;
}

}  // namespace rx
