/*
 * Start paints the lamps red and may pick one to light in green; Update then blinks that lamp by
 * recolouring its private material. _MaterialForEnabled doubles as the sign that a lamp is lit:
 * while it is null, Update and OnDisable do nothing.
 */
#include "train/TrackChangerIndicator.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "state/Enums.h"
#include "train/TriggerPropertiesForTrain.h"

namespace rx {

void TrackChangerIndicator::Start() {
  _script = GetComponent<TriggerPropertiesForTrain>();
  for (size_t i = 0; i < _PathIndicator.size(); ++i) SetLampMaterial(_PathIndicator[i], _RedMaterial[i]);

  const TriggerPropertiesForTrain* trigger = _script;
  if (!trigger || trigger->mTriggerState != eTRIGGER_STATE::DirectionChangeEnable) return;
  const int index = static_cast<int>(trigger->mDirection);
  // The enum value is the array index, so a direction outside 0 to 2 leaves every lamp red.
  if (index < 0 || index >= static_cast<int>(_PathIndicator.size())) return;
  Transform* lamp = _PathIndicator[static_cast<size_t>(index)];
  const MaterialPtr& green = _GreenMaterial[static_cast<size_t>(index)];
  if (!lamp || !green) return;
  // The lamp blinks on its own copy, so other lamps that share the green material stay steady.
  _MaterialForEnabled = std::make_shared<Material>(*green);
  SetLampMaterial(lamp, _MaterialForEnabled);
  Vec3 p = lamp->localPosition();
  p.x = kLitLampX;
  lamp->SetLocalPosition(p);
}

void TrackChangerIndicator::Update() {
  if (!_MaterialForEnabled) return;
  f_timer += Time::deltaTime();
  // Frame times add up to the target: at 0.2 s a frame and a target of 0.5 s, the colour changes
  // on the third frame, at 0.6 s. The first change shows _color2, as colorTag starts at 0.
  if (f_timer < f_Targettimer) return;
  colorTag = colorTag == 0 ? 1 : 0;
  _MaterialForEnabled->color = colorTag == 1 ? _color2 : _color1;
  f_timer = 0.0f;
}

void TrackChangerIndicator::OnDisable() {
  if (_MaterialForEnabled) _MaterialForEnabled->color = _color1;
}

void TrackChangerIndicator::SetLampMaterial(Transform* lamp, const MaterialPtr& material) {
  if (!lamp || !material) return;
  if (auto* renderer = lamp->gameObject()->GetComponent<MeshRenderer>()) renderer->material = material;
}

}  // namespace rx
