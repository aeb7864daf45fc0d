#pragma once
// The train-selection page's rewarded videos, served by the game's advert facade. It holds no state:
// whether a video is ready and when it was watched whole are the facade's to know.
#include <functional>
#include <utility>

#include "frontend/RewardedVideo.h"
#include "services/AdManager.h"

namespace rx {

class AdRewardedVideo final : public RewardedVideo {
 public:
  bool IsRewardedVideoAvailable() override { return AdManager::RewardedAvailable(); }
  // `onEarned` runs only when the advert was watched to the end; a skipped one grants nothing.
  void ShowRewardedVideo(std::function<void()> onEarned) override {
    AdManager::ShowRewardedFor(std::move(onEarned), [] {});
  }
};

}  // namespace rx
