/*
 * Merges a scenery piece's light maps into the scene's list and repoints its renderers.
 */
#include "effects/LightMapScript.h"

#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace rx {

void LightMapScript::Start() {
  if (records.empty()) return;
  auto& maps = RenderSettings::Current().lightmaps;
  // Must be read before the insert: with 4 maps present, recorded index 1 becomes 5.
  int before = static_cast<int>(maps.size());
  maps.insert(maps.end(), J_Lightmap.begin(), J_Lightmap.end());
  for (const Record& r : records) {
    if (!r.renderer) continue;
    r.renderer->lightmapIndex = before + r.lightmapIndex;
    r.renderer->lightmapScaleOffset = r.lightmapScaleOffset;
  }
}

}  // namespace rx
