#pragma once
// The pause menu's photo screen: a canvas "PhotoModeCanvas" (inactive until the photo mode starts)
// with the back button "PhotoBack" at the top left (the back key presses it too) and a line on how to
// look around, and the "PhotoMode" object whose PhotoMode component the pause pop-up's "PhotoMode"
// button starts.

namespace rx {

class PhotoMode;

// Builds both into the scene being built.
PhotoMode* BuildPhotoModeUi();

}  // namespace rx
