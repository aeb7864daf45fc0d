#pragma once
// A small level for the driving camera: a bare level controller (it logs the UI it cannot find and
// carries on), a train whose engine is a kinematic body carrying the train-relative anchors, the
// opening viewpoints, the bridge anchor, a platform anchor, a trackside anchor and the main camera.
// Touches are fed frame by frame through Input, as the window backend does.
#include <string>

#include "camera/CameraAnchors.h"
#include "camera/CameraSmoothFollowWithRotation.h"
#include "level/GamePlayManager.h"
#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "state/GlobalVariables.h"
#include "tests/support/GameFixture.h"
#include "train/TrainMovementScript.h"

namespace rx::test {

struct CameraSceneOptions {
  bool withFailedAnchor = false;
  bool doorsOnLeft = false;
  // The engine's anchor layout (its origin above the rail and door side come from the fields above).
  CameraAnchors::Layout layout{};
  // An object the scene leaves out (a content error), or empty.
  std::string omit;
};

class CameraFixture : public GameFixture {
 protected:
  CameraFixture() {
    Input::Reset();
    Screen::SetSize(1280, 720);
    Time::SetTimeScale(1.0f);
  }
  ~CameraFixture() override {
    Input::Reset();
    Screen::SetSize(1280, 720);
  }

  // Builds the scene; nothing has started yet.
  void Build(const CameraSceneOptions& options = {}) {
    BuildScope scope;
    auto place = [&](const std::string& name, const Vec3& p, const Vec3& euler, Transform* parent = nullptr) {
      if (name == options.omit) return static_cast<Transform*>(nullptr);
      GameObject* go = Make(name, parent);
      go->transform()->SetLocalPosition(p);
      go->transform()->SetLocalEulerAngles(euler);
      return go->transform();
    };
    level = Make("GamePlayManager")->AddComponent<GamePlayManager>();

    GameObject* trainRoot = Make("Train");
    trainRoot->transform()->SetPosition(Vec3(5.0f, 0.0f, 100.0f));
    trainRoot->transform()->SetEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
    train = trainRoot->AddComponent<TrainMovementScript>();
    engineObject = Make("Engine", trainRoot->transform());
    engineObject->transform()->SetLocalPosition(Vec3(0.0f, 0.5f, 0.0f));
    Rigidbody* body = engineObject->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    train->_EngineRigidBody = body;
    CameraAnchors::Layout layout = options.layout;
    layout.originAboveRail = 0.5f;
    layout.doorsOnLeft = options.doorsOnLeft;
    CameraAnchors::AddTo(engineObject, layout);
    if (!options.omit.empty()) {
      if (Transform* t = engineObject->transform()->Find(options.omit)) Engine::Current().DestroyImmediate(t->gameObject());
    }

    pos[0] = place("Pos1", Vec3(-30.0f, 12.0f, 60.0f), Vec3(20.0f, 40.0f, 0.0f));
    pos[1] = place("Pos2", Vec3(40.0f, 6.0f, 120.0f), Vec3(10.0f, 250.0f, 0.0f));
    pos[2] = place("Pos3", Vec3(12.0f, 3.0f, 90.0f), Vec3(5.0f, 330.0f, 0.0f));
    bridge = place("BridgeView_1", Vec3(-40.0f, 15.0f, 300.0f), Vec3(15.0f, 60.0f, 0.0f));
    if (options.withFailedAnchor) failedAnchor = place("LevelFailedCameraView", Vec3(0.0f, 2.0f, 10.0f), Vec3(0.0f, 90.0f, 0.0f), trainRoot->transform());
    platform = place("PlatformView", Vec3(20.0f, 4.0f, 110.0f), Vec3(10.0f, 270.0f, 0.0f));
    trackside = place("TracksideView", Vec3(-15.0f, 3.0f, 140.0f), Vec3(0.0f, 0.0f, 0.0f));

    GameObject* camObject = Make("Main Camera");
    camObject->tag = "MainCamera";
    lens = camObject->AddComponent<Camera>();
    cam = camObject->AddComponent<CameraSmoothFollowWithRotation>();
  }

  // Builds the scene and plays past the anchor lookup (0.1 s after the start) with the sweep running.
  void Load(const CameraSceneOptions& options = {}) {
    Build(options);
    Frames(12);
  }

  // Leaves the sweep behind and shows `mode` as the level controller would.
  void Show(e_CAMERA_MODE mode) {
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    GlobalVariables::mCameraMode = mode;
    cam->SetTargetForCameraToFollow();
  }

  // One frame each; the Input state is aged first, as the window loop does.
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) {
      Input::NewFrame();
      engine->Tick(dt);
    }
  }
  void Down(Vec2 p) {
    Input::NewFrame();
    Input::FeedTouchDown(1, p);
    engine->Tick(kFrame);
  }
  void MoveTo(Vec2 p) {
    Input::NewFrame();
    Input::FeedTouchMove(1, p);
    engine->Tick(kFrame);
  }
  void Up(Vec2 p) {
    Input::NewFrame();
    Input::FeedTouchUp(1, p);
    engine->Tick(kFrame);
  }

  Transform* camTransform() const { return cam->transform(); }
  Transform* Anchor(const std::string& name) const { return engineObject->transform()->Find(name); }

  GamePlayManager* level = nullptr;
  TrainMovementScript* train = nullptr;
  GameObject* engineObject = nullptr;
  Transform* pos[3] = {nullptr, nullptr, nullptr};
  Transform* bridge = nullptr;
  Transform* failedAnchor = nullptr;
  Transform* platform = nullptr;
  Transform* trackside = nullptr;
  Camera* lens = nullptr;
  CameraSmoothFollowWithRotation* cam = nullptr;
};

inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectSamePose(const Transform* actual, const Transform* expected) {
  ExpectNear(actual->position(), expected->position());
  EXPECT_LT(AngleBetween(actual->rotation(), expected->rotation()), 0.05f);
}

}  // namespace rx::test
