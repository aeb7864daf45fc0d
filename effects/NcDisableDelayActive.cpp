#include "effects/NcDisableDelayActive.h"
