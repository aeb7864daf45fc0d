// The level controller's endless rows with a pattern manager in the scene: a station stop boards the
// passengers of the section under the train and hides that section's station, rewards an arrival in
// time and not after, gives the time for the next leg afresh, takes the driving controls away while the
// train stands, and keeps the run's best distance; a tunnel stops the section's weather.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "state/ProgressKeys.h"
#include "tests/level/StationFixture.h"
#include "train/PatternManager.h"
#include "train/PatternScript.h"

namespace rx::test {
namespace {

// The scene's countdown: the time of every leg from one station to the next.
constexpr float kLegSeconds = 90.0f;

struct EndlessSection {
  PatternScript* script = nullptr;
  BoxCollider* trigger = nullptr;
  GameObject* stopPoint = nullptr;
  GameObject* blocker = nullptr;
  std::vector<GameObject*> passengers;
};

class EndlessStationTest : public StationFixture {
 protected:
  // The level scene in the endless mode with three sections; the train is on section 1.
  void Load() {
    GlobalVariables::isEndlessMode = true;
    s = BuildWithRoute();
    s.timer->mf_LevelCompleteTimer = kLegSeconds;
    {
      BuildScope build;
      auto* manager = Make("PatternManager")->AddComponent<PatternManager>();
      for (int id = 0; id < 3; ++id) {
        EndlessSection e;
        GameObject* root = Make("Pattern_" + std::to_string(id));
        e.script = root->AddComponent<PatternScript>();
        e.trigger = Make("Stop", root->transform())->AddComponent<BoxCollider>();
        e.trigger->isTrigger = true;
        e.stopPoint = Make("StopPoint", root->transform());
        e.blocker = Make("Blocker", root->transform());
        e.script->_stationInfo = StationInfo{e.trigger, e.stopPoint, e.blocker};
        for (float z : {2.0f, 8.0f}) {
          GameObject* p = MakeFigure("Waiting_" + std::to_string(id), Vec3(-5.0f, 0.0f, z));
          p->transform()->SetParent(root->transform());
          e.passengers.push_back(p);
          e.script->_characterInfo.push_back(CharacterInfo{p, Vec3(0.0f)});
        }
        manager->Patterns.emplace_back(e.script);
        sections.push_back(e);
      }
      manager->particles = {Make("SnowEffect"), Make("RainEffect")};
      patterns = manager;
    }
    StepFrames(1);
    // Section 1 chained under the train, at the train's place.
    sections[1].script->transform()->SetPosition(Vec3(0.0f));
    sections[2].script->transform()->SetPosition(PatternManager::kParkedPosition);
    patterns->currentPatternId = 1;
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    s.timer->isTimmerUpdate = true;
  }

