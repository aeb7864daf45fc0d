#pragma once
// A light. Directional lights shine along their object's +Z from infinitely far (the brightest
// enabled one is the sun, which alone casts shadows); point lights shine all round up to `range`;
// spot lights shine along +Z in a cone of `spotAngle` degrees. The backend uses up to 8 point and spot
// lights a frame, the ones nearest the camera.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
 public:
  static constexpr int kMaxLocalLights = 8;

  LightType type = LightType::Directional;
  Vec4 color{1, 1, 1, 1};
  float intensity = 1.0f;
  float range = 10.0f;      // world units (point, spot)
  float spotAngle = 30.0f;  // full cone angle, degrees (spot)
  LightShadows shadows = LightShadows::None;  // the sun only
  float shadowStrength = 0.75f;                // 0 … 1: how dark shadows get

  // The brightest enabled directional light on an active object, or null.
  static Light* sun();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace rx
