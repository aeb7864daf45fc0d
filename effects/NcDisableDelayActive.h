#pragma once
// Marks an effect object that is switched off some time after it is shown. It has no behaviour of
// its own: AutoDestruct with OnlyDeactivate does the switching.
#include "platform/core/Component.h"

namespace rx {

class NcDisableDelayActive : public Behaviour {};

}  // namespace rx
