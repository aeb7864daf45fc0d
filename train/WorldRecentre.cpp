/*
 * Adds the offset to each root object that passes the filters, and counts those moved.
 */
#include "train/WorldRecentre.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace rx {

int WorldRecentre::Shift(const Vec3& offset, const std::vector<GameObject*>& stay) {
  Engine& engine = Engine::Current();
  int moved = 0;
  for (const auto& owned : engine.objects()) {
    GameObject* go = owned.get();
    Transform* t = go->transform();
    // A child already moves with its parent, so shifting it too would move it twice; objects
    // awaiting destruction are not counted.
    if (t->parent() || go->pendingDestroy() || go->dontDestroyOnLoad()) continue;
    if (go->GetComponent<RectTransform>() || go->GetComponent<Canvas>()) continue;
    if (std::find(stay.begin(), stay.end(), go) != stay.end()) continue;
    t->SetPosition(t->position() + offset);
    ++moved;
  }
  return moved;
}

}  // namespace rx
