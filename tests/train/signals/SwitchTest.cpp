// Junction switches on a real rail network: the offer volumes, the direction slider, the level's
// switch list applied by GamePlayManager::RequestToSwipe, the rails the train ends up on, and the lamp
// indicator by the track.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "state/LevelManager.h"
#include "tests/train/TrainRig.h"
#include "train/TrackChangeHandler.h"
#include "train/TrackChangerIndicator.h"

namespace rx::test {
namespace {

// The layout (units), along +Z: the main line to z = 300; switch 0 there, straight on to z = 700 or
// bending left; switch 1 at z = 700, straight on or bending right. The offer for switch 0 opens at
// z = 235 (a DirectionChangeEnable volume, made a sphere of radius 1.5) and closes at z 270 … 275, while
// the engine's front (8 ahead of its middle) is still short of the junction.
constexpr float kJunction0 = 300.0f;
constexpr float kJunction1 = 700.0f;

struct Junction {
  TrackChangeHandler* handler = nullptr;
  GameObject* marker = nullptr;
  RailSegment* straight = nullptr;
  RailSegment* diverging = nullptr;
};

class JunctionTest : public TrainRig {
 protected:
  void SetUp() override {
    MakeLevel();
    main = MakeStraight("Main", Vec3(0.0f), Vec3(0.0f, 0.0f, kJunction0));
    j0 = MakeJunction("Junction0", kJunction0, kJunction1, -30.0f);
    j1 = MakeJunction("Junction1", kJunction1, 2000.0f, 30.0f);
    RailSegment::Connect(*main, *j0.straight);
    RailSegment::Connect(*main, *j0.diverging);
    RailSegment::Connect(*j0.straight, *j1.straight);
    RailSegment::Connect(*j0.straight, *j1.diverging);
    {
      BuildScope build;
      levelManager = Make("LevelManager")->AddComponent<LevelManager>();
      levelManager->_scrTrackChange = {TrackInfo{j0.handler, nullptr}, TrackInfo{j1.handler, nullptr}};
    }
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  }

  // A switch at z = `at`: its first child is the direction marker, then the straight rail group (one
  // rail and a child without a collider) and the diverging one (an arc turning `turn` degrees).
  Junction MakeJunction(const std::string& name, float at, float straightEnd, float turn) {
    Junction j;
    GameObject* root = nullptr;
    Transform* straightGroup = nullptr;
    Transform* divergingGroup = nullptr;
    {
      BuildScope build;
      root = Make(name);
      j.marker = Make(name + "Marker", root->transform());
      straightGroup = Make(name + "Straight", root->transform())->transform();
      divergingGroup = Make(name + "Diverging", root->transform())->transform();
    }
    j.straight = MakeStraight(name + "S", Vec3(0.0f, 0.0f, at), Vec3(0.0f, 0.0f, straightEnd), straightGroup);
    {
      BuildScope build;
      Make(name + "Sleepers", straightGroup);
    }
    j.diverging = MakeArc(name + "D", Vec3(0.0f, 0.0f, at), turn, divergingGroup);
    BuildScope build;
    j.handler = root->AddComponent<TrackChangeHandler>();
    j.handler->_CurrentTrack = straightGroup;
    j.handler->_NewTrack = divergingGroup;
    return j;
  }

  Volume Offer(eTRIGGER_STATE kind, float z0, float z1, eDIRECTION_TO_CHANGE dir) {
    Volume v = MakeVolume(kind, z0, z1, kind == eTRIGGER_STATE::DirectionChangeEnable ? "Enable" : "Disable");
    v.props->mDirection = dir;
    return v;
  }

  static bool Straight(const Junction& j) { return j.straight->IsDrivable() && !j.diverging->IsDrivable(); }
  static bool Diverted(const Junction& j) { return !j.straight->IsDrivable() && j.diverging->IsDrivable(); }

