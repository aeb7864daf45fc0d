// A level played twice in one process, from the same start (a new player's saved progress, the same
// seed, the game's statics as at process start), plays out the same: the autoplay driver sees the same
// frames, so the train is at the same place in every frame, bit for bit, and the results are the same.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "level/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/Store.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "state/ProgressKeys.h"
#include "tests/support/GameFixture.h"
#include "train/TrainMovementScript.h"

namespace rx::app {
namespace {

constexpr std::uint64_t kSeed = 20240611;

// The player's engine body after one frame, its world position as raw bits (all ones while the level
// has no train).
struct FramePose {
  std::uint32_t x = ~0u;
  std::uint32_t y = ~0u;
  std::uint32_t z = ~0u;
  bool operator==(const FramePose&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FramePose& p) {
  return out << "(" << std::bit_cast<float>(p.x) << ", " << std::bit_cast<float>(p.y) << ", " << std::bit_cast<float>(p.z)
             << ")";
}

// Runs the frames on a bare engine, as EngineStepper does, and notes where the train is after each.
class RecordingStepper final : public FrameStepper {
 public:
  explicit RecordingStepper(Engine& engine) : frames_(engine) {}
  Engine& engine() override { return frames_.engine(); }
  bool Step(float seconds, const std::function<void()>& feed) override {
    const bool ran = frames_.Step(seconds, feed);
    FramePose pose;
    TrainMovementScript* train = TrainMovementScript::Instance();
    if (Rigidbody* body = train ? train->_EngineRigidBody.get() : nullptr) {
      const Vec3 p = body->transform()->position();
      pose = {std::bit_cast<std::uint32_t>(p.x), std::bit_cast<std::uint32_t>(p.y), std::bit_cast<std::uint32_t>(p.z)};
    }
    poses.push_back(pose);
    return ran;
  }

  std::vector<FramePose> poses;

 private:
  EngineStepper frames_;
};

// One play of a level and what it left: the train's path and the results.
struct Play {
  std::vector<FramePose> poses;
  AutoplayResult result;
  int coinsAwarded = 0;  // the level's reward
  int coinsStored = 0;   // the player's coins afterwards
  std::string summary;   // the results as one line, for the comparison's message
};

class AutoplayReplayTest : public test::GameFixture {
 protected:
  // Plays level `number` from the start of a new process with a new player's saved progress.
  Play PlayFromAFreshStart(int number) {
    engine.reset();
    store = Store::InMemory();
    PlayerPrefs::SetStore(store.get());
    ResetGameStatics();
    Random::InitState(kSeed);
    Input::Reset();
    engine = std::make_unique<Engine>();  // with its own clock, from 0 at a time scale of 1
    RegisterGameContent();
    RegisterLevelScenes();

    RecordingStepper frames(*engine);
    Play play;
    play.result = PlayLevel(frames, number);
    play.poses = std::move(frames.poses);
    play.coinsAwarded = GamePlayManager::coinsColledted;
    play.coinsStored = PlayerPrefs::GetInt(std::string(ProgressKeys::kTotalCoinsAvaliable));
    const AutoplayResult& r = play.result;
    play.summary = r.result + " stars " + std::to_string(r.stars) + " xp " + std::to_string(r.xp) + " coins " +
                   std::to_string(play.coinsAwarded) + " stored " + std::to_string(play.coinsStored) + " time left " +
                   std::to_string(std::bit_cast<std::uint32_t>(static_cast<float>(r.timeLeft))) + " sim " +
                   std::to_string(std::bit_cast<std::uint64_t>(r.simSeconds));
    return play;
  }
};

TEST_F(AutoplayReplayTest, ALevelPlayedTwiceFromTheSameStartPlaysTheSame) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Play first = PlayFromAFreshStart(level);
    const Play second = PlayFromAFreshStart(level);
    // The runs are worth comparing: the level was played to its end, with the train on the move.
    EXPECT_EQ(first.result.result, "completed");
    EXPECT_GT(first.result.stars, 0);
    EXPECT_GT(first.coinsAwarded, 0);
    ASSERT_FALSE(first.poses.empty());
    EXPECT_NE(first.poses.front(), first.poses.back());

    EXPECT_EQ(first.summary, second.summary);
    ASSERT_EQ(first.poses.size(), second.poses.size());
    for (size_t frame = 0; frame < first.poses.size(); ++frame) {
      ASSERT_EQ(first.poses[frame], second.poses[frame]) << "the runs part at frame " << frame;
    }
  }
}

}  // namespace
}  // namespace rx::app
