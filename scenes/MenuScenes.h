#pragma once
// The menu scene "GameUI": its fade-in, the 3D backdrop with the gliding menu camera, the menu music
// and the pages (MenuUi.h). Scene objects: "MenuFadeCanvas"/"MenuFade" (first, so the camera's fade
// group is ready when the camera starts), the backdrop (MenuBackdrop.h), "Main Camera" with
// MenuPageCamera, "SoundController", then the canvases of MenuUi.h.
#include "platform/core/SceneManager.h"

namespace rx {

inline constexpr const char* kMenuSceneName = "GameUI";

void BuildMenuScene(Scene& scene);

}  // namespace rx
