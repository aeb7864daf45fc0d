/*
 * Start sets a single timer; `OnlyDeactivate` is read when it fires, so it can change until then.
 */
#include "effects/AutoDestruct.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace rx {

void AutoDestruct::Start() { Invoke(&AutoDestruct::Remove, aliveTime); }

void AutoDestruct::Remove() {
  if (OnlyDeactivate) {
    gameObject()->SetActive(false);
  } else {
    Destroy(gameObject());
  }
}

}  // namespace rx
