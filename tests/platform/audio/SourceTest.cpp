/*
 * Runs AudioSource through stepped frames with silent clips and checks when it plays, where it is
 * in the clip and which voices it yields. State is read in two ways: Voices() asks the engine's
 * AudioSystem directly between frames, while an installed RecordingBackend gathers what
 * AudioSystem hands a device, so tests using it step a frame before looking. Step lengths are
 * chosen to land just before and just after a clip should end. Listener volume and the installed
 * backend outlive a single test, so the fixture resets both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/EngineFixture.h"

namespace rx {
namespace {

// A silent clip of `seconds` at 1 kHz: timing does not depend on the content.
AudioClipPtr Clip(double seconds) {
  // One sample stands for one millisecond, so Clip(0.5) holds 500 zero samples.
  return std::make_shared<AudioClip>("test", 1, 1000, std::vector<std::int16_t>(static_cast<size_t>(seconds * 1000)));
}

// Records what a sound device would be told.
class RecordingBackend final : public AudioBackend {
 public:
  // The spans are only views, so their contents are copied. `last` is replaced on each call and
  // shows the present state, while `started` and `ends` grow over the whole test; a voice's id
  // enters `started` once, in order of first appearance.
  void Sync(std::span<const AudioVoice> live, std::span<const AudioVoiceEnd> ended) override {
    last.assign(live.begin(), live.end());
    for (const AudioVoice& v : live) {
      if (std::find(started.begin(), started.end(), v.id) == started.end()) started.push_back(v.id);
    }
    ends.insert(ends.end(), ended.begin(), ended.end());
  }
  // Both the id and the manner of ending must match: `cut` is true for a voice stopped early and
  // false for one that ran to its end.
  bool Ended(std::uint64_t id, bool cut) const {
    return std::any_of(ends.begin(), ends.end(), [&](const AudioVoiceEnd& e) { return e.id == id && e.cut == cut; });
  }
  std::vector<AudioVoice> last;
  std::vector<std::uint64_t> started;
  std::vector<AudioVoiceEnd> ends;
};

class SourceTest : public test::EngineFixture {
 protected:
  SourceTest() { AudioListener::SetVolume(1.0f); }
  // This body runs before the base fixture's destructor, so the backend is already uninstalled
  // when the base releases what it still holds.
  ~SourceTest() override {
    AudioBackend::Install(nullptr);
    AudioListener::SetVolume(1.0f);
  }
  // The component wakes inside AddComponent, before its clip is assigned, so passing `playOnAwake`
  // starts nothing here; it takes effect when the source is next enabled.
  AudioSource* MakeSource(AudioClipPtr clip, bool playOnAwake = false) {
    auto* s = Make("speaker")->AddComponent<AudioSource>();
    s->playOnAwake = playOnAwake;
    s->clip = std::move(clip);
    return s;
  }
  std::vector<AudioVoice> Voices() { return engine->System<AudioSystem>().LiveVoices(); }
};

TEST_F(SourceTest, ClipPlaysForItsLengthOverPitchOfRealTime) {
  struct Case {
    double length;
    float pitch;
    float timeScale;
  };
  // Expected durations are 0.5, 0.25, 0.6, 0.5 and 0.5 seconds. The last two cases show that
  // neither a frozen nor a tripled time scale changes how long a clip sounds.
  const Case cases[] = {{0.5, 1.0f, 1.0f}, {0.5, 2.0f, 1.0f}, {0.3, 0.5f, 1.0f}, {0.5, 1.0f, 0.0f}, {0.5, 1.0f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch << " time scale " << c.timeScale);
    Time::SetTimeScale(c.timeScale);
    AudioSource* s = MakeSource(Clip(c.length));
    s->pitch = c.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    const double lasts = c.length / c.pitch;
    // Stops 0.05 s short of the end, and the later 0.1 s step goes 0.05 s past it. At pitch 2 the
    // first step is 0.2 s, which puts the clip at 0.4 s; the tolerance is scaled by pitch because
    // time() counts clip seconds, not real ones.
    Step(static_cast<float>(lasts - 0.05));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), (lasts - 0.05) * c.pitch, 0.02 * c.pitch);
    Step(0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
  }
}

TEST_F(SourceTest, LoopingClipKeepsPlayingAndWraps) {
  AudioSource* s = MakeSource(Clip(0.5));
  s->loop = true;
  s->Play();
  // 1.2 s is two full rounds of the 0.5 s clip plus 0.2 s.
  Step(1.2f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 0.02f);
  s->loop = false;  // a loop switched off plays to the end of the clip, then stops
  // From 0.2 s this reaches 0.45 s, still inside the clip; the next 0.1 s crosses its end.
  Step(0.25f);
  EXPECT_TRUE(s->isPlaying());
  Step(0.1f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, PlayRestartsAPlayingSource) {
  RecordingBackend device;
  AudioBackend::Install(&device);
  AudioSource* s = MakeSource(Clip(0.5));
  s->Play();
  Step(0.3f);
  ASSERT_EQ(device.started.size(), 1u);
  const std::uint64_t first = device.started[0];
  s->Play();
  EXPECT_EQ(s->time(), 0.0f);
  // Play() resets the time at once, but the device hears of the new voice only when a frame runs.
  StepFrames(1);
  ASSERT_EQ(device.started.size(), 2u) << "the restart reaches the device as a new voice";
  EXPECT_TRUE(device.Ended(first, true)) << "the old one is cut off";
  Step(0.4f);
  EXPECT_TRUE(s->isPlaying()) << "0.7 s after the first Play, 0.4 s after the second";
  Step(0.15f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(device.Ended(device.started[1], false)) << "ran to its end";
}

TEST_F(SourceTest, OneShotsOverlapEachOtherAndTheClip) {
  AudioSource* s = MakeSource(Clip(1.0));
  AudioClipPtr click = Clip(0.2);
  s->Play();
  s->PlayOneShot(click);
  Step(0.1f);
  s->PlayOneShot(click, 0.5f);
  s->PlayOneShot(Clip(0.5));
  EXPECT_EQ(s->oneShotCount(), 3);
  // One voice for the clip and one for each of the three one-shots.
  EXPECT_EQ(Voices().size(), 4u);
  Step(0.15f);  // the first click is over
  // At 0.25 s the click begun at 0 has ended, the one begun at 0.1 s lasts until 0.3 s, and the
  // longer one until 0.6 s.
  EXPECT_EQ(s->oneShotCount(), 2);
  EXPECT_NEAR(s->time(), 0.25f, 0.02f) << "one-shots leave the clip alone";
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->oneShotCount(), 0);
  EXPECT_TRUE(Voices().empty());
}

TEST_F(SourceTest, OneShotAloneCountsAsPlaying) {
  AudioSource* s = MakeSource(nullptr);
  s->PlayOneShot(Clip(0.2));
  EXPECT_TRUE(s->isPlaying());
  // time() follows the source's own clip, so a one-shot makes isPlaying() true without moving it.
  EXPECT_EQ(s->time(), 0.0f);
  Step(0.25f);
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(nullptr);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Debug::CountContaining("without a clip"), 1);
}

TEST_F(SourceTest, PauseHoldsTheClipUntilUnPause) {
  AudioSource* s = MakeSource(Clip(0.5));
  s->Play();
  Step(0.2f);
  s->Pause();
  EXPECT_TRUE(s->isPaused());
  EXPECT_FALSE(s->isPlaying());
  Step(1.0f);
  EXPECT_NEAR(s->time(), 0.2f, 0.02f);
  // A paused voice stays in the live list, flagged, so that it can resume from the same place.
  ASSERT_EQ(Voices().size(), 1u);
  EXPECT_TRUE(Voices()[0].paused);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Step(0.25f);
  EXPECT_TRUE(s->isPlaying());
  Step(0.1f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SourceTest, PitchZeroHoldsTheClip) {
  AudioSource* s = MakeSource(Clip(0.5));
  s->Play();
  s->pitch = 0.0f;
  Step(1.0f);
  // Unlike Pause(), pitch 0 leaves isPlaying() true although the clip stands still.
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  ASSERT_EQ(Voices().size(), 1u);
  EXPECT_TRUE(Voices()[0].paused) << "the device cannot play at pitch 0";
  EXPECT_GT(Voices()[0].pitch, 0.0f);
}

TEST_F(SourceTest, SwappingTheClipStopsItUntilTheNextPlay) {
  AudioSource* s = MakeSource(Clip(1.0));
  s->loop = true;
  s->Play();
  Step(0.3f);
  s->clip = Clip(2.0);
  // Assigning the clip stops playback immediately, with no frame in between, and the loop flag
  // does not restart it.
  EXPECT_FALSE(s->isPlaying());
  StepFrames(1);
  EXPECT_TRUE(Voices().empty());
  s->Play();
  // 1.5 s lies beyond the old clip's one second, so the time checked below can only come from the
  // new one.
  Step(1.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 1.5f, 0.02f);
}

TEST_F(SourceTest, EnablingPlaysOnAwakeAndDisablingStops) {
  AudioSource* s = MakeSource(Clip(1.0), true);
  EXPECT_FALSE(s->isPlaying()) << "the clip was set after the component woke";
  s->SetEnabled(false);
  s->SetEnabled(true);
  EXPECT_TRUE(s->isPlaying()) << "re-enabled with playOnAwake";
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Debug::CountContaining("cannot play the disabled audio source on \"speaker\""), 1);
  // Cleared first, or activating the object would start the clip again.
  s->playOnAwake = false;
  s->gameObject()->SetActive(true);
  EXPECT_FALSE(s->isPlaying());

  // Built with its fields set before it wakes, as a scene builder does.
  AudioSource* music = nullptr;
  {
    // Waking waits until the scope closes, so the clip is already in place when playOnAwake, left
    // at its default, is acted on.
    BuildScope scope;
    music = Make("music")->AddComponent<AudioSource>();
    music->clip = Clip(4.0);
    music->loop = true;
  }
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(SourceTest, DestroyingTheObjectCutsItsVoices) {
  RecordingBackend device;
  AudioBackend::Install(&device);
  AudioSource* s = MakeSource(Clip(1.0));
  s->loop = true;
  s->Play();
  s->PlayOneShot(Clip(1.0));
  // Lets the device see both voices before the object goes, so their ends can be matched by id.
  StepFrames(1);
  ASSERT_EQ(device.started.size(), 2u);
  Destroy(s->gameObject());
  StepFrames(2);
  EXPECT_TRUE(device.Ended(device.started[0], true));
  EXPECT_TRUE(device.Ended(device.started[1], true));
  EXPECT_TRUE(device.last.empty());
  EXPECT_EQ(engine->System<AudioSystem>().activeSourceCount(), 0);
}

TEST_F(SourceTest, EngineTeardownCutsEveryVoiceOnTheDevice) {
  RecordingBackend device;
  AudioBackend::Install(&device);
  AudioSource* s = MakeSource(Clip(1.0));
  s->loop = true;
  s->Play();
  StepFrames(1);
  ASSERT_EQ(device.started.size(), 1u);
  // The device is still installed and alive here, so the engine must report the cut during its own
  // destruction; no later frame could do it.
  engine.reset();
  EXPECT_TRUE(device.Ended(device.started[0], true));
}

TEST_F(SourceTest, ListenerVolumeIsClampedAndScalesEveryVoice) {
  struct Case {
    float set, expect;
  };
  // NaN needs its own case because comparisons with it are false, so a plain min/max clamp can let
  // it through.
  const Case cases[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                        {0.0f, 0.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    AudioListener::SetVolume(c.set);
    EXPECT_EQ(AudioListener::volume(), c.expect) << "set " << c.set;
  }

  AudioSource* s = MakeSource(Clip(1.0));
  s->volume = 0.5f;
  s->Play();
  s->PlayOneShot(Clip(1.0), 0.5f);
  // Set after both sounds began, so it must reach voices already playing: 0.5 * 0.8 = 0.4 for the
  // clip, and 0.5 * 0.5 * 0.8 = 0.2 for the one-shot, whose own scale multiplies the source
  // volume.
  AudioListener::SetVolume(0.8f);
  auto voices = Voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_FLOAT_EQ(voices[0].gain, 0.4f);
  EXPECT_FLOAT_EQ(voices[1].gain, 0.2f);
  s->mute = true;
  for (const AudioVoice& v : Voices()) EXPECT_EQ(v.gain, 0.0f);
  Step(0.5f);
  EXPECT_TRUE(s->isPlaying()) << "a muted source keeps its time";
  EXPECT_NEAR(s->time(), 0.5f, 0.02f);
}

}  // namespace
}  // namespace rx
