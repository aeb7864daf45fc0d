/*
 * Builds the splash and title scenes and creates the managers that other scene builders also ask
 * for. Both scenes record the current scene, call CreatePersistentManagers, set up a camera and a
 * canvas, and add texts that fade in. PlayAtStart puts the start animation on the canvas, and
 * FadeIn gives a text or image its own delay. CreatePersistentManagers and CreateAdServices can be
 * called again from later scenes, since an existing instance is left alone.
 */
#include "scenes/StartupScenes.h"

#include "frontend/ButtonAnims.h"
#include "frontend/DontDestroy.h"
#include "frontend/MoveUIBase.h"
#include "frontend/TitlePageHandler.h"
#include "frontend/XMLMenu.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Icons.h"
#include "platform/ui/UiBuild.h"
#include "scenes/AdContent.h"
#include "scenes/MenuBackdrop.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SoundControllerTemplate.h"
#include "services/AdManager.h"
#include "services/AdNetworkAdapter.h"
#include "services/MobileAdsController.h"
#include "state/GameManager.h"
#include "state/GlobalVariables.h"
#include "state/SoundController.h"

namespace rx {
namespace {

void PlainCamera(const Vec4& background) {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  auto* camera = go->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = background;
}

// A fade-in of a text or an image when the scene opens (the canvas's group plays it at start).
MoveUIBase* FadeIn(GameObject* go, bool text, float delay, float seconds) {
  // The fade is returned so that a caller can go on setting it, as the title scene does with
  // loopType.
  auto* fade = go->AddComponent<MoveUIBase>();
  fade->alphaFade = true;
  fade->IsText = text;
  fade->delay = delay;
  fade->time = seconds;
  if (text) {
    if (Text* t = go->GetComponent<Text>()) fade->_textColor = t->color;
  } else if (Image* i = go->GetComponent<Image>()) {
    // An image fades from clear to the alpha it was given.
    fade->alphaVal = i->color.a;
    // The alpha must be copied before it is cleared, or the fade would end at 0. A text's colour
    // is only recorded, not changed here.
    i->color.a = 0.0f;
  }
  return fade;
}

void PlayAtStart(Canvas* canvas) { canvas->gameObject()->AddComponent<ButtonAnims>()->mb_IsOnStart = true; }

}  // namespace

void CreatePersistentManagers() {
  // Runs on each call, even when the managers already exist, so the sound check is repeated for
  // every scene that calls this.
  SoundController::CheckForSoundEnable();
  if (!GameManager::Instance()) {
    BuildScope scope;
    GameObject* go = GameObject::Create("GameManager");
    go->AddComponent<DontDestroy>();
    go->AddComponent<GameManager>();
  }
  // Stands outside the test above because the ad services have their own check: they are created
  // even when GameManager is already there.
  CreateAdServices();
}

void CreateAdServices() {
  if (AdManager::Instance()) return;
  const AdSettingsDef& settings = GameAdContent().settings;
  // The scope stays open until the function returns, so it covers the object, its three components
  // and their settings alike.
  BuildScope scope;
  GameObject* go = GameObject::Create("AdManager");
  auto* adapter = go->AddComponent<AdNetworkAdapter>();
  adapter->adAppKey = settings.appKey;
  auto* mobile = go->AddComponent<MobileAdsController>();
  mobile->testDeviceIds = settings.testDevices;
  auto* ads = go->AddComponent<AdManager>();
  ads->PackageName = settings.packageName;
  ads->rewardnum = settings.rewardnum;
  ads->storeDetailsUrl = settings.storeDetailsPage;
  ads->developerPageUrl = GameMenuContent().menu.links.developerPage;
}

void BuildStartUpScene(Scene&) {
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu;
  CreatePersistentManagers();
  PlainCamera(Vec4(0.04f, 0.05f, 0.08f, 1.0f));
  Canvas* canvas = MakeCanvas("SplashCanvas", 0);
  PlayAtStart(canvas);
  MakePanel(canvas, "Backdrop", UiPlace::Fill(), Vec4(0.04f, 0.05f, 0.08f, 1.0f));
  Image* mark = MakeImage(canvas, "MakerMark", UiPlace::Centered({150, 150}, {0, 80}), Icons::Get("play"), MenuLook::kGold);
  mark->raycastTarget = false;
  // The three fades overlap: the mark runs from 0.1 to 0.9 s, the name from 0.3 to 1.1 s and the
  // line below it from 0.6 to 1.4 s.
  FadeIn(mark->gameObject(), false, 0.1f, 0.8f);
  Text* maker = MenuLabel(canvas, "MakerName", UiPlace::Centered({900, 70}, {0, -40}), "RAIL EXPRESS GAMES", 48);
  FadeIn(maker->gameObject(), true, 0.3f, 0.8f);
  Text* line = MenuLabel(canvas, "MakerLine", UiPlace::Centered({900, 40}, {0, -96}), "presents", 26, MenuLook::kMuted,
                         TextAlign::MiddleCenter, false);
  FadeIn(line->gameObject(), true, 0.6f, 0.8f);
  GameObject::Create("Splash")->AddComponent<XMLMenu>();
}

void BuildTitleScene(Scene&) {
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::Menu;
  CreatePersistentManagers();
  // The menu's countryside, seen low from beside the line, with the train already on its way.
  const MenuBackdrop backdrop = BuildMenuBackdrop(GlobalVariables::i_CurrentTrainSelected);
  // The backdrop may come without a mover, so it is tested before it is switched on.
  if (backdrop.trainMover) backdrop.trainMover->SetEnabled(true);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition(Vec3(-26.0f, 3.2f, -14.0f));
  // LookAt turns the camera from where it stands, so the position is set first. The target is 0.2
  // higher over some 35 units, an almost level view.
  cam->transform()->LookAt(Vec3(4.0f, 3.4f, 4.0f));
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 52.0f;
  camera->farClipPlane = 1400.0f;

  Canvas* canvas = MakeCanvas("TitleCanvas", 0);
  PlayAtStart(canvas);
  Text* title = MenuLabel(canvas, "Title", UiPlace::At(UiAnchor::Top, {0, -70}, {1100, 150}), "RAIL EXPRESS", 120,
                          MenuLook::kGold);
  FadeIn(title->gameObject(), true, 0.0f, 0.6f);
  Text* tag = MenuLabel(canvas, "Tagline", UiPlace::At(UiAnchor::Top, {0, -218}, {1000, 44}), "Every stop on time.", 32,
                        MenuLook::kWhite, TextAlign::MiddleCenter, false);
  FadeIn(tag->gameObject(), true, 0.3f, 0.6f);
  Text* tap = MenuLabel(canvas, "TapToStart", UiPlace::At(UiAnchor::Bottom, {0, 50}, {700, 44}), "Tap to start", 32);
  // PingPong sends the prompt's fade back and forth, 0.8 s each way, after a first wait of 0.6 s.
  FadeIn(tap->gameObject(), true, 0.6f, 0.8f)->loopType = LoopType::PingPong;

  SoundControllerTemplate(ClipNames::kMenuBG)();  // the menu music starts with the title
  auto* page = GameObject::Create("TitlePage")->AddComponent<TitlePageHandler>();
  page->loadTime = kTitleSeconds;
  page->sceneName = "GameUI";
}

}  // namespace rx
