#pragma once
// The game's process-wide state in one place: the cross-scene fields (GlobalVariables, GameStates, the
// sound and UI flags), the static fields components share (the direction of travel, the last collision
// handler and the colliders it switched off, the brake's wait flag, the coins of the last result) and
// every cached Instance. All of them take their values once per process and keep them across scene
// loads; the game itself never resets them.
namespace rx {

// Puts every mutable static of the game back to its process-start value, as a fresh process would
// have it. For test fixtures and for replaying a level from a clean start; call it with no scene
// loaded or before loading one (the cached instances are looked up again on next use). Each class
// owns the reset of its own statics (its ResetStatics or ResetToDefaults); this calls them all, so a
// class that gains its first static is added here.
void ResetGameStatics();

}  // namespace rx
