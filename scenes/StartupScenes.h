#pragma once
// The two start-up scenes and what lives from the first scene on.
//
// Build position 0, "StartUp": the splash screen (XMLMenu) with the maker's name, and the game's
// persistent manager; 3 s later, or at a key or a tap, it opens build position 1. Where the ad manager
// will live too.
// Build position 1, "TitlePage": the title over the menu's countryside with the menu music; its
// TitlePageHandler (`sceneName` "GameUI") opens the menu scene after `loadTime`, or at a key or a tap.
#include "platform/core/SceneManager.h"

namespace rx {

inline constexpr const char* kStartUpSceneName = "StartUp";
inline constexpr const char* kTitleSceneName = "TitlePage";
inline constexpr float kTitleSeconds = 2.5f;

// The managers that exist from the start-up scene on, whatever scene a program opens first: the
// GameManager (object "GameManager", alive across scene loads; its start writes the first-run
// defaults) unless one exists, and the stored sound setting on the listener.
void CreatePersistentManagers();

void BuildStartUpScene(Scene& scene);
void BuildTitleScene(Scene& scene);

}  // namespace rx