  LevelScene s;
  PatternManager* patterns = nullptr;
  std::vector<EndlessSection> sections;
};

TEST_F(EndlessStationTest, AStopServesTheSectionUnderTheTrain) {
  Load();
  s.manager->OnStationStopEndless();
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Station);
  // Section 1's passengers walk to the doors and are gone 3 s later; the other sections' wait on.
  std::vector<Vec3> waiting;
  for (const EndlessSection& e : sections) {
    for (GameObject* p : e.passengers) waiting.push_back(p->transform()->position());
  }
  Step(1.0f);
  size_t k = 0;
  for (int id = 0; id < 3; ++id) {
    for (GameObject* p : sections[static_cast<size_t>(id)].passengers) {
      EXPECT_EQ(glm::length(p->transform()->position() - waiting[k++]) > 0.5f, id == 1) << id;
    }
  }
  Step(2.2f);
  for (int id = 0; id < 3; ++id) {
    for (GameObject* p : sections[static_cast<size_t>(id)].passengers) EXPECT_EQ(p->activeSelf(), id != 1) << id;
  }
  // Driving on, 6 s after the stop: section 1's station is hidden, the others stay as they are.
  Step(3.0f);
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  for (int id = 0; id < 3; ++id) {
    const EndlessSection& e = sections[static_cast<size_t>(id)];
    EXPECT_EQ(e.trigger->enabled(), id != 1) << id;
    EXPECT_EQ(e.stopPoint->activeSelf(), id != 1) << id;
    EXPECT_EQ(e.blocker->activeSelf(), id != 1) << id;
  }
}

TEST_F(EndlessStationTest, EveryStationGivesTheNextLegsTimeAndTheControlsGoWhileTheTrainStands) {
  struct Case {
    bool clockRuns;
    int coins;
  };
  for (const Case& c : {Case{true, 500}, Case{false, 0}}) {
    SCOPED_TRACE(c.clockRuns ? "arrived in time" : "clock stopped");
    RestartProcess();
    sections.clear();
    Load();
    s.timer->UpdateTime(12);
    s.timer->isTimmerUpdate = c.clockRuns;
    ASSERT_TRUE(s.gamePlayUI->enabled());
    s.manager->OnStationStopEndless();
    EXPECT_EQ(s.manager->InGameCoins, c.coins);
    EXPECT_FLOAT_EQ(s.timer->mf_LevelCompleteTimer, kLegSeconds);
    EXPECT_FALSE(s.timer->isTimmerUpdate);
    // Nothing on the driving screen works during the stop, so it is not shown.
    EXPECT_FALSE(s.gamePlayUI->enabled());
    Step(5.0f);
    EXPECT_FLOAT_EQ(s.timer->mf_LevelCompleteTimer, kLegSeconds);
    EXPECT_FALSE(s.gamePlayUI->enabled());
    Step(1.2f);
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_TRUE(s.gamePlayUI->enabled());
    EXPECT_TRUE(s.timer->isTimmerUpdate);
    const float left = s.timer->mf_LevelCompleteTimer;
    EXPECT_GT(left, kLegSeconds - 0.5f);
    Step(10.0f);
    EXPECT_NEAR(s.timer->mf_LevelCompleteTimer, left - 10.0f, 0.05f);
  }
}

TEST_F(EndlessStationTest, TheBestDistanceIsKeptFromRunToRun) {
  const std::string key(ProgressKeys::kBestEndlessDistance);
  Load();
  s.manager->mi_XPPoint = 700;
  s.manager->OnStationStopEndless();
  EXPECT_EQ(PlayerPrefs::GetInt(key), 700);
  // The run ends on a crash: the figure it reached then is kept.
  Step(6.2f);
  s.manager->mi_XPPoint = 930;
  s.manager->levelCrashed = true;
  GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
  s.manager->OnLevelFailed();
  EXPECT_EQ(PlayerPrefs::GetInt(key), 930);
  // A shorter run leaves it, whichever way it is left.
  RestartProcess();
  sections.clear();
  Load();
  s.manager->mi_XPPoint = 400;
  s.manager->OnRetryClick();
  EXPECT_EQ(PlayerPrefs::GetInt(key), 930);
  s.manager->mi_XPPoint = 1200;
  s.manager->OnHomeClick();
  EXPECT_EQ(PlayerPrefs::GetInt(key), 1200);
  // A numbered level never writes it.
  RestartProcess();
  s = LoadWithRoute();
  s.manager->mi_XPPoint = 5000;
  s.manager->OnHomeClick();
  EXPECT_EQ(PlayerPrefs::GetInt(key), 1200);
}

TEST_F(EndlessStationTest, ATunnelStopsTheSectionsWeather) {
  Load();
  patterns->currentPatternId = 2;
  GameObject* snow = patterns->particles[0];
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    snow->SetActive(true);
    Random::InitState(seed);
    s.manager->OnTunnelEnterTrain(true);
    EXPECT_FALSE(snow->activeSelf());
    EXPECT_TRUE(s.manager->isTrainOnTunnel);
    Random::InitState(seed);
    const bool shows = Random::Range(0, 99) > 50;
    Random::InitState(seed);
    s.manager->OnTunnelEnterTrain(false);
    EXPECT_EQ(snow->activeSelf(), shows);
  }
}

}  // namespace
}  // namespace rx::test
