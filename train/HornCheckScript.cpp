/*
 * The pointer events start and stop the sound once per press and set the flag that Update polls,
 * so the level hears of the horn repeatedly while the sound is started just once.
 */
#include "train/HornCheckScript.h"

#include "level/GamePlayManager.h"
#include "state/SoundController.h"

namespace rx {

void HornCheckScript::Update() {
  if (!isHornClick) return;
  if (GamePlayManager* gpm = GamePlayManager::Instance()) gpm->OnHornClick();
}

void HornCheckScript::OnPointerDown(const PointerEventData& /*e*/) {
  isHornClick = true;
  if (SoundController* sound = SoundController::Instance()) sound->StartHorn();
}

void HornCheckScript::OnPointerUp(const PointerEventData& /*e*/) {
  isHornClick = false;
  if (SoundController* sound = SoundController::Instance()) sound->StopHorn();
}

}  // namespace rx
