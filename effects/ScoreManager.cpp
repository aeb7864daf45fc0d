#include "effects/ScoreManager.h"
