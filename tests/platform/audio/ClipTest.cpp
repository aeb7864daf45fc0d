#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Debug.h"
#include "scenes/GameClips.h"

namespace rx {
namespace {

namespace fs = std::filesystem;

double Rms(const std::vector<std::int16_t>& s, size_t from, size_t count) {
  double sum = 0.0;
  for (size_t i = from; i < from + count; ++i) sum += (s[i] / 32768.0) * (s[i] / 32768.0);
  return std::sqrt(sum / static_cast<double>(count));
}

// A fresh data directory per test, so that no WAV file of the machine overrides a clip.
class ClipTest : public ::testing::Test {
 protected:
  ClipTest() {
    RegisterGameClips();
    Debug::SetConsoleEnabled(false);
    Debug::ClearCapture();
    dir = fs::temp_directory_path() / ("rx_audio_clips_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    AudioClips::SetDataDir(dir);
  }
  ~ClipTest() override {
    AudioClips::SetDataDir({});
    fs::remove_all(dir);
  }
  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  fs::path dir;
};

struct Expected {
  const char* name;
  double seconds;
  bool loops;
};
// Every sound the game names, with the length it is made to and whether it loops.
const Expected kClips[] = {
    {"ButtonClick", 0.08, false}, {"ButtonClick2", 0.14, false}, {"LFClip", 2.0, false},
    {"LCClip", 2.4, false},       {"TrainCrowd", 4.0, true},     {"TrainSlow", 2.0, true},
    {"TrainSpeed", 2.0, true},    {"Trainidle", 1.0, true},      {"Horn", 2.5, false},
    {"Break", 2.5, false},        {"TrainCrash", 2.0, false},    {"MenuBG", 8.0, true},
    {"PlayBG", 6.4, true},
    {"CoachTick", 0.06, false},   {"CoachZone", 0.45, false},    {"CoachLimitDown", 0.62, false},
    {"CoachLimitUp", 0.62, false},
};

TEST_F(ClipTest, EveryBuiltInClipIsAudibleOfItsLengthAndClean) {
  std::set<std::string> listed;
  for (const BuiltInClip& b : AudioClips::BuiltIns()) listed.insert(b.name);
  std::set<std::string> expected;
  for (const Expected& e : kClips) expected.insert(e.name);
  EXPECT_EQ(listed, expected);

  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    AudioClipPtr clip = AudioClips::Get(e.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), e.name);
    EXPECT_NEAR(clip->length(), e.seconds, 1.0 / clip->frequency());
    auto listedAs = std::find_if(AudioClips::BuiltIns().begin(), AudioClips::BuiltIns().end(),
                                 [&](const BuiltInClip& b) { return b.name == std::string(e.name); });
    ASSERT_NE(listedAs, AudioClips::BuiltIns().end());
    EXPECT_EQ(listedAs->loops, e.loops);

