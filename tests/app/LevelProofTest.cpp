// Every level's three stars are reachable and its time limit is fair: the careful driver (the one the
// levels' star targets and time limits are set from, scripts/draft-levels) completes each level with
// three stars, and its time on the level timer leaves 10 to 30 % spare under the level's limit. (That
// the normal driver completes every level within its time is autoplay_all_levels.)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelDataDir.h"
#include "tests/support/GameFixture.h"

namespace rx::app {
namespace {

// The spare a level's time limit leaves over the careful driver's time on the timer.
constexpr double kLeastSpare = 0.10;
constexpr double kMostSpare = 0.30;

class LevelProofTest : public test::GameFixture {
 protected:
  LevelProofTest() {
    RegisterGameContent();
    RegisterLevelScenes();
  }
};

TEST_F(LevelProofTest, TheCarefulDriverEarnsThreeStarsOnEveryLevelWithTimeToSpare) {
  int played = 0;
  for (int n = 1; n <= 30; ++n) {
    if (!std::filesystem::exists(DataPath("levels/" + LevelFileName(n)))) continue;
#ifdef RX_LEVEL_SAMPLE
    // Under the sanitizers a level drives some forty times slower: a short level with a junction and
    // a signal stands for all (the ordinary run plays every level; the autoplay plays the last one
    // under the sanitizers too).
    if (n != 5) continue;
#endif
    SCOPED_TRACE("level " + std::to_string(n));
    const LevelLoad load = LoadGameLevel(n);
    ASSERT_TRUE(load.ok());
    const LevelDef& def = *load.level;
    // Each level as a new player meets it: the game's statics as at the start.
    RestartProcess();
    EngineStepper frames(*engine);
    const AutoplayResult r = PlayLevel(frames, n, 1800.0, true);
    ASSERT_EQ(r.result, "completed") << ResultLine(r);
    ++played;
    const double used = def.time - r.timeLeft;
    const double spare = r.timeLeft / used;
    char row[160];
    std::snprintf(row, sizeof row, "level %2d: %d stars, XP %5d of %5d, %4.0f s of %4d s on the timer, %4.1f %% spare",
                  n, r.stars, r.xp, def.xpTarget, used, def.time, spare * 100.0);
    std::cout << row << "\n";
    EXPECT_EQ(r.stars, 3) << row;
    EXPECT_GE(r.xp, def.xpTarget) << row;
    EXPECT_GE(spare, kLeastSpare) << row << ": the limit is too tight for a careful player";
    EXPECT_LE(spare, kMostSpare) << row << ": the limit asks too little";
  }
#ifdef RX_LEVEL_SAMPLE
  EXPECT_EQ(played, 1);
#else
  EXPECT_GE(played, 3);
#endif
}

}  // namespace
}  // namespace rx::app
