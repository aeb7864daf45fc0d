#include "scenes/GameContent.h"

#include "scenes/GameIcons.h"

namespace rx {

void RegisterGameContent() { RegisterGameIcons(); }

}  // namespace rx