  // A push of the direction slider held for a few frames, then the finger lifts.
  void Push(float value) {
    direction->SetValue(value);
    StepFrames(3);
    direction->OnPointerUp(PointerEventData{});
  }
  eDIRECTION_TO_CHANGE Offered() const { return level->mDirectionToChange; }
  float EngineZ() const { return train.EngineZ(); }

  RailSegment* main = nullptr;
  Junction j0, j1;
  LevelManager* levelManager = nullptr;
  TrainParts train;
};

TEST_F(JunctionTest, SwitchStartsStraightAndTakingItSwapsTheRailGroups) {
  // The layout leaves both ways on; the switch's start puts it straight.
  EXPECT_TRUE(j0.diverging->rail()->enabled());
  StepFrames(1);
  EXPECT_TRUE(Straight(j0));
  j0.handler->OnChangeTrackClick();
  EXPECT_TRUE(Diverted(j0));
  j0.handler->OnResetChangeTrack();
  EXPECT_TRUE(Straight(j0));

  // Without both rail parents a switch does nothing.
  j1.handler->_NewTrack = nullptr;
  j1.handler->OnChangeTrackClick();
  EXPECT_TRUE(Straight(j1));
}

TEST_F(JunctionTest, TakenSwitchPutsTheTrainOnTheDivergingRails) {
  Offer(eTRIGGER_STATE::DirectionChangeEnable, 230.0f, 240.0f, eDIRECTION_TO_CHANGE::Left);
  Offer(eTRIGGER_STATE::DirectionChangeDisable, 270.0f, 275.0f, eDIRECTION_TO_CHANGE::Left);
  train = MakeRollingTrain(main, 150.0, 12.0);

  ASSERT_GT(RunUntil([&] { return Offered() == eDIRECTION_TO_CHANGE::Left; }, 10.0f), 0.0f);
  Push(-0.6f);
  EXPECT_TRUE(Diverted(j0));
  EXPECT_FALSE(j0.marker->activeSelf());
  EXPECT_EQ(Offered(), eDIRECTION_TO_CHANGE::None);
  EXPECT_EQ(level->mi_DirectionChangeArrayVal, 1);
  EXPECT_EQ(direction->value(), 0.0f) << "the slider springs back when the finger lifts";

  ASSERT_GT(RunUntil([&] { return EngineZ() > kJunction0 + 40.0f; }, 20.0f), 0.0f);
  EXPECT_EQ(train.rails->SegmentAt(0.0f), j0.diverging);
  EXPECT_EQ(train.rails->SegmentAt(kCoachOffset), j0.diverging);
  EXPECT_LT(train.EnginePosition().x, -3.0f) << "a left switch bends towards -X";
}

TEST_F(JunctionTest, LettingTheFirstSwitchPassAndTakingTheSecondThrowsTheFirst) {
  // The switch list, not the place of the train, decides which switch a request throws.
  Offer(eTRIGGER_STATE::DirectionChangeEnable, 230.0f, 240.0f, eDIRECTION_TO_CHANGE::Left);
  Offer(eTRIGGER_STATE::DirectionChangeDisable, 270.0f, 275.0f, eDIRECTION_TO_CHANGE::Left);
  Offer(eTRIGGER_STATE::DirectionChangeEnable, 630.0f, 640.0f, eDIRECTION_TO_CHANGE::Right);
  train = MakeRollingTrain(main, 150.0, 20.0);

  ASSERT_GT(RunUntil([&] { return Offered() == eDIRECTION_TO_CHANGE::Left; }, 10.0f), 0.0f);
  ASSERT_GT(RunUntil([&] { return Offered() == eDIRECTION_TO_CHANGE::None; }, 10.0f), 0.0f) << "let pass";
  ASSERT_GT(RunUntil([&] { return Offered() == eDIRECTION_TO_CHANGE::Right; }, 30.0f), 0.0f);
  EXPECT_EQ(train.rails->SegmentAt(0.0f), j0.straight);
  Push(0.6f);
  EXPECT_TRUE(Diverted(j0));
  EXPECT_TRUE(Straight(j1));
  EXPECT_EQ(level->mi_DirectionChangeArrayVal, 1);

  ASSERT_GT(RunUntil([&] { return EngineZ() > kJunction1 + 40.0f; }, 20.0f), 0.0f);
  EXPECT_EQ(train.rails->SegmentAt(0.0f), j1.straight);
}

TEST_F(JunctionTest, RequestsThrowTheSwitchesInListOrderUntilTheListIsExhausted) {
  StepFrames(1);
  for (int i = 0; i < 3; ++i) {
    level->mDirectionToChange = eDIRECTION_TO_CHANGE::Right;
    level->RequestToSwipe();
    EXPECT_EQ(Offered(), eDIRECTION_TO_CHANGE::None);
    EXPECT_EQ(level->mi_DirectionChangeArrayVal, i + 1);
    EXPECT_EQ(Diverted(j0), i >= 0);
    EXPECT_EQ(Diverted(j1), i >= 1);
    EXPECT_EQ(j1.marker->activeSelf(), i < 1);
  }
}

TEST_F(JunctionTest, ReversingBackThroughTheDisableVolumeOffersTheSwitchAgain) {
  Offer(eTRIGGER_STATE::DirectionChangeEnable, 230.0f, 240.0f, eDIRECTION_TO_CHANGE::Left);
  Offer(eTRIGGER_STATE::DirectionChangeDisable, 270.0f, 275.0f, eDIRECTION_TO_CHANGE::Left);
  train = MakeRollingTrain(main, 200.0, 10.0);

  // Forwards through the disable volume: the offer closes (the engine has left it at z 283).
  ASSERT_GT(RunUntil([&] { return EngineZ() > 285.0f; }, 20.0f), 0.0f);
  EXPECT_EQ(Offered(), eDIRECTION_TO_CHANGE::None);

  LevelEnabler::TrainDirection = -1;
  train.rails->SetSpeed(-10.0);
  ASSERT_GT(RunUntil([&] { return Offered() == eDIRECTION_TO_CHANGE::Left; }, 5.0f), 0.0f);
  train.rails->SetSpeed(0.0);
  Push(-0.6f);
  EXPECT_TRUE(Diverted(j0));

  LevelEnabler::TrainDirection = 1;
  train.rails->SetSpeed(10.0);
  ASSERT_GT(RunUntil([&] { return EngineZ() > kJunction0 + 30.0f; }, 20.0f), 0.0f);
  EXPECT_EQ(train.rails->SegmentAt(0.0f), j0.diverging);
}

// ---- Lamp indicator --------------------------------------------------------------------------------

class IndicatorTest : public JunctionTest {
 protected:
  // An indicator with three lamps on `volume`; each lamp has its own red and green material.
  TrackChangerIndicator* AddIndicator(const Volume& volume) {
    BuildScope build;
    auto* indicator = volume.go->AddComponent<TrackChangerIndicator>();
    for (int i = 0; i < 3; ++i) {
      GameObject* lamp = Make("Lamp" + std::to_string(i), volume.go->transform());
      lamp->transform()->SetLocalPosition(Vec3(0.3f * static_cast<float>(i), 2.0f, 0.0f));
      lamp->AddComponent<MeshRenderer>(Meshes::Sphere(), nullptr);
      indicator->_PathIndicator[static_cast<size_t>(i)] = lamp->transform();
      indicator->_RedMaterial[static_cast<size_t>(i)] = MakeMaterial(Vec4(1, 0, 0, 1), "Red");
      indicator->_GreenMaterial[static_cast<size_t>(i)] = MakeMaterial(Vec4(0, 1, 0, 1), "Green");
    }
    indicator->_color1 = Vec4(0, 1, 0, 1);
    indicator->_color2 = Vec4(1, 1, 1, 1);
    return indicator;
  }
  static MaterialPtr LampMaterial(const TrackChangerIndicator& ind, int i) {
    return ind._PathIndicator[static_cast<size_t>(i)]->gameObject()->GetComponent<MeshRenderer>()->material;
  }
};

TEST_F(IndicatorTest, FakeDirectionLightsTheLampOfTheRealOneAndAcceptsOnlyTheFakeSwipe) {
  Volume enable = Offer(eTRIGGER_STATE::DirectionChangeEnable, 230.0f, 240.0f, eDIRECTION_TO_CHANGE::Left);
  enable.props->mb_IsFakeDirectionAvalaiable = true;
  enable.props->mFakeDirection = eDIRECTION_TO_CHANGE::Right;
  TrackChangerIndicator* ind = AddIndicator(enable);
  train = MakeRollingTrain(main, 150.0, 12.0);
  StepFrames(1);

  const int lit = static_cast<int>(eDIRECTION_TO_CHANGE::Left);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    if (i == lit) {
      EXPECT_EQ(LampMaterial(*ind, i), ind->_MaterialForEnabled);
      EXPECT_NE(LampMaterial(*ind, i), ind->_GreenMaterial[static_cast<size_t>(i)]) << "blinks on its own copy";
      EXPECT_FLOAT_EQ(ind->_PathIndicator[static_cast<size_t>(i)]->localPosition().x, -0.2f);
    } else {
      EXPECT_EQ(LampMaterial(*ind, i), ind->_RedMaterial[static_cast<size_t>(i)]);
      EXPECT_FLOAT_EQ(ind->_PathIndicator[static_cast<size_t>(i)]->localPosition().x, 0.3f * static_cast<float>(i));
    }
  }
  EXPECT_FLOAT_EQ(ind->_MaterialForEnabled->color.g, 1.0f);

