// A race train as the train's own components see it: a race handler on the train's root makes the
// computer's train read the computer's throttle and brake, and each train's wheels follow its own
// driver's brake; a train without one reaching a station in race mode wins. The spawner hands the new
// train to the scene's listeners. (The race's own rules are tested in tests/race.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/render/MotionBlur.h"
#include "platform/ui/Text.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "tests/train/TrainRig.h"
#include "train/PlayerTrainListener.h"
#include "train/RaceTrainHandler.h"
#include "train/TrainManager.h"

namespace rx::test {
namespace {

enum class Race { None, PlayersTrain, ComputersTrain };

const char* Name(Race race) {
  switch (race) {
    case Race::None: return "SinglePlayerTrain";
    case Race::PlayersTrain: return "PlayersRaceTrain";
    case Race::ComputersTrain: return "ComputersRaceTrain";
  }
  return "";
}

class RaceTrainTest : public TrainRig {
 protected:
  // A level with a one-coach train; a race train carries the stand-in race handler on its root.
  void MakeLevelWith(Race race) {
    level = MakeLevel();
    MakeRail();
    TrainDef def;
    def.coachCount = 1;
    train = MakeTrain(def);
    if (race != Race::None) train.root->AddComponent<TrainCollisionMultiPlayerHandler>()->isAI = race == Race::ComputersTrain;
  }

  // Coasts the engine (no throttle, no drag) into a volume of `kind` and stops stepping in the frame it
  // enters. The race flag is set after the level has started, as the race manager sets it.
  void EnterVolume(eTRIGGER_STATE kind, bool raceMode) {
    const Volume volume = MakeVolume(kind, 120.0f, 130.0f);
    StepFrames(1);
    GlobalVariables::isMultiPlayerMode = raceMode;
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    train.rails->SetSpeed(7.0f);
    ASSERT_GT(RunUntil([&] { return train.engineHandler->_TriggerScript.get() == volume.props; }, 30.0f), 0.0f);
  }

  GamePlayManager* level = nullptr;
  TrainParts train;
};

struct ThrottleCase {
  Race race;
  float throttle;
  bool brake;
  bool wheelsBrake;  // each train's wheels follow its own driver's brake
};

class ThrottleAndBrakeTest : public RaceTrainTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(ThrottleAndBrakeTest, FollowTheTrainsDriver) {
  const ThrottleCase& c = GetParam();
  MakeLevelWith(c.race);
  StepFrames(1);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  level->f_DiffInSpeed = 0.25f;
  level->f_DiffInSpeed_AI = 0.75f;
  level->mb_IsBreak = false;
  level->mb_IsAIBreak = true;
  EXPECT_FLOAT_EQ(train.movement->getSpeed(), c.throttle);
  EXPECT_EQ(train.movement->getBreak(), c.brake);

  for (Rigidbody* wheel : train.wheels) wheel->drag = 0.0f;
  StepFrames(1);
  for (Rigidbody* wheel : train.wheels) EXPECT_EQ(wheel->drag > 0.0f, c.wheelsBrake);
}

INSTANTIATE_TEST_SUITE_P(RaceTrainTest, ThrottleAndBrakeTest,
                         ::testing::Values(ThrottleCase{Race::None, 0.25f, false, false},
                                           ThrottleCase{Race::PlayersTrain, 0.25f, false, false},
                                           ThrottleCase{Race::ComputersTrain, 0.75f, true, true}),
                         [](const auto& p) { return std::string(Name(p.param.race)); });

class PlayersScreenTest : public RaceTrainTest, public ::testing::WithParamInterface<Race> {};

// The screen is the player's: the player's train blurs it near its top speed and shows its limit; the
// computer's race train at the same speed does neither.
TEST_P(PlayersScreenTest, BelongsToThePlayersTrain) {
  const bool computer = GetParam() == Race::ComputersTrain;
  MotionBlur* blur = nullptr;
  Text* limit = nullptr;
  {
    BuildScope build;
    blur = Make("MotionBlur")->AddComponent<MotionBlur>();
    limit = Make("MaxSpeedText")->AddComponent<Text>();
  }
  MakeLevelWith(GetParam());
  limit->text = "90";
  StepFrames(1);
  EXPECT_EQ(limit->text, computer ? "90" : "60");
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  StepFrames(1);  // the parked wheels let go
  train.movement->_fMaxSpeedOfTrain = 30.0f;  // within its wheels' reach
  train.rails->SetSpeed(VelocityFor(24.5f));
  blur->SetEnabled(false);
  StepFrames(1);
  EXPECT_GT(train.movement->m_fTrainSpeed, 20.0f);
  EXPECT_EQ(blur->enabled(), !computer);
}

INSTANTIATE_TEST_SUITE_P(RaceTrainTest, PlayersScreenTest, ::testing::Values(Race::PlayersTrain, Race::ComputersTrain),
                         [](const auto& p) { return std::string(Name(p.param)); });

using FirstStationTest = RaceTrainTest;

// In race mode a train without a race handler is the player's: its first station wins the race.
TEST_F(FirstStationTest, WonByATrainWithoutARaceHandler) {
  MakeLevelWith(Race::None);
  EnterVolume(eTRIGGER_STATE::StationStop, true);
  EXPECT_TRUE(train.engineHandler->mb_IsStationTriggered);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelComplete);
  EXPECT_EQ(Debug::CountContaining("isMultiPlayerMode?? True"), 1);
}

class Follower : public PlayerTrainListener {
 public:
  struct Call {
    GameObject* train;
    GameObject* engine;
    TrainMovementScript* instance;
  };
  std::vector<Call>* calls = nullptr;
  void OnPlayerTrainSpawned(GameObject& spawned, GameObject* engine) override {
    calls->push_back({&spawned, engine, TrainMovementScript::Instance()});
  }
};

using TrainSpawnerTest = TrainRig;

TEST_F(TrainSpawnerTest, HandsTheNewTrainToEveryListener) {
  std::vector<Follower::Call> calls;
  for (const char* name : {"Pointer", "RaceManager"}) Make(name)->AddComponent<Follower>()->calls = &calls;
  auto makeTrain = []() -> GameObject* {
    GameObject* root = GameObject::Create("Train0");
    auto* movement = root->AddComponent<TrainMovementScript>();
    movement->_EngineRigidBody = GameObject::Create("Engine", root->transform())->AddComponent<Rigidbody>();
    return root;
  };
  TrainManager* manager = nullptr;
  {
    BuildScope build;
    manager = Make("TrainManager")->AddComponent<TrainManager>();
    manager->_DiffTrains = {makeTrain};
  }
  GameObject* spawned = manager->_CurrentTrainObject.get();
  ASSERT_NE(spawned, nullptr);
  ASSERT_EQ(calls.size(), 2u);
  for (const Follower::Call& call : calls) {
    EXPECT_EQ(call.train, spawned);
    EXPECT_EQ(call.engine, GameObject::Find("Engine"));
    EXPECT_EQ(call.instance, spawned->GetComponent<TrainMovementScript>());
  }
}

}  // namespace
}  // namespace rx::test
