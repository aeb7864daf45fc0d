#pragma once
// Marks an object that moves by itself along a scene path. It has no behaviour of its own.
#include "platform/core/Component.h"

namespace rx {

class Move : public Behaviour {};

}  // namespace rx
