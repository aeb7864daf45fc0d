#pragma once
// The two start-up scenes and what lives from the first scene on.
//
// Build position 0, "StartUp": the splash screen (XMLMenu) with the maker's name, and the game's
// persistent managers; 3 s later, or at a key or a tap, it opens build position 1.
// Build position 1, "TitlePage": the title over the menu's countryside with the menu music; its
// TitlePageHandler (`sceneName` "GameUI") opens the menu scene after `loadTime`, or at a key or a tap.
#include "platform/core/SceneManager.h"

namespace rx {

inline constexpr const char* kStartUpSceneName = "StartUp";
inline constexpr const char* kTitleSceneName = "TitlePage";
inline constexpr float kTitleSeconds = 2.5f;

// The managers that exist from the start-up scene on, whatever scene a program opens first: the
// GameManager (object "GameManager", alive across scene loads; its start writes the first-run
// defaults) unless one exists, the stored sound setting on the listener, and the ad services.
void CreatePersistentManagers();
// The object "AdManager" (AdManager, AdNetworkAdapter, MobileAdsController; alive across scene loads)
// with the settings of data/ads/house_ads.json, unless an AdManager exists. Made before the first
// scene, its own 1 s start-up load finds no scene of its own to leave and the splash leads on.
void CreateAdServices();

void BuildStartUpScene(Scene& scene);
void BuildTitleScene(Scene& scene);

}  // namespace rx
