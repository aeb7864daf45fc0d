// The endless track's pattern manager on small sections: the choice of the next section (at random and
// in order), where it joins, what its reset puts back, the boundary and chaining volumes, the weather,
// the start, the switch list of the section under the train, and the world moved back on long runs.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/ui/RectTransform.h"
#include "state/LevelManager.h"
#include "tests/train/endless/SectionRig.h"

namespace rx::test {
namespace {

class PatternManagerTest : public SectionRig {
 protected:
  // The manager's start has run: section 2 is in place, the others parked.
  void Started(int count, ePATTERN_GENERATION order = ePATTERN_GENERATION::Random) {
    MakeLevel();
    MakeTrack(count, order);
    StepFrames(1);
  }

  // The train passes the chaining volume of the section ahead (as PatternController does).
  void Chain() { manager->SetToNextPattern(); }

  Vec3 Origin(int id) { return section(id).root->transform()->position(); }
};

// ---- Choosing the next section ----

TEST_F(PatternManagerTest, RandomOrderNeverMovesTheSectionUnderOrBehindTheTrain) {
  for (std::uint64_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    RestartProcess();
    sections.clear();
    Started(4);
    // Every pass keeps to the rule.
    Random::InitState(seed);
    for (int pass = 0; pass < 40; ++pass) {
      const int c = manager->currentPatternId;
      const int n = manager->nextPatternId;
      Chain();
      EXPECT_EQ(manager->currentPatternId, n);
      EXPECT_EQ(manager->previousPatternId, c);
      EXPECT_NE(manager->nextPatternId, c);
      EXPECT_NE(manager->nextPatternId, n);
      EXPECT_EQ(manager->randonNum, manager->nextPatternId);
      if (pass == 0) {
        // From the start on section 2 (with 0 as the current id) only 1 and 3 can come next.
        EXPECT_TRUE(manager->nextPatternId == 1 || manager->nextPatternId == 3);
      }
    }
    EXPECT_EQ(manager->sectionsPlaced(), 40);
  }
}

TEST_F(PatternManagerTest, RandomOrderFollowsTheSeed) {
  // The same seed gives the same run of sections.
  auto run = [this](std::uint64_t seed) {
    RestartProcess();
    sections.clear();
    Started(6);
    Random::InitState(seed);
    std::vector<int> ids;
    for (int pass = 0; pass < 30; ++pass) {
      Chain();
      ids.push_back(manager->nextPatternId);
    }
    return ids;
  };
  const std::vector<int> a = run(5);
  EXPECT_EQ(run(5), a);
  EXPECT_NE(run(6), a);
  // Over a long run every section comes up.
  EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 6u);
}

TEST_F(PatternManagerTest, QueueOrderRunsThroughTheSectionsAndCountsLaps) {
  Started(4, ePATTERN_GENERATION::Queue);
  struct Step {
    int next;
    int laps;
  };
  // From section 2: 3, then 0 (a lap), 1, 2, 3, 0 (another lap).
  const Step steps[] = {{3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}};
  int under = 2;
  for (const Step& s : steps) {
    Chain();
    EXPECT_EQ(manager->nextPatternId, s.next);
    EXPECT_EQ(manager->LapCount, s.laps);
    // The section just entered is the one the switches and the station read.
    EXPECT_EQ(manager->currentPatternId, under);
    EXPECT_EQ(manager->previousPatternId, under);
    under = s.next;
  }
}

TEST_F(PatternManagerTest, FewerThanThreeSectionsEndTheChain) {
  Started(2);
  const int next = manager->nextPatternId;
  Chain();
  EXPECT_EQ(manager->nextPatternId, next);
  EXPECT_EQ(manager->sectionsPlaced(), 0);
  int told = 0;
  for (const std::string& line : Debug::Captured()) told += line.find("no section to chain") != std::string::npos;
  EXPECT_GE(told, 1);
}

// ---- Start and the join ----

TEST_F(PatternManagerTest, StartShowsSectionTwoAndParksTheOthers) {
  for (bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial ? "tutorial" : "no tutorial");
    RestartProcess();
    sections.clear();
    MakeLevel()->isTutorialMode = tutorial;
    MakeTrack(4);
    StepFrames(1);
    EXPECT_EQ(manager->startPatternID, 2);
    EXPECT_EQ(manager->nextPatternId, 2);
    EXPECT_EQ(manager->previousPatternId, 2);
    EXPECT_EQ(manager->currentPatternId, 0);
    for (int id = 0; id < 4; ++id) {
      EXPECT_EQ(Origin(id), id == 2 ? Vec3(0.0f) : PatternManager::kParkedPosition) << id;
      EXPECT_EQ(manager->lights[static_cast<size_t>(id)]->activeSelf(), id == 2) << id;
      EXPECT_EQ(section(id).chaining->enabled(), id == 2 && !tutorial) << id;
    }
    EXPECT_EQ(RenderSettings::Current().skybox, manager->skyboxes[2]);
    EXPECT_EQ(RenderSettings::Current().fogEndDistance, 300.0f);
  }
}

