#include "effects/Tiling.h"
