/*
 * Activates the first entry once; an empty list or null entry does nothing.
 */
#include "effects/ThemesHandler.h"

#include "platform/core/GameObject.h"

namespace rx {

void ThemesHandler::Start() {
  if (!Themes.empty() && Themes.front()) Themes.front()->SetActive(true);
}

}  // namespace rx