TEST_F(PatternManagerTest, TheNextSectionJoinsTheEndOfTheOneUnderTheTrain) {
  Started(5);
  // Section 2 moved somewhere and turned: the next one takes the world position of its head.
  section(2).root->transform()->SetPosition(Vec3(140.0f, 3.0f, -2200.0f));
  Random::InitState(3);
  for (int pass = 0; pass < 6; ++pass) {
    const int under = manager->nextPatternId;
    Chain();
    const int next = manager->nextPatternId;
    const Vec3 head = section(under).script->head->position();
    EXPECT_LT(glm::length(Origin(next) - head), 1e-4f) << pass;
    // Its rails start exactly where the rails under the train end, running the same way.
    EXPECT_LT(glm::length(section(next).rail->StartPoint() - section(under).rail->EndPoint()), 1e-3f) << pass;
    EXPECT_EQ(section(under).rail->NextDrivable(), section(next).rail) << pass;
    EXPECT_TRUE(section(next).chaining->enabled());
  }
}

TEST_F(PatternManagerTest, TheTrainDrivesFromSectionToSection) {
  Started(4);
  TrainParts t = DriverOn(2, 20.0, 30.0);
  // Through section 2's chaining volume and on over the joint into the section placed after it.
  ASSERT_GT(RunUntil([&] { return manager->sectionsPlaced() == 1; }, 5.0f), 0.0f);
  const int next = manager->nextPatternId;
  EXPECT_FALSE(section(2).chaining->enabled());
  ASSERT_GT(RunUntil([&] { return t.rails->SegmentAt() == section(next).rail; }, 30.0f), 0.0f);
  // The section's own chaining volume places the one after it, once.
  ASSERT_GT(RunUntil([&] { return manager->sectionsPlaced() == 2; }, 5.0f), 0.0f);
  EXPECT_EQ(manager->currentPatternId, next);
  StepFrames(60);
  EXPECT_EQ(manager->sectionsPlaced(), 2);
}

// ---- Volumes ----

TEST_F(PatternManagerTest, ChainingVolumeAnswersTheDriverOnly) {
  Started(4);
  // A rolling train whose engine is not the driver passes, then the driver.
  TrainParts other = MakeRollingTrain(section(2).rail, 20.0, 30.0);
  ASSERT_GT(RunUntil([&] { return other.EngineZ() > kChainingZ + 30.0f; }, 5.0f), 0.0f);
  EXPECT_EQ(manager->sectionsPlaced(), 0);
  EXPECT_TRUE(section(2).chaining->enabled());
  other.rails->SetSpeed(0.0);
  other.rails->PlaceOnTrack(section(2).rail, kSectionLength - 20.0);
  TrainParts t = DriverOn(2, 20.0, 30.0);
  ASSERT_GT(RunUntil([&] { return t.EngineZ() > kChainingZ + 30.0f; }, 5.0f), 0.0f);
  EXPECT_EQ(manager->sectionsPlaced(), 1);
  EXPECT_FALSE(section(2).chaining->enabled());
}

