/*
 * Marks its own object as persistent in Awake, before its first frame.
 */
#include "frontend/DontDestroy.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace rx {

void DontDestroy::Awake() { DontDestroyOnLoad(gameObject()); }

}  // namespace rx
