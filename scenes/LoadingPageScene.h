#pragma once
// "LoadingPage": the page shown while the next scene loads: a driver's tip, the fill bar
// ("ProgressBar", LoadingPage's _ProgressBarSlider) and, only when there is nothing to load, a way
// back to the menu ("BTN_BACK").
#include "platform/core/SceneManager.h"

namespace rx {

void BuildLoadingScene(Scene& scene);

}  // namespace rx
