// The ghost's stored run: a five-minute run (pulling away, cruising, braking, standing at stations,
// backing up) comes back from the saved progress within a centimetre at every sample and takes a few
// kilobytes; only a faster finish replaces it; damaged text is no run; and the run answers where it was
// and when it got somewhere, which the time gap is made of.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/GhostRun.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"

namespace rx::test {
namespace {

// A level's run sampled every 0.1 s: `stations` stops of 30 s, a short backing up after the first.
GhostRun SampleRun(float seconds, int stations = 3) {
  GhostRun run;
  float d = 180.0f;
  float v = 0.0f;
  const int samples = static_cast<int>(seconds / GhostRun::kSampleSeconds) + 1;
  const int leg = samples / (stations + 1);
  for (int i = 0; i < samples; ++i) {
    const int inLeg = i % leg;
    const int legIndex = i / leg;
    if (inLeg < 300 && legIndex > 0) {
      v = legIndex == 1 && inLeg > 250 ? -0.8f : 0.0f;  // standing, then backing up a little
    } else if (inLeg > leg - 120) {
      v = std::max(0.0f, v - 0.16f);  // braking into the next station
    } else {
      v = std::min(v + 0.035f, 21.0f + 2.0f * std::sin(static_cast<float>(i) * 0.01f));
    }
    d += v * GhostRun::kSampleSeconds;
    run.Add(d);
  }
  return run;
}

class GhostRunTest : public ::testing::Test {
 protected:
  GhostRunTest() : store(Store::InMemory()) { PlayerPrefs::SetStore(store.get()); }
  ~GhostRunTest() override { PlayerPrefs::SetStore(nullptr); }
  std::unique_ptr<Store> store;
};

TEST_F(GhostRunTest, StoredRunComesBackWithinACentimetreInAFewKilobytes) {
  const GhostRun run = SampleRun(300.0f);
  ASSERT_TRUE(GhostRun::SaveIfBetter(7, run));
  const std::optional<GhostRun> back = GhostRun::Load(7);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->samples().size(), run.samples().size());
  for (size_t i = 0; i < run.samples().size(); ++i) {
    ASSERT_NEAR(back->samples()[i], run.samples()[i], 0.01f) << "sample " << i;
  }
  EXPECT_FLOAT_EQ(back->duration(), run.duration());
  const size_t bytes = PlayerPrefs::GetString(GhostRun::StoreKey(7)).size();
  RecordProperty("stored_bytes_5min", std::to_string(bytes));
  EXPECT_LT(bytes, 6000u);
  EXPECT_FALSE(GhostRun::Load(8).has_value());
}

TEST_F(GhostRunTest, OnlyAFasterFinishReplacesTheStoredRun) {
  ASSERT_TRUE(GhostRun::SaveIfBetter(3, SampleRun(200.0f)));
  EXPECT_FALSE(GhostRun::SaveIfBetter(3, SampleRun(240.0f)));
  EXPECT_FALSE(GhostRun::SaveIfBetter(3, SampleRun(200.0f)));
  EXPECT_NEAR(GhostRun::Load(3)->duration(), 200.0f, 0.01f);
  EXPECT_TRUE(GhostRun::SaveIfBetter(3, SampleRun(180.0f)));
  EXPECT_NEAR(GhostRun::Load(3)->duration(), 180.0f, 0.01f);
  // Damaged text is no run, and the next finish takes its place.
  PlayerPrefs::SetString(GhostRun::StoreKey(3), "ghost1:40:AAAA");
  EXPECT_FALSE(GhostRun::Load(3).has_value());
  EXPECT_TRUE(GhostRun::SaveIfBetter(3, SampleRun(250.0f)));
}

TEST(GhostRunDecodeTest, TextThatIsNoRunIsRefused) {
  const std::string good = SampleRun(20.0f).Encode();
  ASSERT_TRUE(GhostRun::Decode(good).has_value());
  const std::string payload = good.substr(good.find(':', 7) + 1);
  for (const std::string& bad : {std::string(), std::string("ghost1:"), std::string("ghost2") + good.substr(6),
                                 std::string("ghost1:0:"), std::string("ghost1:9999999:") + payload,
                                 std::string("ghost1:12:") + payload, std::string("ghost1:x1:") + payload,
                                 good.substr(0, good.size() - 4), good + "A", good.substr(0, good.size() - 1) + "*",
                                 // Numbers that would run the sums out of range.
                                 std::string("ghost1:1:////////////fw==")}) {
    EXPECT_FALSE(GhostRun::Decode(bad).has_value()) << bad.substr(0, 40);
  }
}

TEST(GhostRunTimesTest, WhereItWasAndWhenItGotThere) {
  GhostRun run;
  for (float d : {0.0f, 1.0f, 3.0f, 6.0f, 5.0f, 8.0f}) run.Add(d);
  struct Row {
    float seconds;
    float distance;
  };
  for (const Row& r : {Row{-1.0f, 0.0f}, Row{0.05f, 0.5f}, Row{0.25f, 4.5f}, Row{0.35f, 5.5f}, Row{9.0f, 8.0f}}) {
    EXPECT_NEAR(run.DistanceAt(r.seconds), r.distance, 1e-4f) << "at " << r.seconds << " s";
  }
  // The first time it reached a place: backing up and going on again does not count twice.
  for (const Row& r : {Row{0.0f, 0.0f}, Row{0.15f, 2.0f}, Row{0.3f, 6.0f}, Row{0.4f + 0.1f / 3.0f, 6.0001f}}) {
    EXPECT_NEAR(run.TimeAt(r.distance), r.seconds, 1e-3f) << "at " << r.distance;
  }
  EXPECT_LT(run.TimeAt(8.5f), 0.0f);
}

}  // namespace
}  // namespace rx::test
