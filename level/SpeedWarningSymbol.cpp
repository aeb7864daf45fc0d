/*
 * Checks the speed against the limit each frame and touches the graphics only when the answer
 * changes.
 */
#include "level/SpeedWarningSymbol.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "train/TrainMovementScript.h"

namespace rx {

// shown_ starts true, so this call gets past the change check and really hides the sign.
void SpeedWarningSymbol::Start() { Show(false); }

void SpeedWarningSymbol::LateUpdate() {
  const TrainMovementScript* train = TrainMovementScript::Instance();
  // The fraction is dropped: 60.9 against a limit of 60 does not warn.
  Show(train && static_cast<int>(train->m_fTrainSpeed) > train->m_iSpeedLimiterValue);
}

void SpeedWarningSymbol::Show(bool on) {
  if (on == shown_) return;
  shown_ = on;
  if (Image* image = GetComponent<Image>()) image->color = warningColour;
  for (Graphic* g : GetComponentsInChildren<Graphic>()) g->SetEnabled(on);
}

}  // namespace rx
