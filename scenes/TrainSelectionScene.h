#pragma once
// "TrainSelectionPage": the 25 trains of data/trains.json standing side by side in a yard, built from
// the same definitions the levels spawn (what the player sees is what they drive), a turntable at the
// front of the yard, the page camera (TrainSelectionCamera) and the page's canvas
// ("TrainSelectionCanvas") with TrainSelectionHandler and every button by its object name:
// "BTN_LEFT_ARROW", "BTN_RIGHT_ARROW", "BTN_BUY", "BTN_PLAY", "BTN_UNLOCK_FB", "BTN_VideoUnlock",
// "BTN_BACK", "TEX_COINS_PLUS", and in the share pop-up ("SharePopUp") "BTN_share_FB" and
// "BTN_close_FB". Each train's information panel is "TrainInfo<N>" (N from 0): name, top speed,
// seconds to speed 40 (worked out from the definition, TrainFigures.h), coaches, and the price
// ("TrainPrice") or "Owned".
#include <string>

#include "platform/core/SceneManager.h"

namespace rx {


// The spacing of the trains in the row (units along X); train i stands at x = i × kTrainSpacing.
inline constexpr float kTrainSpacing = 14.0f;
// The show train on its loop: the torque its wheels ease towards and its speed cap (|v|² / 5, so 20
// is about 10 units a second).
inline constexpr int kShowTrainTorque = 3000;
inline constexpr float kShowTrainMaxSpeed = 20.0f;

void BuildTrainSelectionScene(Scene& scene);

}  // namespace rx
