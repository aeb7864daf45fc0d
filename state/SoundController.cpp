/*
 * Turns game events into calls on the scene's audio sources. One-shots layer a clip over what
 * their source is playing, while started sources play their own clip from the beginning. The
 * train's running sounds share one source, so each replaces the last. Muting goes past the
 * sources: the stored setting becomes the listener's volume.
 */
#include "state/SoundController.h"

#include "platform/audio/AudioListener.h"
#include "platform/store/PlayerPrefs.h"
#include "state/EngineSoundFlags.h"
#include "state/GlobalVariables.h"

namespace rx {

namespace {
constexpr int kMuted = 1;
constexpr int kSoundOn = 0;

// Starting a source that is already playing restarts it from the beginning.
void StartSource(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->Play();
}
void StopSource(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->Stop();
}
// A null clip is skipped just like a missing source.
void PlayOnce(const Ref<AudioSource>& source, const AudioClipPtr& clip) {
  if (AudioSource* s = source.get(); s && clip) s->PlayOneShot(clip);
}
}  // namespace

SoundController* SoundController::Instance() { return instance_.Get(); }

void SoundController::Awake() { CheckForSoundEnable(); }

void SoundController::Start() { PlayBG(); }

void SoundController::CheckForSoundEnable() {
  // An absent key reads 0, so a new player starts with sound on.
  bool muted = PlayerPrefs::GetInt(GlobalVariables::sSoundsString) == kMuted;
  AudioListener::SetVolume(muted ? 0.0f : 1.0f);
}

void SoundController::ChangeSoundState() {
  bool muted = PlayerPrefs::GetInt(GlobalVariables::sSoundsString) == kMuted;
  PlayerPrefs::SetInt(GlobalVariables::sSoundsString, muted ? kSoundOn : kMuted);
  // Must follow the store write, because the setting is read back from there.
  CheckForSoundEnable();
}

void SoundController::OnButtonClick() { PlayOnce(_ButtonSource, _ButtonClick); }

void SoundController::OnButtonClick2() { PlayOnce(_ButtonSource2, _ButtonClick2); }

void SoundController::StartHorn() { StartSource(_HornSource); }

void SoundController::StopHorn() { StopSource(_HornSource); }

void SoundController::PlayBreakSound() {
  StartSource(_BreakSource);
  // StopBreakSound leaves these three flags as set here.
  EngineSoundFlags::goingSlow = false;
  EngineSoundFlags::goingSpeed = true;
  EngineSoundFlags::crowdSnd = true;
}

void SoundController::StopBreakSound() { StopSource(_BreakSource); }

void SoundController::TrainCrash() { StartSource(_TrainCrash); }

void SoundController::playTrainCrowd() { PlayRunningSound(TrainCrowd, 1.0f); }

void SoundController::TrainSlowSound() { PlayRunningSound(TrainSlow, 1.0f); }

void SoundController::TrainFastSound() { PlayRunningSound(TrainSpeed, 1.0f); }

void SoundController::playTrainidle() { PlayRunningSound(Trainidle, kIdlePitch); }

void SoundController::PlayLevelFailed() { PlayOnce(_LevelFailed, _LFClip); }

void SoundController::PlayLevelComplete() { PlayOnce(_LevelCompleted, _LCClip); }

void SoundController::PlayBG() { StartSource(_BGSource); }

void SoundController::PlayRunningSound(const AudioClipPtr& clip, float pitch) {
  AudioSource* source = _TrainSource.get();
  if (!source) return;
  source->clip = clip;
  // Set on every call because the source is shared: after idling at 0.2, the next running sound
  // would otherwise keep that low pitch.
  source->pitch = pitch;
  source->Play();
}

}  // namespace rx
