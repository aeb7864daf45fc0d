#include "effects/Drag2.h"
