#pragma once
// Marks an object dragged along one line only (a second kind of drag handle). It has no behaviour of
// its own.
#include "platform/core/Component.h"

namespace rx {

class Drag2 : public Behaviour {};

}  // namespace rx
