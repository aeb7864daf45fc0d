#pragma once
// The pause menu's free look: while the game stands paused the player turns the main camera around
// the train by hand (CameraTouchMovementControl: drag, pinch, wheel, arrows, Q / E, the pad's stick
// and triggers) to look at the scene, and goes back to the pause menu with the photo screen's back
// button or the back key.
//
// Entering, only from the pause menu (game state Pause), hides every canvas of the level that shows
// (the pause pop-up, the HUD) and shows `photoUi` alone, so no other control takes input; it switches
// off the camera's own components (the driving camera) and puts a touch camera on it, orbiting a
// focus point `focusHeight` above the engine `distance` units away, first from ahead of the engine
// and `startYaw` degrees round to one side, `startPitch` degrees above. Leaving takes the touch camera
// off, gives the camera back its parent, pose and field of view, switches its components on again as
// they were and shows the canvases that were shown. The game state stays Pause throughout.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rx {

class Camera;
class Canvas;
class CameraTouchMovementControl;
class GameObject;
class Transform;

class PhotoMode : public Behaviour {
 public:
  // ---- Scene content ----
  Ref<GameObject> photoUi;  // the photo screen's canvas object (inactive until entered)
  Ref<Transform> subject;   // what the camera orbits; null: the player's engine
  float distance = 14.0f;   // orbit radius, world units
  float focusHeight = 1.8f; // focus point above the subject's origin, world units
  float startPitch = 16.0f; // degrees down onto the focus when the view opens
  float startYaw = 35.0f;   // degrees round from straight ahead of the subject

  static PhotoMode* Instance() { return instance_.Get(); }
  static void ResetStatics() { instance_ = {}; }

  // From the pause menu only, and once; false when nothing changed.
  bool Enter();
  // Back to the pause menu as it was; false when not in photo mode.
  bool Leave();
  bool active() const { return active_; }
  // The touch camera while in photo mode, else null.
  CameraTouchMovementControl* look() const { return look_.get(); }

 private:
  Transform* Subject() const;

  bool active_ = false;
  Ref<Camera> camera_;
  Ref<Transform> cameraParent_;
  Vec3 cameraLocalPosition_{0.0f};
  Quat cameraLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float cameraFieldOfView_ = 60.0f;
  std::vector<Ref<Behaviour>> switchedOff_;  // the camera's components that were on
  std::vector<Ref<Canvas>> hidden_;          // the canvases that showed
  Ref<GameObject> focus_;
  Ref<CameraTouchMovementControl> look_;

  static inline InstanceCache<PhotoMode> instance_;
};

}  // namespace rx
