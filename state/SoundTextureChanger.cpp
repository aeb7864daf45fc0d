#include "state/SoundTextureChanger.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "state/GlobalVariables.h"
#include "state/StaticVariables.h"

namespace rx {

void SoundTextureChanger::Start() { ChangeTexture(); }

void SoundTextureChanger::ChangeTexture() {
  Show(StaticVariables::soundOff ? _soundON : _soundOFF);
  // soundOff is never set by the game, so following it alone would switch sound back on in every
  // scene that shows this icon, whatever the player chose; the stored mute is honoured as well.
  bool storedMute = PlayerPrefs::GetInt(GlobalVariables::sSoundsString) == 1;
  AudioListener::SetVolume(StaticVariables::soundOff || storedMute ? 0.0f : 1.0f);
}

void SoundTextureChanger::ChangeTiltTexture() {
  if (StaticVariables::tilting) {
    StaticVariables::tilting = false;
    Show(_soundON);
    Debug::Log("tilting: false");
  } else {
    StaticVariables::tilting = true;
    Show(_soundOFF);
  }
}

void SoundTextureChanger::Show(const std::shared_ptr<Sprite>& sprite) {
  if (Image* image = _target.get()) image->sprite = sprite;
}

}  // namespace rx
