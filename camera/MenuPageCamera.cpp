/*
 * Hands the camera's transform from the opening tweens to LateUpdate. Start launches the tweens
 * and a delayed call; until that call sets isStartMovement, LateUpdate leaves the transform alone,
 * and afterwards it copies the pose in use every frame.
 */
#include "camera/MenuPageCamera.h"

#include "frontend/ButtonAnims.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

namespace rx {

void MenuPageCamera::Start() {
  if (Camera* camera = GetComponent<Camera>()) {
    for (int layer = 8; layer <= 11; ++layer) camera->layerCullDistances[static_cast<size_t>(layer)] = kSceneryCullDistance;
  }
  FadeFromLoading();
  _posTransform = _MenuposTransform;
  if (Transform* pose = _posTransform.get()) {
    // The goal is read once here, so a pose that moves during the glide is only caught up with
    // when LateUpdate takes over.
    Tween::MoveTo(gameObject(), pose->position(), timer).Ease(_easetype);
    Tween::RotateTo(gameObject(), pose->eulerAngles(), timer).Ease(_easetype);
  }
  // The extra half second lets both tweens finish before LateUpdate writes the same transform: 3.5
  // seconds with the default timer.
  Invoke(&MenuPageCamera::OnCameraMoveAnimationFinish, timer + 0.5f);
}

void MenuPageCamera::OnCameraMoveAnimationFinish() {
  isStartMovement = true;
  if (Behaviour* mover = _scr.get()) mover->SetEnabled(true);
  Debug::Log("setToMenuPage");
}

void MenuPageCamera::LateUpdate() {
  if (!isStartMovement) return;
  if (Transform* pose = _posTransform.get()) {
    transform()->SetPosition(pose->position());
    transform()->SetRotation(pose->rotation());
  }
}

// Only swaps the reference. During the opening glide the tweens still head for the menu pose, and
// the camera jumps to the new one afterwards.
void MenuPageCamera::ChangeCamera(int camera) {
  if (camera == 0) _posTransform = _MenuposTransform;
  if (camera == 1) _posTransform = _SettingsTransform;
}

void MenuPageCamera::FadeFromLoading() {
  if (ButtonAnims* fade = _FadeAnimation.get()) fade->CallAllAnims();
}

void MenuPageCamera::FadeToLoading() {
  if (ButtonAnims* fade = _FadeAnimation.get()) fade->ReverseAll();
}

}  // namespace rx
