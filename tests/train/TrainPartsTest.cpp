// The spawner, the wheel drag by level state and the visible wheels.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Debug.h"
#include "tests/train/TrainRig.h"
#include "train/TrainManager.h"
#include "train/TrainWheels.h"

namespace rx::test {
namespace {

using TrainPartsTest = TrainRig;

// Has no behaviour of its own: the spawn test only uses its enabled flag, to see whether the
// manager switches the camera script on.
class CameraStandIn : public Behaviour {};

TEST_F(TrainPartsTest, SpawnsTheSelectedTrainAtItsPlace) {
  GlobalVariables::i_CurrentTrainSelected = 1;
  auto camera = Make("Main Camera")->AddComponent<CameraStandIn>();
  // Starts disabled, so finding it enabled at the end shows that the spawn did it.
  camera->SetEnabled(false);
  GameObject* pos = Make("TrainPos");
  pos->transform()->SetPosition(Vec3(3.0f, 0.0f, 50.0f));
  pos->transform()->SetRotation(AngleAxis(90.0f, Vectors::up));

  // Returns a factory, not a train: no object exists until the factory is called. The name is
  // captured by value because the factory outlives this call.
  auto makeTemplate = [](std::string name) {
    return [name]() -> GameObject* {
      GameObject* root = GameObject::Create(name);
      root->AddComponent<TrainMovementScript>();
      return root;
    };
  };
  TrainManager* manager = nullptr;
  {
    // No frame is stepped between this scope and the checks, so the spawn has to be finished by
    // the time the scope closes, with the fields below already set.
    BuildScope build;
    manager = Make("TrainManager")->AddComponent<TrainManager>();
    manager->_DiffTrains = {makeTemplate("Train0"), makeTemplate("Train1"), makeTemplate("Train2")};
    manager->_trainPos = pos->transform();
    manager->_smoothFollow = camera;
  }
  ASSERT_NE(manager->_CurrentTrainObject.get(), nullptr);
  EXPECT_EQ(manager->_CurrentTrainObject->name, "Train1");
  // Only the selected factory may run; calling the one at index 0 as well would leave a findable
  // "Train0".
  EXPECT_EQ(GameObject::Find("Train0"), nullptr);
  const Vec3 p = manager->_CurrentTrainObject->transform()->position();
  EXPECT_NEAR(glm::length(p - Vec3(3.0f, 0.0f, 50.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(AngleBetween(manager->_CurrentTrainObject->transform()->rotation(), pos->transform()->rotation()), 0.0f,
              1e-3f);
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(TrainMovementScript::Instance(), manager->_CurrentTrainObject->GetComponent<TrainMovementScript>());
  EXPECT_EQ(Debug::CountContaining("Train Index :1"), 1);
}

TEST_F(TrainPartsTest, WheelDragFollowsTheLevelState) {
  MakeRail();
  TrainDef def;
  def.coachCount = 0;
  TrainParts train = MakeTrain(def);
  Rigidbody* wheel = train.wheels[0];

  // A menu scene: no level controller.
  StepFrames(1);
  EXPECT_FLOAT_EQ(wheel->drag, TrainWheelsScript::kMenuDrag);

  // Created only after the menu check, since that case depends on there being no level controller.
  GamePlayManager* level = MakeLevel();
  StepFrames(1);
  // Station has the brake pressed yet expects 50, so parking wins over braking. The last row is a
  // single smoothing step from 0 towards 3: 3 / 120 = 0.025.
  const struct {
    eGAME_STATE state;
    bool brake;
    float drag;
  } cases[] = {
      {eGAME_STATE::InitialDelay, false, 50.0f}, {eGAME_STATE::Station, true, 50.0f},
      {eGAME_STATE::LevelComplete, false, 50.0f}, {eGAME_STATE::LevelFailed, false, 50.0f},
      {eGAME_STATE::GamePlay, false, 0.0f},       {eGAME_STATE::Pause, false, 0.0f},
      {eGAME_STATE::GamePlay, true, 3.0f * (1.0f / 120.0f)},  // the first frame of a press
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.state) + (c.brake ? " braking" : ""));
    // The brake drag builds on the current value, so each row starts from 0 instead of inheriting
    // the previous row's drag.
    wheel->drag = 0.0f;
    GlobalVariables::mGameState = c.state;
    level->mb_IsBreak = c.brake;
    StepFrames(1);
    EXPECT_NEAR(wheel->drag, c.drag, 1e-5f);
  }
}

TEST_F(TrainPartsTest, VisibleWheelsFollowThePhysicalOnes) {
  MakeRail();
  TrainDef def;
  def.coachCount = 0;
  TrainParts train = MakeTrain(def);
  auto* visuals = train.root->AddComponent<TrainWheels>();
  std::vector<GameObject*> meshes;
  for (Rigidbody* wheel : train.wheels) {
    GameObject* mesh = Make("WheelMesh", train.root->transform());
    meshes.push_back(mesh);
    // Physical and visible wheels are paired by index, so both lists must grow together.
    visuals->_WheelColliders.push_back(wheel->transform());
    visuals->_Wheels.push_back(mesh->transform());
  }
  GlobalVariables::mGameState = eGAME_STATE::GamePlay;
  StepFrames(1);
  train.rails->SetSpeed(6.0);
  Step(0.5f);
  for (size_t i = 0; i < meshes.size(); ++i) {
    // Copied at each physics step, before the step turns the wheel on: at most one step behind.
    const float spin = AngleBetween(meshes[i]->transform()->localRotation(), train.wheels[i]->transform()->localRotation());
    // Degrees turned in one 0.02 s physics step at speed 6: a radius of 0.5, for example, gives 12
    // rad/s, 0.24 rad or about 13.8 degrees.
    const float perStep = 6.0f / def.wheelRadius * 0.02f * kRad2Deg;
    EXPECT_LE(spin, perStep + 1e-3f);
    // Two wheels that never turned would pass the lag check with a difference of 0; this rules
    // that out.
    EXPECT_GT(AngleBetween(meshes[i]->transform()->localRotation(), QuatIdentity()), 1.0f);  // it turns
  }
}

}  // namespace
}  // namespace rx::test
