#pragma once
// "TestScene": a small sunny yard to look at the renderer with. A ground plane, a short piece of track
// with a little locomotive puffing smoke, lit shapes of every procedural kind in different colours, a
// point light, two sprites, and a UI canvas with a rounded panel of text and three icon buttons.
// Objects the window tests look for: "Main Camera", "Sun", "TestCanvas", "InfoPanel", "Title",
// "Subtitle".
#include "platform/core/SceneManager.h"

namespace rx {

inline constexpr const char* kTestSceneName = "TestScene";

void BuildTestScene(Scene& scene);

}  // namespace rx