    const auto& s = clip->data();
    EXPECT_GT(Rms(s, 0, s.size()), 0.05) << "too quiet";
    const auto clipped = std::count_if(s.begin(), s.end(), [](std::int16_t v) { return v == 32767 || v <= -32767; });
    EXPECT_LT(static_cast<double>(clipped), 0.001 * static_cast<double>(s.size())) << "clipped";
    if (!e.loops) {
      // A one-shot starts and ends in silence, or it clicks when it starts and when it stops.
      EXPECT_LT(std::abs(s.front()), 330);
      EXPECT_LT(std::abs(s.back()), 330);
    }
    EXPECT_EQ(AudioClips::Get(e.name), clip) << "made once, then shared";
  }
}

// How surprising each sample of a looping clip is, played round and round: the error of a linear
// predictor (order 16, fitted to the whole clip by Levinson-Durbin) that sees the samples before it,
// wrapping from the start to the end. A good join is no more surprising than the music or noise
// around it; a tone that does not fit the loop a whole number of times, or a sound cut off at the
// end, makes the samples after the join stand out.
std::vector<double> CircularPredictionError(const std::vector<std::int16_t>& s) {
  constexpr int kOrder = 16;
  const int n = static_cast<int>(s.size());
  auto at = [&](int i) { return s[static_cast<size_t>((i % n + n) % n)] / 32768.0; };
  std::vector<double> r(kOrder + 1, 0.0);
  for (int lag = 0; lag <= kOrder; ++lag) {
    for (int i = 0; i < n; ++i) r[static_cast<size_t>(lag)] += at(i) * at(i - lag);
  }
  r[0] *= 1.0 + 1e-9;
  std::vector<double> a(kOrder + 1, 0.0), prev;
  a[0] = 1.0;
  double err = r[0];
  for (int m = 1; m <= kOrder; ++m) {
    double acc = r[static_cast<size_t>(m)];
    for (int k = 1; k < m; ++k) acc += a[static_cast<size_t>(k)] * r[static_cast<size_t>(m - k)];
    const double reflection = -acc / err;
    prev = a;
    for (int k = 1; k < m; ++k) a[static_cast<size_t>(k)] += reflection * prev[static_cast<size_t>(m - k)];
    a[static_cast<size_t>(m)] = reflection;
    err *= 1.0 - reflection * reflection;
  }
  std::vector<double> e(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double v = 0.0;
    for (int k = 0; k <= kOrder; ++k) v += a[static_cast<size_t>(k)] * at(i - k);
    e[static_cast<size_t>(i)] = std::fabs(v);
  }
  return e;
}

TEST_F(ClipTest, LoopingClipsJoinEndToStartWithoutAJump) {
  for (const Expected& e : kClips) {
    if (!e.loops) continue;
    SCOPED_TRACE(e.name);
    AudioClipPtr clip = AudioClips::Get(e.name);
    ASSERT_TRUE(clip);
    const auto& s = clip->data();
    std::vector<double> error = CircularPredictionError(s);
    const int n = static_cast<int>(error.size());
    const double atJoin = *std::max_element(error.begin(), error.begin() + 16);
    // Two bars, each catching what the other misses: the whole clip's 99.9th percentile (a sound cut
    // off where the clip is calm), and twice the 99th percentile of the tenth of a second either side
    // (a tone out of step where the clip is busy; the percentile keeps one nearby drum hit or rail
    // clack from setting the bar).
    std::vector<double> rest(error.begin() + 16, error.end());
    auto p999 = rest.begin() + static_cast<long>(rest.size() * 999 / 1000);
    std::nth_element(rest.begin(), p999, rest.end());
    EXPECT_LE(atJoin, *p999) << "the samples after the join stand out from the whole clip";
    std::vector<double> around;
    for (int i = -clip->frequency() / 10; i < clip->frequency() / 10; ++i) {
      if (i < -16 || i >= 16) around.push_back(error[static_cast<size_t>((i + n) % n)]);
    }
    auto p99 = around.begin() + static_cast<long>(around.size() * 99 / 100);
    std::nth_element(around.begin(), p99, around.end());
    EXPECT_LE(atJoin, 2.0 * *p99) << "the samples after the join stand out from the sound around them";

    // No fade at either end: the join keeps the clip's loudness.
    const size_t window = static_cast<size_t>(clip->frequency() / 50);  // 20 ms
    const double whole = Rms(s, 0, s.size());
    EXPECT_GT(Rms(s, 0, window), 0.2 * whole);
    EXPECT_GT(Rms(s, s.size() - window, window), 0.2 * whole);
  }
}

TEST_F(ClipTest, WavFileInTheDataDirectoryOverridesTheBuiltInClip) {
  AudioClip stereo("ignored", 2, 44100, std::vector<std::int16_t>(2 * 22050, 1200));
  ASSERT_TRUE(WavFile::Save(dir / "Horn.wav", stereo));
  AudioClipPtr horn = AudioClips::Get("Horn");
  ASSERT_TRUE(horn);
  EXPECT_EQ(horn->name(), "Horn");
  EXPECT_EQ(horn->channels(), 2);
  EXPECT_EQ(horn->frequency(), 44100);
  EXPECT_FLOAT_EQ(horn->length(), 0.5f);
  // A file of a name the game has no built-in sound for is found as well.
  ASSERT_TRUE(WavFile::Save(dir / "StationBell.wav", stereo));
  ASSERT_TRUE(AudioClips::Get("StationBell"));
  EXPECT_EQ(Debug::CountContaining("audio:"), 0);
}

TEST_F(ClipTest, BrokenWavFallsBackToTheBuiltInClipWithALogLineNamingTheFile) {
  WriteFile("Break.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
  AudioClipPtr brake = AudioClips::Get("Break");
  ASSERT_TRUE(brake);
  EXPECT_EQ(brake->channels(), 1);
  EXPECT_NEAR(brake->length(), 2.5, 0.001);
  EXPECT_EQ(Debug::CountContaining("Break.wav"), 1);
  AudioClips::Get("Break");
  EXPECT_EQ(Debug::CountContaining("Break.wav"), 1) << "reported once, not on every use";
}

TEST_F(ClipTest, UnknownNameGivesNullAndALogLine) {
  EXPECT_FALSE(AudioClips::Get("NoSuchSound"));
  EXPECT_EQ(Debug::CountContaining("NoSuchSound"), 1);
}

TEST_F(ClipTest, ChangingTheDataDirectoryForgetsClipsMadeBefore) {
  AudioClipPtr builtIn = AudioClips::Get("ButtonClick");
  fs::path other = dir / "other";
  fs::create_directories(other);
  ASSERT_TRUE(WavFile::Save(other / "ButtonClick.wav", AudioClip("c", 1, 8000, std::vector<std::int16_t>(800, 5))));
  AudioClips::SetDataDir(other);
  AudioClipPtr loaded = AudioClips::Get("ButtonClick");
  ASSERT_TRUE(loaded);
  EXPECT_NE(loaded, builtIn);
  EXPECT_EQ(loaded->frequency(), 8000);
  EXPECT_NE(builtIn->frequency(), 8000) << "a clip already handed out stays as it was";
}

}  // namespace
}  // namespace rx
