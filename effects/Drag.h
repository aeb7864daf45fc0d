#pragma once
// Marks an object the player may drag by hand. It has no behaviour of its own: the screen that carries
// it handles the drag.
#include "platform/core/Component.h"

namespace rx {

class Drag : public Behaviour {};

}  // namespace rx
