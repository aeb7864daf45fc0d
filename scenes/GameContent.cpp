/*
 * Calls five registrars, controls first, and keeps no once-only flag itself, so a repeat call
 * reaches each one.
 */
#include "scenes/GameContent.h"

#include "scenes/GameClips.h"
#include "scenes/GameControls.h"
#include "scenes/GameIcons.h"
#include "scenes/MenuIcons.h"
#include "scenes/RaceIcons.h"

namespace rx {

void RegisterGameContent() {
  RegisterGameControls();
  RegisterGameClips();
  RegisterGameIcons();
  RegisterMenuIcons();
  RegisterRaceIcons();
}

}  // namespace rx
