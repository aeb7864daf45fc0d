/*
 * Attaches the marker and its pulse to a button, using the marker's presence to make a repeated
 * call harmless: no second PingPong is added.
 */
#include "effects/SelectedLevelAnimation.h"

#include "effects/PingPong.h"
#include "platform/core/GameObject.h"

namespace rx {

void SelectedLevelAnimation::PlaceOn(GameObject* button) {
  if (!button || button->GetComponent<SelectedLevelAnimation>()) return;
  button->AddComponent<SelectedLevelAnimation>();
  PingPong* pulse = button->AddComponent<PingPong>();
  pulse->X = 1.12f;
  pulse->Y = 1.12f;
  pulse->time = 0.45f;
  pulse->effectType = Ease::InOutSine;
}

}  // namespace rx
