#pragma once
// A tutorial volume on the track: a trigger collider with this component beside it. When the player's
// engine enters it, the engine's trigger handler (TrainCollisionHandler) switches the collider off and
// shows the message of its kind (GamePlayManager::SetInstructionVisibleOnTrigger), in any mode; only
// the levels that teach carry such volumes.
#include "platform/core/Component.h"
#include "state/Enums.h"

namespace rx {

class InstructionTriggerScript : public Behaviour {
 public:
  // The lesson of this volume; NoTrigger shows nothing and leaves the volume on.
  e_INSTRUCTION_TRIGGER mTriggerState = e_INSTRUCTION_TRIGGER::NoTrigger;

  ~InstructionTriggerScript() override;
};

}  // namespace rx
