// The race manager: the opponent search and its countdown to "Go" (both trains standing until then),
// the computer's train and the throttle of each intelligence level, the computer taking its own
// junctions, and leaving the race.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/PointerHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/race/RaceRig.h"
#include "train/TrackChangeHandler.h"

namespace rx::test {
namespace {

// The computer's train as the tests build it: a root with the race handler and a movement component
// whose engine is a body on the root's child.
GameObject* ComputerTrainTemplate() {
  GameObject* root = GameObject::Create("Train_Test");
  root->AddComponent<TrainCollisionMultiPlayerHandler>();
  auto* movement = root->AddComponent<TrainMovementScript>();
  movement->_EngineRigidBody = GameObject::Create("Engine", root->transform())->AddComponent<Rigidbody>();
  return root;
}

class RaceManagerTest : public RaceRig {
 protected:
  // The race scene's manager with its search screen, searching from the first frame.
  void MakeSearchingRace() {
    MakeRace();
    BuildScope build;
    race->SetEnabled(true);
    race->_DiffMultiPlayerTrains = {ComputerTrainTemplate, ComputerTrainTemplate};
    race->multiplayerUICanvas = Make("MultiplayerCanvas")->AddComponent<Canvas>();
    race->searchPanel = Make("SearchPanel");
    race->countDownPanel = Make("CountDownPanel");
    race->searchingTxt = Make("SearchingText")->AddComponent<Text>();
    race->countDownTxt = Make("CountDownText")->AddComponent<Text>();
    race->player1 = Make("Player1")->AddComponent<Image>();
    race->player2 = Make("Player2")->AddComponent<Image>();
    for (int i = 0; i < 2; ++i) race->playerRefImgs.push_back(std::make_shared<Sprite>(Sprite{"Train" + std::to_string(i)}));
    GameObject* opponent = Make("OpponentStart");
    opponent->transform()->SetPosition(Vec3(kLineGap, 0.0f, 100.0f));
    race->Opponent = opponent->transform();
  }

