#pragma once
// The one thing the train-selection page asks of the advert service: whether a rewarded video can be
// shown now, and to show one, calling `onEarned` once it has been watched to the end. The page holds
// no advert code of its own; until a service is installed (TrainSelectionHandler::rewardedVideo) no
// video is available and the page says so.
#include <functional>

namespace rx {

class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  virtual bool IsRewardedVideoAvailable() = 0;
  // Shows a video; `onEarned` runs on the main thread when the player has watched it whole (never
  // when the video is closed early or fails).
  virtual void ShowRewardedVideo(std::function<void()> onEarned) = 0;
};

}  // namespace rx
