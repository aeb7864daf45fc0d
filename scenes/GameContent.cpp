#include "scenes/GameContent.h"

#include "scenes/GameClips.h"
#include "scenes/GameIcons.h"

namespace rx {

void RegisterGameContent() {
  RegisterGameClips();
  RegisterGameIcons();
}

}  // namespace rx
