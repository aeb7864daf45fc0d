#pragma once
// The fonts the program draws its labels with, measured without a window (the backend's
// TextMetrics): the layout checks of the menus use it to find a label that outgrows its button.
#include "platform/sdl/TextMetrics.h"

namespace rx::app {

using FontMetrics = ::rx::TextMetrics;

}  // namespace rx::app
