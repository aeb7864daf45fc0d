// Three sections in a row on the endless track the game ships, driven by the autoplay driver through the
// controls: every section is joined at the end of the one before, its sky and light take over at its
// boundary, its station is served (500 coins for a timely arrival, the next leg's time given afresh),
// and the run's best distance is kept.
#include <gtest/gtest.h>

#include <vector>

#include "app/Autoplay.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LightsCue.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/RailTrain.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PlayerPrefs.h"
#include "scenes/EndlessScene.h"
#include "scenes/GameContent.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "tests/support/GameFixture.h"
#include "train/PatternManager.h"
#include "train/PatternScript.h"
#include "train/TrainMovementScript.h"

namespace rx::test {
namespace {

class EndlessRunTest : public GameFixture {
 protected:
  EndlessRunTest() {
    RegisterGameContent();
    RegisterEndlessScene();
  }
};

TEST_F(EndlessRunTest, ThreeSectionsInARow) {
  Random::InitState(8);
  ASSERT_TRUE(engine->LoadSceneNow(kEndlessSceneName));
  app::EngineStepper frames(*engine);
  app::AutoplayDriver driver;
  PatternManager* patterns = PatternManager::Instance();
  GamePlayManager* level = GamePlayManager::Instance();
  ASSERT_TRUE(patterns && level);

  int chained = 0;
  int stops = 0;
  eGAME_STATE last = GlobalVariables::mGameState;
  std::vector<int> entered;
  // Until the train has left its third section behind (a fourth chained), at most 8 minutes.
  for (int i = 0; i < 8 * 60 * 60 && patterns->sectionsPlaced() < 4; ++i) {
    ASSERT_TRUE(frames.Step(kFrame, [&] { driver.Control(*engine); }));
    const eGAME_STATE state = GlobalVariables::mGameState;
    ASSERT_NE(state, eGAME_STATE::LevelFailed) << driver.activity();
    if (last == eGAME_STATE::Station && state == eGAME_STATE::GamePlay) {
      ++stops;
      // The stop gave the next leg its full time, and the timer runs again.
      GameTimerHandler* timer = GameTimerHandler::Instance();
      EXPECT_GT(timer->mf_LevelCompleteTimer, 140.0f);
      EXPECT_TRUE(timer->isTimmerUpdate);
    }
    last = state;
    if (patterns->sectionsPlaced() != chained) {
      chained = patterns->sectionsPlaced();
      const int under = patterns->currentPatternId;
      entered.push_back(under);
      // Each section entered was served at its station before the train left the one before.
      EXPECT_EQ(stops, chained - 1);
      // The section ahead starts where the one under the train ends.
      PatternScript* current = patterns->PatternAt(under);
      PatternScript* next = patterns->PatternAt(patterns->nextPatternId);
      EXPECT_LT(glm::length(next->transform()->position() - current->head->position()), 1e-3f);
      // The boundary at the section's start has shown its sky and its lights.
      EXPECT_EQ(RenderSettings::Current().skybox, patterns->skyboxes[static_cast<size_t>(under)]);
      EXPECT_TRUE(patterns->lights[static_cast<size_t>(under)]->activeSelf());
    }
  }
  ASSERT_EQ(patterns->sectionsPlaced(), 4);
  EXPECT_EQ(stops, 3);
  EXPECT_EQ(level->InGameCoins, 1500);
  ASSERT_EQ(entered.size(), 4u);
  EXPECT_EQ(entered[0], PatternManager::kStartPattern);
  for (size_t k = 1; k < entered.size(); ++k) EXPECT_NE(entered[k], entered[k - 1]);
  // The best distance so far is the one of the last stop.
  EXPECT_GT(PlayerPrefs::GetInt(std::string(ProgressKeys::kBestEndlessDistance)), 0);
  EXPECT_LE(PlayerPrefs::GetInt(std::string(ProgressKeys::kBestEndlessDistance)), level->mi_XPPoint);
  // The run goes on.
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  driver.ReleaseAll();
}

// The moonlit section is the dark one: its platforms have lit lamps, and while its sky shows and the
// head lights are off, the lights button calls for them; in a day section neither.
TEST_F(EndlessRunTest, TheLightsButtonCallsInTheDarkSectionOnly) {
  ASSERT_TRUE(engine->LoadSceneNow(kEndlessSceneName));
  PatternManager* patterns = PatternManager::Instance();
  GamePlayManager* level = GamePlayManager::Instance();
  ASSERT_TRUE(patterns && level);
  ASSERT_EQ(patterns->darkSections.size(), patterns->Patterns.size());
  std::vector<int> dark;
  for (size_t id = 0; id < patterns->darkSections.size(); ++id) {
    if (patterns->darkSections[id]) dark.push_back(static_cast<int>(id));
  }
  ASSERT_EQ(dark.size(), 1u) << "the moonlit section";
  const int day = dark.front() == PatternManager::kStartPattern ? 0 : PatternManager::kStartPattern;
  const LightsCue* cue = GameObject::Find("Light")->GetComponent<LightsCue>();
  ASSERT_NE(cue, nullptr);
  // Its stations' lamps are lit, as on a night level; a day section has none.
  auto lamps = [](Transform* root) {
    int count = 0;
    std::vector<Transform*> open = {root};
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      count += t->gameObject()->name.rfind("PlatformLamp_", 0) == 0;
      open.insert(open.end(), t->children().begin(), t->children().end());
    }
    return count;
  };
  EXPECT_GT(lamps(patterns->PatternAt(dark.front())->transform()), 0);
  EXPECT_EQ(lamps(patterns->PatternAt(day)->transform()), 0);
  level->isLightsOn = false;
  for (const auto& [section, calls] : {std::pair{day, false}, std::pair{dark.front(), true}, std::pair{day, false}}) {
    SCOPED_TRACE(section);
    patterns->ShowSkyAndLights(section);
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    StepFrames(1);
    EXPECT_EQ(cue->calling(), calls);
  }
}

}  // namespace
}  // namespace rx::test
