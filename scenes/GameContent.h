#pragma once
// The game's content that the engine layer holds by name: the key and controller bindings
// (GameControls.h), the synthesised clips (GameClips.h) and the icon sets (GameIcons.h, MenuIcons.h).

namespace rx {

// Registers all of it; call at start, before the first scene is built. Calling it again does nothing.
void RegisterGameContent();

}  // namespace rx
