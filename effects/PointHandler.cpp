#include "effects/PointHandler.h"