TEST_F(PatternManagerTest, BoundaryVolumeStartsTheSwitchCountAndShowsTheNextSectionsSkyAndLights) {
  Started(4);
  Random::InitState(11);
  Chain();
  const int next = manager->nextPatternId;
  // The train, on the section placed ahead, reaches its boundary with the switch count still up.
  level->mi_DirectionChangeArrayVal = 3;
  RenderSettings::Current().fogEndDistance = 1.0f;
  TrainParts t = MakeRollingTrain(section(next).rail, 1.0, 10.0);
  ASSERT_GT(RunUntil([&] { return t.EngineZ() - Origin(next).z > kBoundaryZ + 12.0f; }, 5.0f), 0.0f);
  // Not the driver: nothing changes.
  EXPECT_EQ(level->mi_DirectionChangeArrayVal, 3);
  EXPECT_EQ(RenderSettings::Current().skybox, manager->skyboxes[2]);
  t.engine->gameObject()->tag = "TrainDriver";
  t.rails->PlaceOnTrack(section(next).rail, 1.0);
  ASSERT_GT(RunUntil([&] { return t.EngineZ() - Origin(next).z > kBoundaryZ + 12.0f; }, 5.0f), 0.0f);
  EXPECT_EQ(level->mi_DirectionChangeArrayVal, 0);
  EXPECT_EQ(RenderSettings::Current().skybox, manager->skyboxes[static_cast<size_t>(next)]);
  for (int id = 0; id < 4; ++id) EXPECT_EQ(manager->lights[static_cast<size_t>(id)]->activeSelf(), id == next) << id;
  // The rig's air comes with it.
  EXPECT_EQ(RenderSettings::Current().fogEndDistance, 100.0f * static_cast<float>(next + 1));
}

// ---- The reset ----

