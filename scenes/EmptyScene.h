#pragma once
// "Empty": a camera that clears the screen, and nothing else. What the game's own frame costs when
// there is nothing to draw, measured the same way as a level (`--scene Empty --frames N`).
#include "platform/core/SceneManager.h"

namespace rx {

inline constexpr const char* kEmptySceneName = "Empty";

void BuildEmptyScene(Scene& scene);

}  // namespace rx
