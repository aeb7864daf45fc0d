/*
 * Assembles the menu scene in one pass: the black fade, the backdrop, the camera, the music and
 * last the pages. Later steps use what earlier ones return: the camera takes its poses and train
 * mover from the backdrop and its opening fade from BuildFade, so both must be built before it.
 */
#include "scenes/MenuScenes.h"

#include "camera/MenuPageCamera.h"
#include "frontend/ButtonAnims.h"
#include "frontend/MoveUIBase.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiBuild.h"
#include "scenes/MenuBackdrop.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuUi.h"
#include "scenes/SoundControllerTemplate.h"
#include "state/GlobalVariables.h"

namespace rx {
namespace {

// A black screen that fades away as the menu opens (the camera shows it at start).
ButtonAnims* BuildFade() {
  // Order 100 keeps the black above the menu's own canvases, whose orders go up to 30.
  Canvas* canvas = MakeCanvas("MenuFadeCanvas", 100);
  Image* black = MakePanel(canvas, "MenuFade", UiPlace::Fill(), Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  // Presses pass through to the buttons behind the black.
  black->raycastTarget = false;
  auto* fade = black->gameObject()->AddComponent<MoveUIBase>();
  fade->alphaFade = true;
  fade->time = 0.9f;
  // A fade-in reaches alphaVal; all but clear is as far as it goes (0 would mean 1).
  fade->alphaVal = 0.001f;
  // The group sits on the canvas and the fading element on its child; the camera is given the
  // group.
  return canvas->gameObject()->AddComponent<ButtonAnims>();
}

}  // namespace

void BuildMenuScene(Scene&) {
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu;
  ButtonAnims* fade = BuildFade();
  const MenuBackdrop backdrop = BuildMenuBackdrop(GlobalVariables::i_CurrentTrainSelected);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  // Without a start pose the camera stays where it was created.
  if (backdrop.startPose) {
    cam->transform()->SetPosition(backdrop.startPose->position());
    cam->transform()->SetRotation(backdrop.startPose->rotation());
  }
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 50.0f;
  camera->farClipPlane = 1400.0f;
  auto* menuCamera = cam->AddComponent<MenuPageCamera>();
  menuCamera->_MenuposTransform = backdrop.menuPose;
  menuCamera->_SettingsTransform = backdrop.settingsPose;
  menuCamera->timer = 3.0f;
  menuCamera->_easetype = Ease::InOutSine;
  menuCamera->_scr = backdrop.trainMover;
  menuCamera->_FadeAnimation = fade;

  SoundControllerTemplate(ClipNames::kMenuBG)();
  BuildMenuUi(GameMenuContent().menu);
}

}  // namespace rx
