// The pause menu's photo mode on level 1's real in-level UI (the level controller and the components
// that work its screens, as the level builder wires them), with a stand-in for the driving camera: a
// main camera under a rig, carrying a component that moves it every frame, and an engine to look at.
// Fingers and keys are fed frame by frame as the window backend does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "camera/CameraTouchMovementControl.h"
#include "camera/PhotoMode.h"
#include "level/GamePlayManager.h"
#include "level/GameStatics.h"
#include "level/LevelData.h"
#include "level/LevelEnabler.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiLayout.h"
#include "scenes/GameClips.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelUi.h"
#include "scenes/SoundControllerTemplate.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "tests/level/LevelScreensScene.h"
#include "tests/support/EngineFixture.h"
#include "train/CatchTrainHandler.h"
#include "train/TrainCollisionHandler.h"

namespace rx::test {
namespace {

constexpr const char* kPhotoScene = "PhotoModeScene";

// The driving camera's stand-in: it counts the frames it runs and moves the camera along x with the
// game's time (so not while paused).
class DrivingCamera : public Behaviour {
 public:
  void LateUpdate() override {
    ++frames;
    transform()->SetLocalPosition(transform()->localPosition() + Vec3(Time::deltaTime(), 0.0f, 0.0f));
  }
  int frames = 0;
};

void BuildPhotoScene(Scene&) {
  BuildLevelOneScreens();

  GameObject* rig = GameObject::Create("CameraRig");
  rig->transform()->SetPosition(Vec3(3.0f, 4.0f, 90.0f));
  GameObject* cam = GameObject::Create("Main Camera", rig->transform());
  cam->tag = "MainCamera";
  cam->transform()->SetLocalPosition(Vec3(0.0f, 2.0f, -6.0f));
  cam->transform()->SetLocalEulerAngles(Vec3(12.0f, 5.0f, 0.0f));
  cam->AddComponent<Camera>()->fieldOfView = 55.0f;
  cam->AddComponent<DrivingCamera>();

  GameObject* subject = GameObject::Create("PhotoSubject");
  subject->transform()->SetPosition(Vec3(0.0f, 0.5f, 100.0f));
  subject->transform()->SetEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
}

class PhotoModeTest : public EngineFixture {
 protected:
  PhotoModeTest() {
    ResetGameStatics();
    GlobalVariables::isSinglePlayerMode = true;
    PlayerPrefs::SetInt(std::string(ProgressKeys::kKivraTutorialDone), 1);
    RegisterGameContent();
    if (SceneRegistry::IndexOf(kPhotoScene) < 0) SceneRegistry::Register(kPhotoScene, BuildPhotoScene);
    Input::Reset();
    Screen::SetSize(1280, 720);
    EXPECT_TRUE(engine->LoadSceneNow(kPhotoScene));
    StepFrames(2);
    // The back key as the program binds it: the exit prompt while driving, else the topmost cancel
    // button.
    EventSystem::Current().bindings().SetCallback("Back", [] {
      GamePlayManager* manager = GamePlayManager::Instance();
      if (!manager || !manager->EnableExitPopUp()) EventSystem::Current().focus().PressCancel();
    });
    level = GamePlayManager::Instance();
    photo = PhotoMode::Instance();
    photo->subject = GameObject::Find("PhotoSubject")->transform();
    camera = Camera::main();
    driving = camera->gameObject()->GetComponent<DrivingCamera>();
    // Boarded and driving, then paused: the pause takes hold 0.8 s after the press.
    level->DoorAfterInitialCameraPos();
    level->OnButtonClick("DoorClose");
    Step(1.1f);
  }
  ~PhotoModeTest() override {
    Input::Reset();
    Time::SetTimeScale(1.0f);
  }

  // One frame; `feed` puts in this frame's fingers and keys.
  void Frame(const std::function<void()>& feed = {}) {
    Input::NewFrame();
    if (feed) feed();
    engine->Tick(kFrame);
  }
  void Hold(Key key, int frames) {
    Frame([key] { Input::FeedKey(key, true); });
    for (int i = 1; i < frames; ++i) Frame();
    Frame([key] { Input::FeedKey(key, false); });
  }
  void Tap(Key key) { Hold(key, 1); }
  // A finger down and up on the centre of the shown object `name`, as a player would press it.
  bool TapOn(const std::string& name) {
    std::vector<UiNode> nodes;
    EventSystem::Current().CollectShown(nodes);
    for (const UiNode& n : nodes) {
      if (n.object->name != name) continue;
      const Vec2 centre = n.frame.toScreen.Apply(n.frame.rect.center());
      Frame([centre] { Input::FeedTouchDown(1, centre); });
      Frame([centre] { Input::FeedTouchUp(1, centre); });
      return true;
    }
    return false;
  }
  static bool Shown(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go && UiLayout::IsShown(go);
  }
  void Pause() {
    level->OnButtonClick("PauseButton");
    Step(1.0f);
    ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  }
  float Pitch() const {
    float x = camera->transform()->eulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
  }

