/*
 * Keeps a channel for each source that has something sounding: at most one main voice, plus its
 * one-shots. OnInput moves the voices on by unscaled time, and OnDraw gives the device the live
 * voices and those that ended since the last draw. Prune runs around these steps to drop voices
 * whose source is gone or now holds another clip.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace rx {
namespace {

std::uint64_t gNextVoiceId = 1;  // process-wide: a device may outlive engines

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

// The device may outlive this engine, so it gets a last Sync with no live voices and the ended
// ones, or they would be left sounding.
AudioSystem::~AudioSystem() {
  for (Channel& c : channels_) EndAll(c);
  channels_.clear();
  if (AudioBackend* backend = AudioBackend::Installed(); backend && !ended_.empty()) backend->Sync({}, ended_);
}

void AudioSystem::OnInput() { Advance(Engine::Current().time().unscaledDeltaTime); }

void AudioSystem::OnDraw() {
  // Catches sources destroyed or given another clip since Advance, before the device is told what
  // is live.
  Prune();
  if (AudioBackend* backend = AudioBackend::Installed()) {
    std::vector<AudioVoice> live = LiveVoices();
    backend->Sync(live, ended_);
  }
  // Cleared with or without a device; otherwise the list would keep growing in a headless run.
  ended_.clear();
}

void AudioSystem::Advance(double seconds) {
  // Must come first: it removes channels whose source is gone, and the loop dereferences c.source
  // unchecked.
  Prune();
  for (Channel& c : channels_) {
    if (c.paused) continue;
    const AudioSource& src = *c.source;
    // A negative or non-finite pitch counts as 0, which holds the voice in place.
    const double step = seconds * std::max(0.0f, Finite(src.pitch));
    if (c.main) {
      Voice& v = *c.main;
      const double length = v.clip->length();
      v.time += step;
      // The length test keeps fmod from dividing by zero; an empty looping clip ends in the other
      // branch instead.
      if (src.loop && length > 0.0) {
        // A 3 s clip at 2.9 that steps 0.25 goes on from 0.15, and a step longer than the clip
        // wraps correctly too.
        v.time = std::fmod(v.time, length);
      } else if (v.time >= length) {
        End(v, false);
        c.main.reset();
      }
    }
    for (auto it = c.oneShots.begin(); it != c.oneShots.end();) {
      it->time += step;
      if (it->time >= it->clip->length()) {
        End(*it, false);
        it = c.oneShots.erase(it);
      } else {
        ++it;
      }
    }
  }
  Prune();
}

std::vector<AudioVoice> AudioSystem::LiveVoices() const {
  std::vector<AudioVoice> out;
  const float listener = AudioListener::volume();
  for (const Channel& c : channels_) {
    const AudioSource* src = c.source.get();
    if (!src) continue;
    const float pitch = Finite(src->pitch);
    const float gain = src->mute ? 0.0f : std::clamp(Finite(src->volume), 0.0f, 1.0f) * listener;
    auto voice = [&](const Voice& v, bool loop) {
      AudioVoice a;
      a.id = v.id;
      a.clip = v.clip;
      // Capped after scaling: volume 0.8 with a one-shot scale of 1.5 gives 1.2, sent as 1.
      a.gain = std::min(1.0f, gain * v.volumeScale);
      // The device is promised a pitch above 0, so a held source is sent as pitch 1 and paused.
      a.pitch = pitch > 0.0f ? pitch : 1.0f;
      a.time = static_cast<float>(v.time);
      a.loop = loop;
      a.paused = c.paused || pitch <= 0.0f;
      return a;
    };
    if (c.main && c.main->clip == src->clip) out.push_back(voice(*c.main, src->loop));
    for (const Voice& v : c.oneShots) out.push_back(voice(v, false));
  }
  return out;
}

void AudioSystem::Play(AudioSource& source) {
  if (!source.isActiveAndEnabled()) {
    Debug::LogWarning("audio: cannot play the disabled audio source on \"" + source.name() + "\"");
    return;
  }
  Channel& c = Open(source);
  // The old voice is cut and the new one takes a fresh id, so the device starts it from the
  // beginning instead of updating the old one.
  if (c.main) End(*c.main, true);
  c.main.reset();
  c.paused = false;
  if (source.clip) c.main = Voice{gNextVoiceId++, source.clip, 0.0, 1.0f};
  // Drops the channel again if the source had no clip and no one-shots. The reference c must not
  // be used after this.
  Prune();
}

void AudioSystem::PlayOneShot(AudioSource& source, const AudioClipPtr& clip, float volumeScale) {
  if (!clip) {
    Debug::LogWarning("audio: PlayOneShot on \"" + source.name() + "\" without a clip");
    return;
  }
  if (!source.isActiveAndEnabled()) {
    Debug::LogWarning("audio: cannot play the disabled audio source on \"" + source.name() + "\"");
    return;
  }
  // A paused channel keeps its flag, so the new one-shot waits at 0 until UnPause.
  Open(source).oneShots.push_back(Voice{gNextVoiceId++, clip, 0.0, std::max(0.0f, Finite(volumeScale))});
}

void AudioSystem::Stop(const AudioSource& source) {
  if (Channel* c = Find(source)) {
    EndAll(*c);
    Prune();
  }
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
  if (Channel* c = Find(source)) c->paused = paused;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  const Channel* c = Find(source);
  if (!c || c->paused) return false;
  // Comparing clips makes a source whose clip was swapped read as stopped at once, before the next
  // Prune ends the voice.
  return (c->main && c->main->clip == source.clip) || !c->oneShots.empty();
}

bool AudioSystem::IsPaused(const AudioSource& source) const {
  const Channel* c = Find(source);
  return c && c->paused;
}

float AudioSystem::Time(const AudioSource& source) const {
  const Channel* c = Find(source);
  return c && c->main && c->main->clip == source.clip ? static_cast<float>(c->main->time) : 0.0f;
}

int AudioSystem::OneShotCount(const AudioSource& source) const {
  const Channel* c = Find(source);
  return c ? static_cast<int>(c->oneShots.size()) : 0;
}

AudioSystem::Channel* AudioSystem::Find(const AudioSource& source) {
  for (Channel& c : channels_) {
    // The address alone is not enough: a new source may be created where a destroyed one stood, so
    // the channel's own reference must still be alive.
    if (c.owner == &source && c.source.get()) return &c;
  }
  return nullptr;
}

const AudioSystem::Channel* AudioSystem::Find(const AudioSource& source) const {
  for (const Channel& c : channels_) {
    if (c.owner == &source && c.source.get()) return &c;
  }
  return nullptr;
}

AudioSystem::Channel& AudioSystem::Open(AudioSource& source) {
  if (Channel* c = Find(source)) return *c;
  Channel c;
  c.source = &source;
  c.owner = &source;
  channels_.push_back(std::move(c));
  return channels_.back();
}

void AudioSystem::EndAll(Channel& channel) {
  if (channel.main) End(*channel.main, true);
  channel.main.reset();
  for (const Voice& v : channel.oneShots) End(v, true);
  channel.oneShots.clear();
  channel.paused = false;
}

// Ends what can no longer sound, then removes channels left with no voice, and their paused flag
// with them. Removal can shift the remaining channels, so pointers from Find or Open should not be
// kept across a call.
void AudioSystem::Prune() {
  for (Channel& c : channels_) {
    const AudioSource* src = c.source.get();
    if (!src) {
      EndAll(c);
    } else if (c.main && c.main->clip != src->clip) {
      End(*c.main, true);
      c.main.reset();
    }
  }
  std::erase_if(channels_, [](const Channel& c) { return !c.main && c.oneShots.empty(); });
}

}  // namespace rx
