#pragma once
// The lamp indicator by a junction, on the object of a switch volume (with its
// TriggerPropertiesForTrain). Three lamps stand for the straight way, left and right. Every lamp shows
// its red material; on a DirectionChangeEnable volume the lamp of the volume's mDirection (never the
// fake direction) shows green instead, steps out to local x = -0.2 and blinks between two colours.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"

namespace rx {

class Transform;
class TriggerPropertiesForTrain;

class TrackChangerIndicator : public Behaviour {
 public:
  // The volume's data, found before the first frame.
  Ref<TriggerPropertiesForTrain> _script;
  // Lamps for the straight way (None), Left and Right, indexed by eDIRECTION_TO_CHANGE value.
  std::array<Ref<Transform>, 3> _PathIndicator{};
  // The off and on look of each lamp.
  std::array<MaterialPtr, 3> _RedMaterial{};
  std::array<MaterialPtr, 3> _GreenMaterial{};
  // The lit lamp's own material (a copy of its green one), whose colour blinks.
  MaterialPtr _MaterialForEnabled;
  // The two blink colours, and which of them shows (0: _color1, 1: _color2).
  Vec4 _color1{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 _color2{0.0f, 1.0f, 0.0f, 1.0f};
  int colorTag = 0;
  // Seconds since the last blink change, and the blink half-period.
  float f_timer = 0.0f;
  float f_Targettimer = 0.5f;

  // Local x of the lit lamp (units), set out from the other two.
  static constexpr float kLitLampX = -0.2f;

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  static void SetLampMaterial(Transform* lamp, const MaterialPtr& material);
};

}  // namespace rx
