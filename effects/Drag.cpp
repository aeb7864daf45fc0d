#include "effects/Drag.h"
