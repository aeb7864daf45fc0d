/*
 * Builds each per-level key by appending the plain decimal level number: level 12 gives
 * "Kivra_StarLevel12".
 */
#include "state/ProgressKeys.h"

#include "state/GlobalVariables.h"

namespace rx {

std::string ProgressKeys::StarsGainedInEachLevel(int level) {
  return GlobalVariables::sStarsGainedInEachLevel + std::to_string(level);
}

std::string ProgressKeys::KivraStarLevel(int level) { return std::string(kKivraStarLevel) + std::to_string(level); }

}  // namespace rx
