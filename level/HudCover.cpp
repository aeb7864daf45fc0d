#include "level/HudCover.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace rx {

bool HudCover::popUpShown() const {
  for (const Ref<Canvas>& p : popUps) {
    if (p && p->enabled() && p->gameObject()->activeInHierarchy()) return true;
  }
  return false;
}

void HudCover::LateUpdate() {
  const bool show = !popUpShown();
  for (const Ref<Canvas>& c : covered) {
    if (c && c->enabled() != show) c->SetEnabled(show);
  }
}

}  // namespace rx
