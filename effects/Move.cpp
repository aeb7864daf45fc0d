#include "effects/Move.h"
