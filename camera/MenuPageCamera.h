#pragma once
// The camera of the menu scene: it glides from where it stands to the menu pose over `timer` seconds,
// then holds whichever pose is in use (`ChangeCamera` switches between the menu and the settings pose
// at once) and starts the menu's display train. Layers 8 to 11 (scenery) are culled at 200 units.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"

namespace rx {

class ButtonAnims;

class MenuPageCamera : public Behaviour {
 public:
  static constexpr float kSceneryCullDistance = 200.0f;

  Ref<Transform> _MenuposTransform;
  Ref<Transform> _SettingsTransform;
  // The pose in use.
  Ref<Transform> _posTransform;
  // Seconds of the opening glide.
  float timer = 3.0f;
  Ease _easetype = Ease::Linear;
  // The display train's mover, enabled once the glide is over.
  Ref<Behaviour> _scr;
  // The fade group shown when the scene opens.
  Ref<ButtonAnims> _FadeAnimation;
  bool isStartMovement = false;

  void Start() override;
  void LateUpdate() override;

  // 0: the menu pose, 1: the settings pose; other numbers change nothing.
  void ChangeCamera(int camera);
  void FadeFromLoading();
  void FadeToLoading();
  void OnCameraMoveAnimationFinish();
};

}  // namespace rx
