// The OpenAL device on OpenAL Soft's null output, which mixes in memory: this runs on machines
// without a sound card or sound server, as CI machines are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/sdl/AlDevice.h"
#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

// OpenAL Soft reads its driver list on the first call into it, so this must be set before any test.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

AudioClipPtr Tone(double seconds) {
  std::vector<std::int16_t> pcm(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
  return std::make_shared<AudioClip>("tone", 1, 22050, std::move(pcm));
}

class AlDeviceTest : public test::EngineFixture {
 protected:
  AlDeviceTest() { EXPECT_TRUE(kNullDriver); }
  ~AlDeviceTest() override {
    engine.reset();
    OpenAlDevice::Stop();
    AudioListener::SetVolume(1.0f);
  }
  // Starts the null device; false when this OpenAL has none (the test then skips).
  bool StartNullDevice() { return OpenAlDevice::Start(); }
  std::uint64_t VoiceOf(const AudioSource* s, size_t index = 0) {
    auto voices = engine->System<AudioSystem>().LiveVoices();
    EXPECT_GT(voices.size(), index) << "source " << s->name();
    return voices.size() > index ? voices[index].id : 0;
  }
};

TEST_F(AlDeviceTest, MissingDeviceFallsBackToSilenceWithOneLogLine) {
  EXPECT_FALSE(OpenAlDevice::Start(false, "no such sound device"));
  EXPECT_EQ(OpenAlDevice::Instance(), nullptr);
  EXPECT_EQ(AudioBackend::Installed(), nullptr);
  EXPECT_EQ(Debug::CountContaining("audio:"), 1);
  EXPECT_EQ(Debug::CountContaining("no such sound device"), 1);

  Debug::ClearCapture();
  EXPECT_FALSE(OpenAlDevice::Start(true));
  EXPECT_EQ(AudioBackend::Installed(), nullptr);
  EXPECT_EQ(Debug::CountContaining("audio: muted"), 1);

  // The game goes on, timed as ever.
  auto* s = Make("horn")->AddComponent<AudioSource>();
  s->clip = Tone(0.5);
  s->Play();
  Step(0.3f);
  EXPECT_TRUE(s->isPlaying());
  Step(0.3f);
  EXPECT_FALSE(s->isPlaying());
  OpenAlDevice::Stop();  // harmless when nothing was started
}

TEST_F(AlDeviceTest, SourcesAreMirroredOntoOpenAl) {
  if (!StartNullDevice()) GTEST_SKIP() << "this OpenAL has no null output";
  OpenAlDevice* device = OpenAlDevice::Instance();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(AudioBackend::Installed(), device);
  EXPECT_TRUE(OpenAlDevice::Start()) << "starting twice keeps the open device";

  AudioClipPtr tone = Tone(1.0);
  auto* engineSound = Make("train")->AddComponent<AudioSource>();
  engineSound->clip = tone;
  engineSound->loop = true;
  engineSound->volume = 0.5f;
  engineSound->pitch = 1.5f;
  AudioListener::SetVolume(0.8f);
  engineSound->Play();
  StepFrames(1);
  const std::uint64_t id = VoiceOf(engineSound);
  OpenAlDevice::VoiceState v = device->Inspect(id);
  ASSERT_TRUE(v.known);
  EXPECT_TRUE(v.playing);
  EXPECT_TRUE(v.looping);
  EXPECT_NEAR(v.gain, 0.4f, 1e-5f);
  EXPECT_NEAR(v.pitch, 1.5f, 1e-5f);

  engineSound->volume = 1.0f;
  AudioListener::SetVolume(0.0f);  // the sound setting: muted
  engineSound->Pause();
  StepFrames(1);
  v = device->Inspect(id);
  EXPECT_EQ(v.gain, 0.0f);
  EXPECT_TRUE(v.paused);
  engineSound->UnPause();
  StepFrames(1);
  EXPECT_TRUE(device->Inspect(id).playing);

  // A second source on the same clip shares its buffer: the clip is uploaded once.
  auto* other = Make("other")->AddComponent<AudioSource>();
  other->playOnAwake = false;
  other->PlayOneShot(tone);
  StepFrames(1);
  other->PlayOneShot(tone);
  StepFrames(10);
  EXPECT_EQ(device->bufferCount(), 1);
  EXPECT_EQ(device->uploadCount(), 1);
  EXPECT_EQ(device->voiceCount(), 3);

  engineSound->Stop();
  StepFrames(1);
  EXPECT_FALSE(device->Inspect(id).known) << "a stopped voice gives its source back";
  EXPECT_EQ(device->voiceCount(), 2) << "the other source's one-shots play on";
}

TEST_F(AlDeviceTest, RestartAndTeardownLeaveNothingPlaying) {
  if (!StartNullDevice()) GTEST_SKIP() << "this OpenAL has no null output";
  OpenAlDevice* device = OpenAlDevice::Instance();
  auto* music = Make("music")->AddComponent<AudioSource>();
  music->clip = Tone(2.0);
  music->loop = true;
  music->Play();
  StepFrames(1);
  const std::uint64_t first = VoiceOf(music);
  music->Play();
  StepFrames(1);
  EXPECT_FALSE(device->Inspect(first).known);
  EXPECT_TRUE(device->Inspect(VoiceOf(music)).playing);
  EXPECT_EQ(device->voiceCount(), 1);

  engine.reset();  // the scene and its sources go
  EXPECT_EQ(device->voiceCount(), 0);
}

TEST_F(AlDeviceTest, VoiceStartedBeforeTheDeviceJoinsWhereItIs) {
  auto* music = Make("music")->AddComponent<AudioSource>();
  music->clip = Tone(2.0);
  music->loop = true;
  music->Play();
  Step(0.5f);
  if (!StartNullDevice()) GTEST_SKIP() << "this OpenAL has no null output";
  StepFrames(1);
  OpenAlDevice::VoiceState v = OpenAlDevice::Instance()->Inspect(VoiceOf(music));
  EXPECT_TRUE(v.playing);
  EXPECT_TRUE(v.looping);
  EXPECT_GE(v.time, 0.5f) << "not from the start of the clip";
  EXPECT_LT(v.time, 1.5f);
}

}  // namespace
}  // namespace rx