TEST_F(PatternManagerTest, AReusedSectionWorksAgain) {
  Started(4, ePATTERN_GENERATION::Queue);
  Section& s = section(3);
  // Section 3 as a train left it: switch taken, volumes used, gates down, signal green, computer train
  // gone by, station served, passengers boarded, car driven off.
  s.junction->OnChangeTrackClick();
  s.marker->SetActive(false);
  s.switchStart->SetActive(false);
  s.roadHorn->SetActive(false);
  s.crowdHorn->SetActive(false);
  s.gates->OnTriggered();
  s.gateArm->transform()->SetLocalEulerAngles(Vec3(0.0f));
  s.signal->SetSignalToGreen();
  s.signalOwnBox->SetEnabled(false);
  s.signalOtherTrack->SetEnabled(false);
  s.computerTrain->mb_IsStart = true;
  s.computerTrain->waypointID = 1;
  s.computerTrain->transform()->SetLocalPosition(Vec3(150.0f, 0.0f, 400.0f));
  s.stationTrigger->SetEnabled(false);
  s.stopPoint->SetActive(false);
  s.blocker->SetActive(false);
  const Vec3 waitAt = s.passengers[0]->transform()->localPosition();
  const Quat facing = s.passengers[0]->transform()->localRotation();
  for (GameObject* p : s.passengers) {
    p->transform()->SetLocalPosition(Vec3(-1.0f, 1.0f, 300.0f));
    p->transform()->SetLocalRotation(QuatIdentity());
    p->GetComponent<CharacterAnimSelector>()->walk = true;
    p->SetActive(false);
  }
  s.car->StartMove();
  s.car->transform()->SetLocalPosition(Vec3(90.0f, 0.0f, 450.0f));
  s.carStart->SetEnabled(false);

  Chain();  // queue order from section 2: section 3 is placed next and reset
  ASSERT_EQ(manager->nextPatternId, 3);
  EXPECT_TRUE(s.straightRail->enabled());
  EXPECT_FALSE(s.divergingRail->enabled());
  EXPECT_TRUE(s.marker->activeSelf());
  EXPECT_TRUE(s.switchStart->activeSelf());
  EXPECT_TRUE(s.roadHorn->activeSelf());
  EXPECT_TRUE(s.crowdHorn->activeSelf());
  EXPECT_EQ(s.gates->mTriggerState, eTRIGGER_STATE::HornGateClose);
  StepFrames(1);
  EXPECT_NEAR(std::remainder(s.gateArm->transform()->localEulerAngles().x - OnTriggerFunctionalities::kArmUpAngle, 360.0f), 0.0f,
              0.5f);
  EXPECT_EQ(s.signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
  EXPECT_TRUE(s.signalOwnBox->enabled());
  EXPECT_TRUE(s.signalExit->enabled());
  EXPECT_TRUE(s.signalOtherTrack->enabled());
  EXPECT_FALSE(s.computerTrain->mb_IsStart);
  EXPECT_EQ(s.computerTrain->waypointID, 0);
  EXPECT_LT(glm::length(s.computerTrain->transform()->position() - s.firstWaypoint->position()), 1e-3f);
  EXPECT_TRUE(s.stationTrigger->enabled());
  EXPECT_TRUE(s.stopPoint->activeSelf());
  EXPECT_TRUE(s.blocker->activeSelf());
  for (size_t k = 0; k < s.passengers.size(); ++k) {
    GameObject* p = s.passengers[k];
    EXPECT_TRUE(p->activeSelf());
    EXPECT_EQ(p->transform()->localPosition(), s.script->_characterInfo[k]._InitialPosition);
    EXPECT_FALSE(p->GetComponent<CharacterAnimSelector>()->walk);
  }
  EXPECT_EQ(s.passengers[0]->transform()->localPosition(), waitAt);
  EXPECT_GT(std::fabs(glm::dot(s.passengers[0]->transform()->localRotation(), facing)), 1.0f - 1e-5f);
  EXPECT_FALSE(s.car->isMoving());
  EXPECT_LT(glm::length(s.car->transform()->localPosition() - Vec3(8.0f, 0.0f, 450.0f)), 1e-3f);
  EXPECT_TRUE(s.carStart->enabled());
}

// ---- Weather ----

TEST_F(PatternManagerTest, WeatherBySectionDrawAndTunnel) {
  Started(5);
  GameObject* snow = manager->particles[0];
  GameObject* rain = manager->particles[1];
  struct Case {
    int section;
    bool tunnel;
  };
  const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {0, true}, {2, true}};
  for (const Case& c : cases) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "section " << c.section << " tunnel " << c.tunnel << " seed " << seed);
      Random::InitState(seed);
      const int draw = Random::Range(0, 99);
      Random::InitState(seed);
      snow->SetActive(true);
      rain->SetActive(true);
      manager->RequestToEnableEffect(c.section, c.tunnel);
      const bool effect = draw > 50 && !c.tunnel;
      const bool rainy = c.section == 0 || c.section == 1 || c.section == 3;
      EXPECT_EQ(rain->activeSelf(), effect && rainy);
      EXPECT_EQ(snow->activeSelf(), effect && c.section == 2);
    }
  }
}

// ---- Switches of the section under the train ----

