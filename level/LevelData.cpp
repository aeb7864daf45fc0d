/*
 * Derives the star rewards and thresholds from the first level record in Awake, so other
 * components can read them from their Start. With no record the fields keep their 0.
 */
#include "level/LevelData.h"

#include <cmath>

#include "platform/core/Debug.h"

namespace rx {

LevelData* LevelData::Instance() { return instance_.Get(); }

void LevelData::Awake() { CalculateRewardsForLevel(); }

void LevelData::CalculateRewardsForLevel() {
  if (_levelInfo.empty()) {
    Debug::LogError("LevelData has no LevelInfo; rewards stay 0");
    return;
  }
  const LevelInfo& info = _levelInfo[0];
  // The products are taken in single precision before rounding up, as the reward table was made.
  auto share = [](int amount, float fraction) {
    return static_cast<int>(std::ceil(static_cast<float>(amount) * fraction));
  };
  // Fractions round up: an amount of 25 gives 12.5, so 13, at half and 21.25, so 22, at 85 %. The
  // third tier takes the amount unchanged.
  mi_CoinReward1 = share(info._LevelMaxRewards, 0.5f);
  mi_CoinReward2 = share(info._LevelMaxRewards, 0.85f);
  mi_CoinReward3 = info._LevelMaxRewards;
  mi_XPRequired1 = share(info._LevelMinRewards, 0.5f);
  mi_XPRequired2 = share(info._LevelMinRewards, 0.85f);
  mi_XPRequired3 = info._LevelMinRewards;
}

int LevelData::CoinRewardForStars(int stars) const {
  switch (stars) {
    case 3: return mi_CoinReward3;
    case 2: return mi_CoinReward2;
    case 1: return mi_CoinReward1;
    default: return 0;
  }
}

}  // namespace rx
