#include "platform/sdl/AlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"

namespace rx {
namespace {

std::unique_ptr<OpenAlDevice> gDevice;

// Without a sound card, OpenAL Soft and ALSA each explain on stderr, in many lines of their own, what
// the game reports in one line of its log. For the time the device is being opened this quietens
// both: OpenAL Soft's log level is read on its first use (a level the user set is kept), and ALSA,
// when present, gets a silent error handler that is removed again afterwards.
class QuietDeviceProbe {
 public:
  QuietDeviceProbe() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    alsa_ = dlopen("libasound.so.2", RTLD_LAZY);
    if (alsa_) setHandler_ = reinterpret_cast<SetHandler>(dlsym(alsa_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&Silent);
  }
  ~QuietDeviceProbe() {
    if (setHandler_) setHandler_(nullptr);  // ALSA's default handler again
    if (alsa_) dlclose(alsa_);              // OpenAL holds its own reference while it uses ALSA
  }
  QuietDeviceProbe(const QuietDeviceProbe&) = delete;
  QuietDeviceProbe& operator=(const QuietDeviceProbe&) = delete;

 private:
  // ALSA's snd_lib_error_handler_t and snd_lib_error_set_handler, without its headers.
  using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
  using SetHandler = int (*)(ErrorHandler);
  static void Silent(const char*, int, const char*, int, const char*, ...) {}
  void* alsa_ = nullptr;
  SetHandler setHandler_ = nullptr;
};

}  // namespace

struct OpenAlDevice::Impl {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string name;

  struct Voice {
    ALuint source = 0;  // 0: could not be given a source (out of sources, bad clip); stays silent
    float gain = -1.0f;
    float pitch = -1.0f;
    bool loop = false;
    bool paused = false;
  };
  std::unordered_map<std::uint64_t, Voice> voices;
  std::unordered_map<ALuint, std::uint64_t> draining;  // reached their end by the game's clock
  std::vector<ALuint> freeSources;
  struct Buffer {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer = 0;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::vector<ALuint> retired;  // buffers of clips that are gone, deleted once no source holds them
  bool reportedShortage = false;
  int uploads = 0;

  ~Impl() {
    for (auto& [id, v] : voices) Release(v.source);
    for (auto& [source, id] : draining) Release(source);
    if (!freeSources.empty()) alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
    for (auto& [clip, b] : buffers) retired.push_back(b.buffer);
    if (!retired.empty()) alDeleteBuffers(static_cast<ALsizei>(retired.size()), retired.data());
    alGetError();
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  ALuint AcquireSource() {
    if (!freeSources.empty()) {
      ALuint s = freeSources.back();
      freeSources.pop_back();
      return s;
    }
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
      if (!reportedShortage) Debug::LogWarning("audio: out of OpenAL sources; further sounds are skipped");
      reportedShortage = true;
      return 0;
    }
    // Every sound plays as if at the listener: no distance fall-off, no panning.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    return s;
  }

  void Release(ALuint source) {
    if (!source) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources.push_back(source);
  }

  // The buffer holding `clip`, uploaded on first use; 0 when OpenAL refuses it.
  ALuint BufferFor(const AudioClipPtr& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      if (it->second.clip.lock() == clip) return it->second.buffer;
      retired.push_back(it->second.buffer);  // another clip now lives at that address
      buffers.erase(it);
    }
    if (clip->samples() == 0) return 0;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b, format, clip->data().data(), static_cast<ALsizei>(clip->data().size() * sizeof(std::int16_t)),
                 clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      Debug::LogWarning("audio: OpenAL refused the clip \"" + clip->name() + "\"; it stays silent");
      alDeleteBuffers(1, &b);
      alGetError();
      return 0;
    }
    buffers[clip.get()] = Buffer{clip, b};
    ++uploads;
    return b;
  }

  void Start(std::uint64_t id, const AudioVoice& v) {
    Voice voice;
    ALuint buffer = BufferFor(v.clip);
    if (buffer) voice.source = AcquireSource();
    if (voice.source) {
      ALuint s = voice.source;
      alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
      alSourcef(s, AL_GAIN, v.gain);
      alSourcef(s, AL_PITCH, v.pitch);
      alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
      if (v.time > 0.0f) alSourcef(s, AL_SEC_OFFSET, v.time);  // a voice that began before the device
      if (!v.paused) alSourcePlay(s);
      voice.gain = v.gain;
      voice.pitch = v.pitch;
      voice.loop = v.loop;
      voice.paused = v.paused;
    }
    voices.emplace(id, voice);
  }

