/*
 * Gives callers the loaded scene's route data through a cached lookup.
 */
#include "state/LevelManager.h"

namespace rx {

LevelManager* LevelManager::Instance() { return instance_.Get(); }

}  // namespace rx