  // The search time the manager drew ("delay::N" in the log).
  static int SearchSeconds() {
    for (const std::string& line : Debug::Captured()) {
      if (const size_t at = line.find("delay::"); at != std::string::npos) return std::stoi(line.substr(at + 7));
    }
    return -1;
  }
};

// With a search time of n seconds: n seconds of dotted lines, the rival's portrait for 1 s, then 3, 2,
// 1 and "Go" a second each. The player's train stands, full power or not, until "Go"; there play
// begins and the computer gets its throttle in the same frame; the screen goes a second later.
TEST_F(RaceManagerTest, SearchAndCountdownReleaseBothTrainsAtGo) {
  MakeSearchingRace();
  TrainDef def;
  def.coachCount = 1;
  rail = playerLine;
  TrainParts player = MakeTrain(def, 100.0);
  StepFrames(1);
  GlobalVariables::mGameState = eGAME_STATE::StartStation;  // the opening views are over
  level->f_DiffInSpeed = 1.0f;
  const int n = SearchSeconds();
  ASSERT_GE(n, 5);
  ASSERT_LE(n, 9);
  const float z0 = player.EngineZ();

  // The line grows by " ." each second and starts again once it would pass 16 characters. (Looked at
  // half a second after each change.)
  const char* const lines[] = {"Searching", "Searching .", "Searching . .", "Searching . . ."};
  Step(0.5f);
  for (int second = 0; second < n; ++second) {
    EXPECT_EQ(race->searchingTxt->text, lines[(second + 1) % 4]) << "after " << second << ".5 s";
    EXPECT_EQ(race->player2->sprite, nullptr);
    Step(1.0f);
  }
  EXPECT_EQ(race->player2->sprite, race->playerRefImgs[static_cast<size_t>(race->randomTrain)]);
  EXPECT_FALSE(race->isAIEnabled);
  Step(1.0f);
  EXPECT_FALSE(race->searchPanel->activeSelf());
  EXPECT_TRUE(race->countDownPanel->activeSelf());
  EXPECT_TRUE(race->isAIEnabled);
  for (const char* shown : {"3", "2", "1"}) {
    EXPECT_EQ(race->countDownTxt->text, shown);
    EXPECT_NE(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
    EXPECT_FLOAT_EQ(level->f_DiffInSpeed_AI, 0.0f);
    EXPECT_NEAR(player.EngineZ(), z0, 0.001f);  // full power, and standing
    Step(1.0f);
  }
  EXPECT_EQ(race->countDownTxt->text, "Go");
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_GT(level->f_DiffInSpeed_AI, 0.0f);
  EXPECT_TRUE(race->multiplayerUICanvas->enabled());
  Step(1.0f);
  EXPECT_FALSE(race->multiplayerUICanvas->enabled());
  Step(20.0f);
  EXPECT_GT(player.EngineZ(), z0 + 1.0f);
}

struct IntelligenceCase {
  int level;
  float throttle;
};

class IntelligenceTest : public RaceManagerTest, public ::testing::WithParamInterface<IntelligenceCase> {};

// The computer's train: named "AIPlayer", tagged "TrainDriver", driven by the computer, created at its
// start; its throttle by intelligence level 0.6, 0.8, 1.0, 1.0. The progress pointer follows its
// engine from then on.
TEST_P(IntelligenceTest, GivesTheComputersThrottle) {
  MakeSearchingRace();
  race->fixedIntelligence = GetParam().level;
  PointerHandler* pointer = nullptr;
  {
    BuildScope build;
    pointer = Make("RouteProgress")->AddComponent<PointerHandler>();
  }
  race->InitAI();
  GameObject* train = race->newPlayerObject2;
  ASSERT_NE(train, nullptr);
  EXPECT_EQ(train->name, "AIPlayer");
  EXPECT_EQ(train->tag, "TrainDriver");
  EXPECT_TRUE(train->GetComponent<TrainCollisionMultiPlayerHandler>()->isAI);
  EXPECT_EQ(train->transform()->position(), Vec3(kLineGap, 0.0f, 100.0f));
  EXPECT_TRUE(GlobalVariables::isMultiPlayerMode);
  EXPECT_EQ(race->inteligenceLevel, GetParam().level);
  EXPECT_EQ(pointer->_opponent.get(), train->transform()->Find("Engine")->gameObject());
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  race->ApplySpeedToAI();
  EXPECT_FLOAT_EQ(level->f_DiffInSpeed_AI, GetParam().throttle);
}

INSTANTIATE_TEST_SUITE_P(RaceManager, IntelligenceTest,
                         ::testing::Values(IntelligenceCase{1, 0.6f}, IntelligenceCase{2, 0.8f}, IntelligenceCase{3, 1.0f},
                                           IntelligenceCase{4, 1.0f}),
                         [](const auto& p) { return "Level" + std::to_string(p.param.level); });

class ComputerJunctionTest : public RaceRig, public ::testing::WithParamInterface<int> {};

// At its own junction the computer throws its own line's switch, never the player's offer; at
// intelligence level 2 or below about a quarter of its draws miss it.
TEST_P(ComputerJunctionTest, ThrowsItsOwnSwitchOrMissesIt) {
  MakeRace(GetParam());
  TrackChangeHandler* junction = nullptr;
  Collider* straight = nullptr;
  Collider* diverging = nullptr;
  {
    BuildScope build;
    GameObject* sw = Make("OpponentSwitch_1");
    junction = sw->AddComponent<TrackChangeHandler>();
    Make("Marker", sw->transform());
    GameObject* s = Make("Straight", sw->transform());
    GameObject* d = Make("Diverging", sw->transform());
    junction->_CurrentTrack = s->transform();
    junction->_NewTrack = d->transform();
    straight = Make("StraightRail", s->transform())->AddComponent<BoxCollider>();
    diverging = Make("DivergingRail", d->transform())->AddComponent<BoxCollider>();
  }
  Volume offer = MakeVolume(eTRIGGER_STATE::DirectionChangeEnable, Vec3(kLineGap, kBodyHeight, 200.0f), Vec3(4, 6, 4));
  offer.props->mDirection = eDIRECTION_TO_CHANGE::Right;
  race->opponentTrackChange = {{junction, offer.go}};
  TrainParts computer = RollingRaceTrain(true, 150.0);
  Go();
  int misses = 0;
  for (int i = 0; i < 200; ++i) {
    junction->OnResetChangeTrack();
    computer.rails->PlaceOnTrack(computerLine, 150.0);
    computer.rails->SetSpeed(20.0);
    RunUntil([&] { return computer.EngineZ() > 215.0f; }, 10.0f);
    misses += straight->enabled() ? 1 : 0;
    EXPECT_NE(straight->enabled(), diverging->enabled());
    EXPECT_EQ(level->mDirectionToChange, eDIRECTION_TO_CHANGE::None);
  }
  if (GetParam() <= 2) {
    EXPECT_GT(misses, 25);
    EXPECT_LT(misses, 80);
  } else {
    EXPECT_EQ(misses, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(RaceManager, ComputerJunctionTest, ::testing::Values(2, 3),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

using LeaveRaceTest = RaceManagerTest;

// Leaving the race opens the menu scene on its mode-selection page.
TEST_F(LeaveRaceTest, OpensTheMenusModePage) {
  SceneRegistry::Register("GameUI", [](Scene&) {});
  MakeSearchingRace();
  race->RequestToDisconnect();
  StepFrames(3);
  EXPECT_EQ(GlobalVariables::iMenuEnableIndex, 3);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "GameUI");
}

}  // namespace
}  // namespace rx::test
