#pragma once
// The small motions of the menu pages, placed on elements the page builders made (by object name):
// - main menu: a soft dark band across the top of the view behind the game's name and the coins,
//   as wide as the screen whatever its shape (AutoScale); balloons floating over the station that pop
//   when tapped or clicked, a gold one worth 20, the others 10 (ballDestroy, TapToPop), the total
//   under the coins once there is one; the LEVELS tile's play icon pulses (PingPong); the gift's icon pops up and rocks
//   (ScaleEffectHandler) each time the page shows; the tagline slides in under the name
//   (MoveEffectHandler);
// - train selection: the arrows' icons nudge the way they lead and the play icon pulses; the lock
//   pops up and rocks whenever a locked train is shown; the price slides up onto the buy button; a
//   line on how to browse and look shows for the first seconds (AutoDestruct switches it off);
// - level map: a soft dark vignette in front of the map camera, fitted to the screen whatever its
//   shape (SpriteScaleController).
// Elements a page does not have are left out.

namespace rx {

class Camera;
class GameObject;
class TapToPop;

// An element that bobs `travel` canvas units (or world units) out and back, about one swing a second.
void Bob(GameObject* element, float travelX, float travelY);
void PlaceMainMenuEffects(GameObject* mainMenuPage);
// The main menu's band in front of `camera` (a perspective one whose field of view stays): returns it.
inline constexpr float kTitleShadeDepth = 0.3f;  // of the view's height, from its top
GameObject* PlaceTitleShade(Camera* camera);
// The main menu's balloons, with the total on `mainMenuPage` (none when null); returns their popper.
TapToPop* PlaceMenuBalloons(GameObject* mainMenuPage);
void PlaceTrainSelectionEffects(GameObject* trainSelectionCanvas);
GameObject* PlaceMapVignette(Camera* mapCamera);

}  // namespace rx