  GamePlayManager* level = nullptr;
  PhotoMode* photo = nullptr;
  Camera* camera = nullptr;
  DrivingCamera* driving = nullptr;
};

TEST_F(PhotoModeTest, OpensOnlyFromThePauseMenu) {
  ASSERT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
  EXPECT_FALSE(photo->Enter());
  EXPECT_FALSE(photo->active());
  EXPECT_FALSE(photo->Leave());
  // The pop-up's button is there only once the pause has taken hold; a press before (state Station)
  // is ignored.
  level->OnButtonClick("PauseButton");
  Frame();
  level->OnButtonClick("PhotoMode");
  EXPECT_FALSE(photo->active());
  Step(1.0f);
  EXPECT_TRUE(Shown("PhotoMode"));
  EXPECT_TRUE(TapOn("PhotoMode"));
  EXPECT_TRUE(photo->active());
  EXPECT_FALSE(photo->Enter());  // once
}

// In and out, twice: under the photo screen only the look camera takes input, the game stays paused,
// and leaving gives back the pause menu and the driving camera exactly as they were.
TEST_F(PhotoModeTest, LeavingRestoresTheCameraAndThePauseMenu) {
  ASSERT_NO_FATAL_FAILURE(Pause());
  Transform* t = camera->transform();
  Transform* rig = t->parent();
  const Vec3 position = t->localPosition();
  const Quat rotation = t->localRotation();
  const float fov = camera->fieldOfView;
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_TRUE(TapOn("PhotoMode"));
    ASSERT_TRUE(photo->active());
    EXPECT_TRUE(Shown("PhotoBack"));
    for (const char* hidden : {"PausePopUp", "Resume", "HUD-Display", "GamePlayUICanvas"}) EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_FALSE(driving->enabled());
    ASSERT_NE(photo->look(), nullptr);
    const int drivingFrames = driving->frames;

    // A drag in the middle of the screen orbits the camera about the engine.
    const Quat before = t->rotation();
    Frame([] { Input::FeedTouchDown(2, Vec2(600.0f, 360.0f)); });
    for (int i = 1; i <= 5; ++i) {
      const Vec2 at(600.0f + 12.0f * static_cast<float>(i), 360.0f);
      Frame([at] { Input::FeedTouchMove(2, at); });
    }
    Frame([] { Input::FeedTouchUp(2, Vec2(660.0f, 360.0f)); });
    EXPECT_LT(std::fabs(glm::dot(before, t->rotation())), 0.9999f);
    EXPECT_NEAR(glm::length(t->position() - Vec3(0.0f, 2.3f, 100.0f)), photo->distance, 0.01f);

    // The pause key (bound to Resume) and the driving keys do nothing meanwhile.
    Tap(Key::P);
    Hold(Key::Space, 3);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(photo->active());
    EXPECT_EQ(driving->frames, drivingFrames);

    // The back key leaves.
    Tap(Key::Escape);
    EXPECT_FALSE(photo->active());
    Frame();
    EXPECT_EQ(camera->gameObject()->GetComponent<CameraTouchMovementControl>(), nullptr);
    EXPECT_EQ(t->parent(), rig);
    EXPECT_NEAR(glm::length(t->localPosition() - position), 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(glm::dot(t->localRotation(), rotation)), 1.0f, 1e-5f);
    EXPECT_EQ(camera->fieldOfView, fov);
    EXPECT_TRUE(driving->enabled());
    EXPECT_TRUE(Shown("Resume"));
    EXPECT_FALSE(Shown("PhotoBack"));
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Pause);
  }
  // The pause menu works as before.
  Tap(Key::P);
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

TEST_F(PhotoModeTest, TheLookKeepsItsLimitsWhilePaused) {
  ASSERT_NO_FATAL_FAILURE(Pause());
  ASSERT_TRUE(TapOn("PhotoMode"));
  struct Case {
    Key key;
    float pitch;  // nan: not looked at
    float fov;
  };
  const float any = std::nanf("");
  for (const Case& c : {Case{Key::Down, 80.0f, any}, Case{Key::Up, 10.0f, any}, Case{Key::Q, any, 75.0f}, Case{Key::E, any, 25.0f}}) {
    SCOPED_TRACE(Input::KeyName(c.key));
    Hold(c.key, 90);
    for (int i = 0; i < 60; ++i) Frame();  // and the coasting after it
    if (!std::isnan(c.pitch)) {
      EXPECT_NEAR(Pitch(), c.pitch, 0.05f);
    }
    if (!std::isnan(c.fov)) {
      EXPECT_EQ(camera->fieldOfView, c.fov);
    }
  }
  // The back button leaves as the back key does.
  EXPECT_TRUE(TapOn("PhotoBack"));
  EXPECT_FALSE(photo->active());
  EXPECT_EQ(camera->fieldOfView, 55.0f);
}

}  // namespace
}  // namespace rx::test
