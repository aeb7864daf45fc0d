#pragma once
// A sound player on a scene object: one clip with volume, pitch and loop, and any number of
// overlapping one-shots. Playing state and timing are kept by the engine's AudioSystem on real
// (unscaled) time, with or without a sound device, so pausing the game (time scale 0) does not stop
// the music. Disabling the component or deactivating its object stops it; destroying it too.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace rx {

class AudioSource final : public Behaviour {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;      // 0 … 1
  float pitch = 1.0f;       // speed and pitch factor: a clip lasts length / pitch seconds; 0 holds it
  bool loop = false;
  bool playOnAwake = true;  // plays the clip whenever the component becomes enabled
  bool mute = false;        // silent, but keeps playing and timing

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Plays `clip` from its start; a playing or paused source restarts at once. Assigning another clip
  // to a playing source stops it until the next Play. A disabled source does not play (logged).
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Holds the clip and the one-shots (new ones too) where they are; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays `oneShotClip` once at volume × volumeScale and this source's pitch, on top of whatever the
  // source plays; one-shots overlap each other and ignore `loop`.
  void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);

  // The clip or a one-shot is sounding (false while paused).
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip: advances by pitch × real time, wraps when looping, 0 when stopped.
  float time() const;
  // One-shots still sounding.
  int oneShotCount() const;
};

}  // namespace rx
