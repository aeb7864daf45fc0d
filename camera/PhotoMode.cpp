/*
 * Lends the main camera to a hand-steered orbit and takes it back. Enter checks what it needs,
 * then records the camera's pose, field of view and enabled components and the canvases it hides;
 * Leave works through the same records to restore them. The two alternate: `active_` makes a
 * second Enter or a stray Leave return false before any record is touched. The records are Ref
 * handles resolved again in Leave, so an entry that no longer resolves is skipped.
 */
#include "camera/PhotoMode.h"

#include <cmath>

#include "camera/CameraTouchMovementControl.h"
#include "effects/PointHandler.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "state/GlobalVariables.h"
#include "train/TrainMovementScript.h"

namespace rx {

namespace {

// The canvas object's root: the program's own overlays (the frame-rate read-out, notices) live on
// roots kept across scene loads and stay as they are.
bool ProgramOverlay(const Canvas& canvas) {
  // The flag is read on the topmost ancestor, since a canvas may sit anywhere below the root that
  // is kept.
  const Transform* t = canvas.transform();
  while (t->parent()) t = t->parent();
  return t->gameObject()->dontDestroyOnLoad();
}

}  // namespace

Transform* PhotoMode::Subject() const {
  if (Transform* t = subject.get()) return t;
  if (TrainMovementScript* train = TrainMovementScript::Instance()) {
    if (Rigidbody* body = train->_EngineRigidBody.get()) return body->transform();
    return train->transform();
  }
  return nullptr;
}

bool PhotoMode::Enter() {
  if (active_ || GlobalVariables::mGameState != eGAME_STATE::Pause) return false;
  Camera* camera = Camera::main();
  Transform* around = Subject();
  // Checked before anything is changed, so a refused entry leaves nothing to undo.
  if (!camera || !around) {
    Debug::LogWarning("PhotoMode: no camera or no train to look at");
    return false;
  }
  active_ = true;

  // The camera as the driving view left it.
  camera_ = camera;
  Transform* t = camera->transform();
  cameraParent_ = t->parent();
  cameraLocalPosition_ = t->localPosition();
  cameraLocalRotation_ = t->localRotation();
  cameraFieldOfView_ = camera->fieldOfView;
  switchedOff_.clear();
  for (Behaviour* b : camera->gameObject()->GetComponents<Behaviour>()) {
    // Components already off are not recorded, otherwise Leave would switch them on. The touch
    // camera is added after this loop and so stays enabled.
    if (b == camera || !b->enabled()) continue;
    b->SetEnabled(false);
    switchedOff_.emplace_back(b);
  }

  // Only the photo screen shows.
  hidden_.clear();
  GameObject* ui = photoUi.get();
  for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
    if (!canvas->enabled() || ProgramOverlay(*canvas)) continue;
    if (ui && canvas->transform()->IsChildOf(ui->transform())) continue;
    canvas->SetEnabled(false);
    hidden_.emplace_back(canvas);
  }
  if (ui) ui->SetActive(true);

  // The orbit starts with a three-quarter view of the engine's front, from a little above.
  GameObject* focus = GameObject::Create("PhotoModeFocus");
  focus->transform()->SetPosition(around->position() + Vectors::up * focusHeight);
  focus->AddComponent<PointHandler>();
  focus_ = focus;
  t->SetParent(nullptr, true);
  const Vec3 heading = around->forward();
  const float yaw = std::atan2(heading.x, heading.z) * kRad2Deg;
  // The half turn makes the camera face against the engine's heading and so see its front. An
  // engine heading along +x has yaw atan2(1, 0) = 90, which gives 90 + 180 + 35 = 305 degrees with
  // the default `startYaw`.
  t->SetRotation(FromEuler(Vec3(startPitch, yaw + 180.0f + startYaw, 0.0f)));
  auto* look = camera->gameObject()->AddComponent<CameraTouchMovementControl>();
  look->_tFreeHandPos = focus->transform();
  look->_tDriverView = focus->transform();
  look->distance = distance;
  look_ = look;
  return true;
}

bool PhotoMode::Leave() {
  if (!active_) return false;
  active_ = false;
  if (CameraTouchMovementControl* look = look_.get()) {
    // Disabled ahead of the pose being restored, so the orbit no longer steers the camera whenever
    // the destruction takes effect.
    look->SetEnabled(false);
    Engine::Current().Destroy(look);
  }
  look_ = nullptr;
  if (GameObject* focus = focus_.get()) Engine::Current().Destroy(focus);
  focus_ = nullptr;

  if (Camera* camera = camera_.get()) {
    Transform* t = camera->transform();
    // The parent comes first: the saved position and rotation are local and only mean the old pose
    // under the old parent.
    t->SetParent(cameraParent_.get(), false);
    t->SetLocalPosition(cameraLocalPosition_);
    t->SetLocalRotation(cameraLocalRotation_);
    camera->fieldOfView = cameraFieldOfView_;
  }
  for (const Ref<Behaviour>& b : switchedOff_) {
    if (Behaviour* behaviour = b.get()) behaviour->SetEnabled(true);
  }
  switchedOff_.clear();

  if (GameObject* ui = photoUi.get()) ui->SetActive(false);
  for (const Ref<Canvas>& c : hidden_) {
    if (Canvas* canvas = c.get()) canvas->SetEnabled(true);
  }
  hidden_.clear();
  return true;
}

}  // namespace rx
