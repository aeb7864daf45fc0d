#pragma once
// What a sound device sees of the game's audio: voices. A voice is one playing of one clip (a
// source's clip, or one PlayOneShot), with an id that is never reused in the process. Sources keep
// their state and timing without any device; a device, once installed, mirrors the voices each frame.
#include <cstdint>
#include <span>

#include "platform/audio/AudioClip.h"

namespace rx {

struct AudioVoice {
  std::uint64_t id = 0;
  AudioClipPtr clip;
  float gain = 1.0f;   // source volume × one-shot scale × listener volume; 0 when muted
  float pitch = 1.0f;  // > 0 (a source at pitch 0 is reported paused)
  float time = 0.0f;   // seconds into the clip now; where a voice new to the device starts
  bool loop = false;
  bool paused = false;
};

struct AudioVoiceEnd {
  std::uint64_t id = 0;
  // True: stopped (Stop, restart, clip swapped, source gone): silence it now. False: it reached the
  // end of its clip by the game's clock; the device may let the last moments of it play out.
  bool cut = true;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Once a frame, after the frame's updates: `live` holds every voice of one engine that sounds now
  // (ids the device has not seen start playing at `time`, known ones take the new gain, pitch, loop
  // and pause); `ended` the voices of that engine that finished since the last call. A voice that is
  // in neither list is left as it is.
  virtual void Sync(std::span<const AudioVoice> live, std::span<const AudioVoiceEnd> ended) = 0;

  // The device in use, or null (headless, muted, or no sound card): process-wide, so it outlives
  // engines and scene loads. Installing does not take ownership.
  static void Install(AudioBackend* backend);
  static AudioBackend* Installed();
};

}  // namespace rx