  ASSERT_GT(RunUntil([&] { return Offered() == eDIRECTION_TO_CHANGE::Right; }, 10.0f), 0.0f);
  Push(-0.6f);  // the lamp's way
  EXPECT_TRUE(Straight(j0));
  EXPECT_EQ(Offered(), eDIRECTION_TO_CHANGE::Right);
  Push(0.6f);  // the offered way
  EXPECT_TRUE(Diverted(j0));
}

TEST_F(IndicatorTest, LitLampBlinksEveryHalfSecondAndSettlesWhenDisabled) {
  Volume enable = Offer(eTRIGGER_STATE::DirectionChangeEnable, 230.0f, 240.0f, eDIRECTION_TO_CHANGE::Right);
  TrackChangerIndicator* ind = AddIndicator(enable);
  Volume other = Offer(eTRIGGER_STATE::DirectionChangeDisable, 270.0f, 275.0f, eDIRECTION_TO_CHANGE::Right);
  TrackChangerIndicator* dark = AddIndicator(other);
  StepFrames(1);
  ASSERT_TRUE(ind->_MaterialForEnabled);
  const Vec4 start = ind->_MaterialForEnabled->color;

  Step(0.45f);
  EXPECT_EQ(ind->_MaterialForEnabled->color, start);
  Step(0.1f);
  EXPECT_EQ(ind->_MaterialForEnabled->color, ind->_color2);
  Step(0.5f);
  EXPECT_EQ(ind->_MaterialForEnabled->color, ind->_color1);
  Step(0.5f);
  EXPECT_EQ(ind->_MaterialForEnabled->color, ind->_color2);
  ind->SetEnabled(false);
  EXPECT_EQ(ind->_MaterialForEnabled->color, ind->_color1);

  // On a volume of another kind: three red lamps, nothing blinks.
  EXPECT_FALSE(dark->_MaterialForEnabled);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LampMaterial(*dark, i), dark->_RedMaterial[static_cast<size_t>(i)]);
}

}  // namespace
}  // namespace rx::test
