/*
 * Overwrites the shared render settings without keeping the old ones, so these values outlast the
 * rig until something else writes them.
 */
#include "train/PatternLighting.h"

#include "platform/render/RenderSettings.h"

namespace rx {

void PatternLighting::OnEnable() {
  RenderSettings& rs = RenderSettings::Current();
  rs.fog = true;
  rs.fogColor = fogColor;
  rs.fogStartDistance = fogStartDistance;
  rs.fogEndDistance = fogEndDistance;
  rs.ambientSkyColor = ambientSkyColor;
  rs.ambientGroundColor = ambientGroundColor;
  rs.ambientIntensity = ambientIntensity;
}

}  // namespace rx
