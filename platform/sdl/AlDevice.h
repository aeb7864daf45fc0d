#pragma once
// The OpenAL Soft sound device. Mirrors the game's audio voices (AudioBackend) onto OpenAL sources:
// gain = source volume × listener volume, pitch, looping, play, pause and stop; each clip is
// uploaded to one OpenAL buffer on first use and shared by every voice that plays it. Sounds are
// not placed in space (every source sits on the listener). Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace rx {

class OpenAlDevice final : public AudioBackend {
 public:
  // Opens `deviceName` (null: the system's default output) and installs it as the audio backend.
  // With `mute`, or when no device or context can be had (no sound card, no sound server), nothing
  // is installed and one line is logged: the game plays silently and sources keep their timing.
  // Returns whether a device is open; while one is, calling again does nothing and returns true.
  static bool Start(bool mute = false, const char* deviceName = nullptr);
  // Silences every voice, releases OpenAL and uninstalls the backend. Does nothing when not started.
  static void Stop();
  // The running device, or null.
  static OpenAlDevice* Instance();

  ~OpenAlDevice() override;
  void Sync(std::span<const AudioVoice> live, std::span<const AudioVoiceEnd> ended) override;

  // What OpenAL holds, for tests and diagnostics.
  struct VoiceState {
    bool known = false;  // the voice has an OpenAL source
    bool playing = false;
    bool paused = false;
    bool looping = false;
    float gain = 0.0f;
    float pitch = 0.0f;
    float time = 0.0f;  // seconds into the clip, as OpenAL has played it
  };
  VoiceState Inspect(std::uint64_t voiceId) const;
  const std::string& deviceName() const;
  int voiceCount() const;      // voices bound to a source, finishing ones included
  int bufferCount() const;     // clips held in OpenAL buffers
  int uploadCount() const;     // buffers uploaded since Start (once per clip)

 private:
  struct Impl;
  explicit OpenAlDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rx
