#pragma once
// Keeps the playing state of every AudioSource of one engine: each frame, before input is handled,
// advances every voice by the frame's real (unscaled) time; after drawing hands the voices to the
// installed sound device, if any. Created by the first source that plays (Engine::System).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace rx {

class AudioSource;

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem() = default;
  ~AudioSystem() override;  // stops every voice still sounding on the device

  int Priority() const override { return -1000; }  // before the UI handles input, so clicks start at 0
  void OnInput() override;
  void OnDraw() override;

  // Advances every voice by `seconds` of real time (OnInput does this with the frame's time).
  void Advance(double seconds);
  // The voices that sound now, as the device gets them.
  std::vector<AudioVoice> LiveVoices() const;
  // Sources with at least one voice.
  int activeSourceCount() const { return static_cast<int>(channels_.size()); }

  // The operations behind AudioSource.
  void Play(AudioSource& source);
  void PlayOneShot(AudioSource& source, const AudioClipPtr& clip, float volumeScale);
  void Stop(const AudioSource& source);
  void SetPaused(const AudioSource& source, bool paused);
  bool IsPlaying(const AudioSource& source) const;
  bool IsPaused(const AudioSource& source) const;
  float Time(const AudioSource& source) const;
  int OneShotCount(const AudioSource& source) const;

 private:
  struct Voice {
    std::uint64_t id = 0;
    AudioClipPtr clip;
    double time = 0.0;  // seconds into the clip
    float volumeScale = 1.0f;
  };
  struct Channel {
    Ref<AudioSource> source;
    const AudioSource* owner = nullptr;  // identity only; may be dangling once `source` reads null
    std::optional<Voice> main;
    std::vector<Voice> oneShots;
    bool paused = false;
  };

  Channel* Find(const AudioSource& source);
  const Channel* Find(const AudioSource& source) const;
  Channel& Open(AudioSource& source);
  void End(const Voice& voice, bool cut) { ended_.push_back({voice.id, cut}); }
  void EndAll(Channel& channel);
  // Ends the voices of destroyed sources and main voices whose clip was swapped; drops idle channels.
  void Prune();

  std::vector<Channel> channels_;
  std::vector<AudioVoiceEnd> ended_;  // since the last hand-over to the device
};

}  // namespace rx
