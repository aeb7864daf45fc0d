/*
 * Forwards each call to the current engine's AudioSystem, which finds the playing state by the
 * source passed in. Play and PlayOneShot go through Engine::Current; the other calls use
 * SystemOrNull, and with no engine or system they do nothing or answer as a silent source would.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace rx {
namespace {

// The state lives in the engine's audio system; a source that never played has none.
AudioSystem* SystemOrNull() {
  const Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->FindSystem<AudioSystem>() : nullptr;
}

}  // namespace

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Stopping again after OnDisable does nothing more: the system finds no channel for the source.
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() { Engine::Current().System<AudioSystem>().Play(*this); }

void AudioSource::Stop() {
  if (AudioSystem* s = SystemOrNull()) s->Stop(*this);
}

void AudioSource::Pause() {
  // With no channel there is nothing to hold, and a later Play starts unpaused.
  if (AudioSystem* s = SystemOrNull()) s->SetPaused(*this, true);
}

void AudioSource::UnPause() {
  if (AudioSystem* s = SystemOrNull()) s->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
  Engine::Current().System<AudioSystem>().PlayOneShot(*this, oneShotClip, volumeScale);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* s = SystemOrNull();
  return s && s->IsPlaying(*this);
}

bool AudioSource::isPaused() const {
  const AudioSystem* s = SystemOrNull();
  return s && s->IsPaused(*this);
}

float AudioSource::time() const {
  const AudioSystem* s = SystemOrNull();
  return s ? s->Time(*this) : 0.0f;
}

int AudioSource::oneShotCount() const {
  const AudioSystem* s = SystemOrNull();
  return s ? s->OneShotCount(*this) : 0;
}

}  // namespace rx
