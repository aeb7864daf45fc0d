#pragma once
// A sound icon driven by StaticVariables::soundOff: shows `_soundON` while sound is off (the icon
// offers to turn it on) and `_soundOFF` while it is on, and mutes the listener while soundOff is set.
// It never lifts the player's stored mute: with soundOff clear the volume follows the stored setting.
// ChangeTiltTexture flips StaticVariables::tilting and shows the matching icon.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace rx {

class SoundTextureChanger : public Behaviour {
 public:
  std::shared_ptr<Sprite> _soundOFF;
  std::shared_ptr<Sprite> _soundON;
  Ref<Image> _target;

  void Start() override;

  void ChangeTexture();
  void ChangeTiltTexture();

 private:
  void Show(const std::shared_ptr<Sprite>& sprite);
};

}  // namespace rx
