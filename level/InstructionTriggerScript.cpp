#include "level/InstructionTriggerScript.h"

namespace rx {

// Out of line, so the class's type information lives in the level library only.
InstructionTriggerScript::~InstructionTriggerScript() = default;

}  // namespace rx
