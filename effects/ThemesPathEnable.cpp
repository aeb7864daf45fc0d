/*
 * Activates the first entry once; an empty list or null entry does nothing.
 */
#include "effects/ThemesPathEnable.h"

#include "platform/core/GameObject.h"

namespace rx {

void ThemesPathEnable::Start() {
  if (!Paths.empty() && Paths.front()) Paths.front()->SetActive(true);
}

}  // namespace rx
