#pragma once
// The air of one endless section, on the section's light rig (PatternManager::lights): when the rig is
// switched on, the scene's fog and ambient light become the section's, so the distance fades to its
// sky's colour. The rig's own lights (its sun) come and go with the rig.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

class PatternLighting : public Behaviour {
 public:
  Vec4 fogColor{0.78f, 0.86f, 0.92f, 1.0f};
  float fogStartDistance = 180.0f;  // world units from the camera
  float fogEndDistance = 900.0f;
  Vec4 ambientSkyColor{0.6f, 0.68f, 0.78f, 1.0f};
  Vec4 ambientGroundColor{0.35f, 0.33f, 0.26f, 1.0f};
  float ambientIntensity = 1.0f;

  void OnEnable() override;
};

}  // namespace rx