TEST_F(PatternManagerTest, SwitchesAreThrownFromTheListOfTheSectionUnderTheTrain) {
  Started(4, ePATTERN_GENERATION::Queue);
  GlobalVariables::isEndlessMode = true;
  TrackChangeHandler* levelSwitch = nullptr;
  Collider* levelDiverging = nullptr;
  {
    BuildScope build;
    GameObject* sw = Make("LevelSwitch");
    Make("LevelMarker", sw->transform());
    GameObject* a = Make("A", sw->transform());
    GameObject* b = Make("B", sw->transform());
    Make("ARail", a->transform())->AddComponent<BoxCollider>();
    levelDiverging = Make("BRail", b->transform())->AddComponent<BoxCollider>();
    levelSwitch = sw->AddComponent<TrackChangeHandler>();
    levelSwitch->_CurrentTrack = a->transform();
    levelSwitch->_NewTrack = b->transform();
    Make("LevelManager")->AddComponent<LevelManager>()->_scrTrackChange = {TrackInfo{levelSwitch, nullptr}};
  }
  StepFrames(1);
  Chain();  // the train is on section 2, section 3 ahead
  ASSERT_EQ(manager->currentPatternId, 2);
  level->mDirectionToChange = eDIRECTION_TO_CHANGE::Left;
  level->RequestToSwipe();
  EXPECT_TRUE(section(2).divergingRail->enabled());
  EXPECT_FALSE(section(2).marker->activeSelf());
  EXPECT_FALSE(section(3).divergingRail->enabled());
  EXPECT_EQ(level->mi_DirectionChangeArrayVal, 1);
  EXPECT_EQ(level->mDirectionToChange, eDIRECTION_TO_CHANGE::None);
  // Past the end of the section's list the level's list is read (the first entry of it here is not
  // reached: the count stands at 1).
  level->RequestToSwipe();
  EXPECT_FALSE(levelDiverging->enabled());
  EXPECT_EQ(level->mi_DirectionChangeArrayVal, 2);
  // The next section's boundary starts the count again: its first switch is entry 0 of its list.
  level->RequestToResetDirectionChangeValue();
  Chain();
  ASSERT_EQ(manager->currentPatternId, 3);
  level->RequestToSwipe();
  EXPECT_TRUE(section(3).divergingRail->enabled());
}

// ---- Long runs ----

TEST_F(PatternManagerTest, TheWorldMovesBackWhenTheTrainStraysFar) {
  Started(5, ePATTERN_GENERATION::Queue);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  manager->recentreDistance = 1000.0f;
  GameObject* camera = Make("Camera");
  camera->transform()->SetPosition(Vec3(3.0f, 10.0f, 1200.0f));
  GameObject* canvas = Make("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->transform()->SetPosition(Vec3(640.0f, 360.0f, 0.0f));
  TrainParts t = DriverOn(2, 300.0);
  StepFrames(1);
  // Sections 3 and 4 chained: section 3, under the train, starts 600 from the origin; not yet far.
  Chain();
  Chain();
  EXPECT_EQ(manager->recentreCount(), 0);
  t.rails->PlaceOnTrack(section(3).rail, 100.0);
  StepFrames(1);
  // One more: section 4 is under the train at 1200 along, section 0 is placed after it.
  Chain();
  EXPECT_EQ(manager->recentreCount(), 1);
  EXPECT_LT(glm::length(Origin(4)), 1e-3f);
  EXPECT_LT(glm::length(Origin(0) - Vec3(0.0f, 0.0f, kSectionLength)), 1e-3f);
  EXPECT_LT(glm::length(Origin(3) - Vec3(0.0f, 0.0f, -kSectionLength)), 1e-3f);
  // Section 2, two behind, waits out of sight again; section 1 never left.
  EXPECT_EQ(Origin(2), PatternManager::kParkedPosition);
  EXPECT_EQ(Origin(1), PatternManager::kParkedPosition);
  // What stood on the world moved with it; the UI did not.
  EXPECT_LT(glm::length(camera->transform()->position() - Vec3(3.0f, 10.0f, 0.0f)), 1e-3f);
  EXPECT_EQ(canvas->transform()->position(), Vec3(640.0f, 360.0f, 0.0f));
  // The train keeps its place on the track.
  StepFrames(1);
  EXPECT_EQ(t.rails->SegmentAt(), section(3).rail);
  EXPECT_NEAR(t.rails->DistanceOnSegmentAt(), 100.0, 1e-3);
  EXPECT_NEAR(t.EngineZ(), -kSectionLength + 100.0f, 1e-2f);
}

TEST_F(PatternManagerTest, NoMoveBackWhileTheTrainStandsAtAStation) {
  Started(4, ePATTERN_GENERATION::Queue);
  manager->recentreDistance = 100.0f;
  GlobalVariables::mGameState = eGAME_STATE::Station;
  Chain();
  Chain();
  EXPECT_EQ(manager->recentreCount(), 0);
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  Chain();
  EXPECT_EQ(manager->recentreCount(), 1);
}

}  // namespace
}  // namespace rx::test
