#pragma once
// The look of the loaded scene as a whole: sky, fog and ambient light. Each scene starts from the
// defaults below (a scene load resets them); builders and components change them.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SkyMaterial.h"
#include "platform/render/Texture.h"

namespace rx {

struct RenderSettings {
  SkyMaterialPtr skybox = std::make_shared<SkyMaterial>();  // null: cameras clear to their background colour
  bool fog = true;
  Vec4 fogColor{0.72f, 0.84f, 0.94f, 1.0f};
  float fogStartDistance = 120.0f;  // world units from the camera: fog grows linearly from here …
  float fogEndDistance = 700.0f;    // … to full fog colour here
  Vec4 ambientSkyColor{0.55f, 0.60f, 0.68f, 1.0f};  // light from above on surfaces facing up
  Vec4 ambientGroundColor{0.30f, 0.28f, 0.25f, 1.0f};  // and from below on those facing down
  float ambientIntensity = 1.0f;
  // The scene's baked light maps, indexed by Renderer::lightmapIndex.
  std::vector<std::shared_ptr<Texture>> lightmaps;

  // The settings of the current engine's scene.
  static RenderSettings& Current();
};

}  // namespace rx
