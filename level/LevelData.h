#pragma once
// The reward data of one level scene (object "LevelData"): the level's record and the coin rewards
// and XP thresholds for one, two and three stars derived from it as soon as the component is created,
// so that they are ready before the level controller starts.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "state/RouteRecords.h"

namespace rx {

class LevelData : public Behaviour {
 public:
  // Element 0 describes the level; set by the scene builder.
  std::vector<LevelInfo> _levelInfo;

  int mi_CoinReward1 = 0;
  int mi_CoinReward2 = 0;
  int mi_CoinReward3 = 0;
  int mi_XPRequired1 = 0;
  int mi_XPRequired2 = 0;
  int mi_XPRequired3 = 0;

  // The first LevelData of the loaded scene, looked up again once the cached one has gone.
  static LevelData* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { instance_ = {}; }

  void Awake() override;

  // Coins: half, 85 % (rounded up) and all of _LevelMaxRewards; XP likewise of _LevelMinRewards.
  void CalculateRewardsForLevel();

  // The coins paid for `stars` earned (0 … 3); 0 for no star or any other value.
  int CoinRewardForStars(int stars) const;

 private:
  static inline InstanceCache<LevelData> instance_;
};

}  // namespace rx
