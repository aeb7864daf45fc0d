/*
 * Checks the pop-ups in each LateUpdate and acts only when the answer changes, with covering_
 * holding the last one. When a pop-up appears, the enabled canvases right under the screens are
 * switched off and remembered in hidden_; when the last one goes, exactly those are switched on
 * again. Wrap must run before the hiding, since an element without its own canvas would be passed
 * over.
 */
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
    // Without a group, a dimming backdrop or an Image on it, `dim` stays null and the shown canvas
    // alone counts as up.
    const GameObject* backdrop = group && group->blackScreen ? group->_blackTexture.get() : nullptr;
    const Image* dim = backdrop ? backdrop->GetComponent<Image>() : nullptr;
    if (!dim || dim->enabled()) return true;
  }
  return false;
}

void HudCover::Wrap() {
  for (const Ref<GameObject>& screen : screens) {
    if (!screen) continue;
    Transform* root = screen->transform();
    for (int i = 0; i < root->childCount(); ++i) {
      GameObject* child = root->GetChild(i)->gameObject();
      // An existing canvas is kept, which lets Wrap run again before each cover.
      if (!child->GetComponent<Canvas>()) child->AddComponent<Canvas>();
    }
  }
}

void HudCover::Start() { Wrap(); }

void HudCover::LateUpdate() {
  const bool up = popUpShown();
  if (up && !covering_) {
    Wrap();  // anything added since the start
    for (const Ref<GameObject>& screen : screens) {
      if (!screen) continue;
      Transform* root = screen->transform();
      for (int i = 0; i < root->childCount(); ++i) {
        Canvas* c = root->GetChild(i)->gameObject()->GetComponent<Canvas>();
        if (c && c->enabled()) {
          c->SetEnabled(false);
          hidden_.emplace_back(c);
        }
      }
    }
    covering_ = true;
  } else if (!up && covering_) {
    for (const Ref<Canvas>& c : hidden_) {
      // An element destroyed while it was hidden leaves an empty reference here.
      if (c) c->SetEnabled(true);
    }
    hidden_.clear();
    covering_ = false;
  }
}

}  // namespace rx
