#include "level/HudCover.h"

#include "frontend/ButtonAnims.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

namespace rx {

bool HudCover::popUpShown() const {
  for (const Ref<Canvas>& p : popUps) {
    if (!p || !p->enabled() || !UiLayout::IsShown(p->gameObject())) continue;
    // A pop-up's group dims the screen while it is up (and only then).
    const ButtonAnims* group = p->gameObject()->GetComponent<ButtonAnims>();
    const GameObject* backdrop = group && group->blackScreen ? group->_blackTexture.get() : nullptr;
    const Image* dim = backdrop ? backdrop->GetComponent<Image>() : nullptr;
    if (!dim || dim->enabled()) return true;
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