  void Update(Voice& voice, const AudioVoice& v) {
    const ALuint s = voice.source;
    if (!s) return;
    if (v.gain != voice.gain) alSourcef(s, AL_GAIN, voice.gain = v.gain);
    if (v.pitch != voice.pitch) alSourcef(s, AL_PITCH, voice.pitch = v.pitch);
    if (v.loop != voice.loop) alSourcei(s, AL_LOOPING, (voice.loop = v.loop) ? AL_TRUE : AL_FALSE);
    if (v.paused != voice.paused) {
      voice.paused = v.paused;
      if (v.paused) {
        alSourcePause(s);
      } else {
        alSourcePlay(s);  // resumes a paused source; starts one that began paused
      }
    }
  }
};

bool OpenAlDevice::Start(bool mute, const char* deviceName) {
  if (gDevice) return true;
  if (mute) {
    Debug::Log("audio: muted; no sound device opened");
    return false;
  }
  auto impl = std::make_unique<Impl>();
  {
    QuietDeviceProbe quiet;
    impl->device = alcOpenDevice(deviceName);
  }
  if (!impl->device) {
    Debug::LogWarning(deviceName ? std::string("audio: cannot open the sound device \"") + deviceName +
                                       "\"; the game plays silently"
                                 : std::string("audio: no sound device could be opened; the game plays silently"));
    return false;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    Debug::LogWarning("audio: the sound device cannot be used (no OpenAL context); the game plays silently");
    return false;  // ~Impl closes what was opened
  }
  alDistanceModel(AL_NONE);
  alListenerf(AL_GAIN, 1.0f);  // the listener volume is already in every voice's gain
  alGetError();
  if (const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER)) impl->name = name;
  Debug::Log("audio: sound device \"" + impl->name + "\"");
  gDevice.reset(new OpenAlDevice(std::move(impl)));
  AudioBackend::Install(gDevice.get());
  return true;
}

void OpenAlDevice::Stop() {
  if (!gDevice) return;
  if (AudioBackend::Installed() == gDevice.get()) AudioBackend::Install(nullptr);
  gDevice.reset();
}

OpenAlDevice* OpenAlDevice::Instance() { return gDevice.get(); }

OpenAlDevice::OpenAlDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlDevice::~OpenAlDevice() = default;

void OpenAlDevice::Sync(std::span<const AudioVoice> live, std::span<const AudioVoiceEnd> ended) {
  Impl& m = *impl_;
  for (const AudioVoiceEnd& e : ended) {
    auto it = m.voices.find(e.id);
    if (it == m.voices.end()) continue;
    const ALuint s = it->second.source;
    if (e.cut || !s) {
      m.Release(s);
    } else {
      alSourcei(s, AL_LOOPING, AL_FALSE);
      m.draining.emplace(s, e.id);  // OpenAL may be a few milliseconds behind the game's clock
    }
    m.voices.erase(it);
  }
  for (const AudioVoice& v : live) {
    if (!v.clip) continue;
    auto it = m.voices.find(v.id);
    if (it == m.voices.end()) {
      m.Start(v.id, v);
    } else {
      m.Update(it->second, v);
    }
  }
  for (auto it = m.draining.begin(); it != m.draining.end();) {
    ALint state = AL_STOPPED;
    alGetSourcei(it->first, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      m.Release(it->first);
      it = m.draining.erase(it);
    } else {
      ++it;
    }
  }
  // Buffers of clips nobody holds any more; OpenAL refuses to delete one a source still plays.
  for (auto it = m.buffers.begin(); it != m.buffers.end();) {
    if (it->second.clip.expired()) {
      m.retired.push_back(it->second.buffer);
      it = m.buffers.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(m.retired, [](ALuint b) {
    alGetError();
    alDeleteBuffers(1, &b);
    return alGetError() == AL_NO_ERROR;
  });
  alGetError();
}

OpenAlDevice::VoiceState OpenAlDevice::Inspect(std::uint64_t voiceId) const {
  VoiceState out;
  ALuint s = 0;
  if (auto it = impl_->voices.find(voiceId); it != impl_->voices.end()) s = it->second.source;
  for (const auto& [source, id] : impl_->draining) {
    if (id == voiceId) s = source;
  }
  if (!s) return out;
  ALint state = 0, looping = 0;
  alGetSourcei(s, AL_SOURCE_STATE, &state);
  alGetSourcei(s, AL_LOOPING, &looping);
  alGetSourcef(s, AL_GAIN, &out.gain);
  alGetSourcef(s, AL_PITCH, &out.pitch);
  alGetSourcef(s, AL_SEC_OFFSET, &out.time);
  out.known = true;
  out.playing = state == AL_PLAYING;
  out.paused = state == AL_PAUSED;
  out.looping = looping == AL_TRUE;
  return out;
}

const std::string& OpenAlDevice::deviceName() const { return impl_->name; }

int OpenAlDevice::voiceCount() const {
  int n = static_cast<int>(impl_->draining.size());
  for (const auto& [id, v] : impl_->voices) n += v.source ? 1 : 0;
  return n;
}

int OpenAlDevice::bufferCount() const { return static_cast<int>(impl_->buffers.size()); }

int OpenAlDevice::uploadCount() const { return impl_->uploads; }

}  // namespace rx
