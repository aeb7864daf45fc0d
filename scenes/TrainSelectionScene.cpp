#include "scenes/TrainSelectionScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "camera/TrainSelectionCamera.h"
#include "frontend/CenterBaseRotation.h"
#include "frontend/MenuPageBase.h"
#include "frontend/MenuTrainMovement.h"
#include "frontend/SelectionTrainScript.h"
#include "frontend/AdRewardedVideo.h"
#include "frontend/TrainSelectionHandler.h"
#include "platform/audio/AudioClips.h"
#include "platform/physics/RailCurve.h"
#include "platform/physics/RailSegment.h"
#include "platform/physics/RailTrain.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Meshes.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuild.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelMeshes.h"
#include "scenes/LevelTheme.h"
#include "scenes/MenuContent.h"
#include "scenes/LevelEffects.h"
#include "scenes/MenuEffects.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SoundControllerTemplate.h"
#include "scenes/StartupScenes.h"
#include "scenes/TrainFigures.h"
#include "scenes/TrainTemplates.h"
#include "state/GlobalVariables.h"

namespace rx {
namespace {

using namespace MenuLook;

const ThemeDef& Theme() {
  static const ThemeDef fallback;
  const ThemeLoad& themes = GameThemes();
  const ThemeDef* meadow = themes.Find("meadow");
  return meadow ? *meadow : (themes.themes.empty() ? fallback : themes.themes.front());
}

void BuildYard(const ThemeDef& t, int trains) {
  RenderSettings& look = RenderSettings::Current();
  look.fog = true;
  look.fogColor = t.fogColor;
  look.fogStartDistance = 120.0f;
  look.fogEndDistance = 700.0f;
  look.ambientSkyColor = t.ambientSky;
  look.ambientGroundColor = t.ambientGround;
  look.ambientIntensity = t.ambientIntensity;
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(FromEuler(Vec3(42.0f, -40.0f, 0.0f)));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->color = t.sunColor;
  light->intensity = t.sunIntensity;
  light->shadows = LightShadows::Soft;
  light->shadowStrength = 0.55f;

  GameObject* ground = GameObject::Create("Ground");
  auto* r = ground->AddComponent<MeshRenderer>(Meshes::Plane(Vec2(1600.0f, 1600.0f)), MakeMaterial(t.ground, "YardGround"));
  r->castShadows = false;

  // One track under every train, merged into a single mesh: ballast and rails, with buffer stops; the
  // sleepers in one mesh of their own. A sleeper stands a few centimetres out of the ballast, less
  // than the shadow lookups' bias, so it casts no shadow that shows: drawn into the sun's map, the
  // yard's thousands of sleepers would make most of its triangles, and the page redraws the map's
  // still part each time the camera glides on or a train swaps its model for its stand-in.
  MeshBuilder yard, sleepers;
  const float from = -130.0f;
  const float to = 30.0f;
  for (int i = 0; i < trains; ++i) {
    const float x = static_cast<float>(i) * kTrainSpacing;
    yard.Box(Vec3(x, -0.08f, (from + to) * 0.5f), Vec3(4.0f, 0.16f, to - from), t.ballast);
    for (float z = from; z <= to; z += 1.5f) sleepers.Box(Vec3(x, 0.02f, z), Vec3(2.6f, 0.1f, 0.3f), t.sleeper);
    for (float side : {-0.75f, 0.75f}) yard.Box(Vec3(x + side, 0.1f, (from + to) * 0.5f), Vec3(0.08f, 0.14f, to - from), t.rail);
    // Buffer stops at the front of each track: a red beam on two posts, braced from behind, with two
    // buffers facing the train.
    const Vec4 steel{0.22f, 0.22f, 0.24f, 1.0f};
    yard.Box(Vec3(x, 0.7f, to - 0.4f), Vec3(3.0f, 0.5f, 0.5f), Vec4(0.75f, 0.12f, 0.1f, 1.0f));
    for (float side : {-1.1f, 1.1f}) {
      yard.Box(Vec3(x + side, 0.45f, to - 0.4f), Vec3(0.22f, 0.9f, 0.22f), steel);
      yard.Box(Vec3(x + side, 0.45f, to + 0.35f), Vec3(0.18f, 0.18f, 1.5f), steel,
               glm::angleAxis(glm::radians(30.0f), Vec3(1.0f, 0.0f, 0.0f)));
      yard.Box(Vec3(x + side * 0.68f, 0.7f, to - 0.8f), Vec3(0.34f, 0.34f, 0.3f), steel);
    }
  }
  MakeMeshObject("YardTracks", nullptr, yard.Build("YardTracks"));
  GameObject* yardSleepers = MakeMeshObject("YardSleepers", nullptr, sleepers.Build("YardSleepers"));
  yardSleepers->GetComponent<MeshRenderer>()->castShadows = false;

  // The turntable before the row: a pit and a turning deck with its own short track.
  MeshBuilder pit;
  pit.Add(UnitCylinder(), TRS(Vec3(0.0f, -0.05f, 0.0f), QuatIdentity(), Vec3(24.0f, 0.1f, 24.0f)), Shade(t.ballast, 0.7f));
  GameObject* table = MakeMeshObject("TurntablePit", nullptr, pit.Build("TurntablePit"));
  table->transform()->SetPosition(Vec3(-34.0f, 0.0f, 12.0f));
  MeshBuilder deck;
  deck.Box(Vec3(0.0f, 0.1f, 0.0f), Vec3(3.6f, 0.2f, 23.0f), Shade(t.sleeper, 1.1f));
  for (float side : {-0.75f, 0.75f}) deck.Box(Vec3(side, 0.27f, 0.0f), Vec3(0.08f, 0.14f, 23.0f), t.rail);
  deck.Box(Vec3(0.0f, 1.2f, 11.0f), Vec3(1.2f, 2.4f, 1.2f), Vec4(0.85f, 0.68f, 0.2f, 1.0f));
  GameObject* turn = MakeMeshObject("CenterBase", table->transform(), deck.Build("TurntableDeck"));
  turn->AddComponent<CenterBaseRotation>();
}

// The engine shape as the panel names it.
std::string EngineKind(const std::string& shape) {
  if (shape == "highspeed") return "High-speed";
  if (shape.empty()) return shape;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(shape.front()))) + shape.substr(1);
}

// The loop of track beyond the turntable on which a display train drives itself round: two straights
// and two half circles, joined end to end into a closed ring of four segments.
constexpr float kLoopX = -115.0f;     // the first straight's x
constexpr float kLoopZ = -70.0f;      // where the first straight starts
constexpr float kLoopLength = 70.0f;  // each straight
constexpr float kLoopRadius = 26.0f;  // each half circle

std::vector<RailSegment*> BuildShowLoop(const ThemeDef& t) {
  GameObject* root = GameObject::Create("ShowLoop");
  const Vec3 a(kLoopX, 0.0f, kLoopZ);
  const Vec3 b(kLoopX, 0.0f, kLoopZ + kLoopLength);
  const Vec3 c(kLoopX + 2.0f * kLoopRadius, 0.0f, kLoopZ + kLoopLength);
  const Vec3 d(kLoopX + 2.0f * kLoopRadius, 0.0f, kLoopZ);
  const RailCurve curves[] = {RailCurve::Straight(a, b), RailCurve::Arc(b, 0.0f, kLoopRadius, 180.0f),
                              RailCurve::Straight(c, d), RailCurve::Arc(d, 180.0f, kLoopRadius, 180.0f)};
  std::vector<RailSegment*> loop;
  for (const RailCurve& curve : curves) {
    GameObject* go = GameObject::Create("ShowLoopSegment" + std::to_string(loop.size()), root->transform());
    auto* segment = go->AddComponent<RailSegment>();
    segment->curve = curve;
    loop.push_back(segment);
  }
  for (size_t k = 0; k < loop.size(); ++k) RailSegment::Connect(*loop[k], *loop[(k + 1) % loop.size()]);

  // Ballast and rails laid along the ring, one merged mesh; the sleepers in one of their own that casts
  // no shadow, as in the yard.
  MeshBuilder track, sleepers;
  for (RailSegment* segment : loop) {
    const double length = segment->length();
    const int pieces = std::max(1, static_cast<int>(length / 1.5));
    const double step = length / pieces;
    for (int k = 0; k < pieces; ++k) {
      const RailPose pose = segment->PoseAt((k + 0.5) * step);
      const float piece = static_cast<float>(step) + 0.05f;
      track.Box(pose.position + Vec3(0.0f, -0.08f, 0.0f), Vec3(4.0f, 0.16f, piece), t.ballast, pose.rotation);
      sleepers.Box(pose.position + Vec3(0.0f, 0.02f, 0.0f), Vec3(2.6f, 0.1f, 0.3f), t.sleeper, pose.rotation);
      for (float side : {-0.75f, 0.75f}) {
        track.Box(pose.position + pose.right * side + Vec3(0.0f, 0.1f, 0.0f), Vec3(0.08f, 0.14f, piece), t.rail, pose.rotation);
      }
    }
  }
  MakeMeshObject("ShowLoopTrack", root->transform(), track.Build("ShowLoopTrack"));
  GameObject* loopSleepers = MakeMeshObject("ShowLoopSleepers", root->transform(), sleepers.Build("ShowLoopSleepers"));
  loopSleepers->GetComponent<MeshRenderer>()->castShadows = false;
  return loop;
}

// A display train made to run on `loop`: its car bodies and wheel sets as rigid bodies on one
// RailTrain, driven round by MenuTrainMovement through the wheels.
void RunOnLoop(GameObject* train, const TrainTemplateDef& def, RailSegment* start) {
  const TrainDef& d = def.train;
  auto* rails = train->AddComponent<RailTrain>();
  std::vector<Ref<Rigidbody>> wheels;
  const std::vector<Transform*> cars(train->transform()->children().begin(), train->transform()->children().end());
  for (Transform* car : cars) {
    const float offset = car->localPosition().z;
    auto* body = car->gameObject()->AddComponent<Rigidbody>();
    body->mass = car->gameObject()->name == "Engine" ? d.engineMass : d.coachMass;
    body->drag = 0.0f;
    const int part = rails->AddBody(body, offset, 0.0f);
    for (Transform* child : std::vector<Transform*>(car->children().begin(), car->children().end())) {
      if (child->gameObject()->name != "WheelSet") continue;
      auto* wheel = child->gameObject()->AddComponent<Rigidbody>();
      wheel->mass = d.wheelMass * 0.5f;  // one axle of a bogie
      wheel->drag = 0.0f;
      wheel->angularDrag = 0.0f;
      wheel->maxAngularVelocity = 50.0f;
      rails->AddWheel(wheel, d.wheelRadius, offset + child->localPosition().z, part);
      wheels.emplace_back(wheel);
    }
  }
  rails->bufferMargin = EngineLength(d) * 0.5f;
  rails->PlaceOnTrack(start, kLoopLength * 0.5);
  auto* drive = train->AddComponent<MenuTrainMovement>();
  drive->_WheelRigidBodys = std::move(wheels);
  drive->_iConstantForMoveVelocity = kShowTrainTorque;
  drive->currentMaxSpeed = kShowTrainMaxSpeed;
}

// The information panel of one train: its figures as worked out from its definition.
GameObject* InfoPanel(Canvas* canvas, int index, const TrainTemplateDef& def) {
  const TrainFigures figures = WorkOutTrainFigures(def.train);
  GameObject* panel = MakePanel(canvas, "TrainInfo" + std::to_string(index), UiPlace::At(UiAnchor::Left, {40, 20}, {380, 330}),
                                kPanelSoft, 18.0f)
                          ->gameObject();
  MenuLabel(panel, "TrainName", UiPlace::At(UiAnchor::Top, {0, -16}, {350, 50}), def.train.name, 34, kGold);
  auto row = [&](const char* name, const std::string& label, const std::string& value, float y) {
    MenuLabel(panel, std::string(name) + "Label", UiPlace::At(UiAnchor::TopLeft, {22, y}, {200, 36}), label, 24, kMuted,
              TextAlign::MiddleLeft, false);
    MenuLabel(panel, name, UiPlace::At(UiAnchor::TopRight, {-22, y}, {180, 36}), value, 26, kWhite, TextAlign::MiddleRight);
  };
  row("TopSpeed", "Top speed", std::to_string(figures.topSpeed), -80.0f);
  row("Acceleration", "0 to 40", fmt::format("{:.1f} s", figures.secondsTo40), -124.0f);
  row("Coaches", "Coaches", std::to_string(def.train.coachCount), -168.0f);
  row("Engine", "Engine", EngineKind(def.train.engineShape), -212.0f);
  MenuLabel(panel, "Ownership", UiPlace::At(UiAnchor::Bottom, {0, 18}, {340, 40}), "", 28, kGreen);
  return panel;
}

}  // namespace

void BuildTrainSelectionScene(Scene&) {
  GlobalVariables::mCurrentScene = eCURRENT_SCENE::TrainSelection;
  CreatePersistentManagers();
  SoundControllerTemplate(ClipNames::kMenuBG)();
  const TrainCatalog& catalog = GameTrains();
  const int count = static_cast<int>(catalog.trains.size());
  const ThemeDef& theme = Theme();
  BuildYard(theme, count);
  PlaceSkyClouds(theme);
  DisplayTrainMeshes meshes;

  // The self-driving show train: the flagship of the row, round its own loop.
  if (count > 0) {
    const std::vector<RailSegment*> loop = BuildShowLoop(theme);
    const TrainTemplateDef& flagship = catalog.trains.back();
    GameObject* show = BuildDisplayTrain(flagship, &meshes);
    show->name = "MenuTrain";
    RunOnLoop(show, flagship, loop.front());
  }

  // The camera first: the page finds it when it starts.
  GameObject* staticPose = GameObject::Create("TrainSelectionStaticPos");
  staticPose->transform()->SetPosition(Vec3(-12.0f, 6.0f, 30.0f));
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition(Vec3(-12.0f, 6.0f, 30.0f));
  cam->transform()->LookAt(Vec3(0.0f, 2.0f, 0.0f));
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 50.0f;
  camera->clearFlags = CameraClearFlags::Skybox;
  auto* view = cam->AddComponent<TrainSelectionCamera>();
  view->_StaticPos = staticPose->transform();

  // The row: train i on its own track, nose at the buffer stops, with its camera anchor beside and in
  // front of the cab and the point the camera looks at on the engine.
  // Equal parts of the trains (wheel sets, lamps, bodies of one look) are one mesh each; every train
  // also has a merged stand-in that the page shows while the train is far from the camera.
  std::vector<Ref<SelectionTrainScript>> scripts;
  for (int i = 0; i < count; ++i) {
    const TrainTemplateDef& def = catalog.trains[static_cast<size_t>(i)];
    GameObject* slot = GameObject::Create("SelectionTrain" + std::to_string(i));
    slot->transform()->SetPosition(Vec3(static_cast<float>(i) * kTrainSpacing, 0.0f, 0.0f));
    const float nose = EngineLength(def.train) * 0.5f;
    GameObject* train = BuildDisplayTrain(def, &meshes);
    GameObject* standIn = BuildDisplayTrainStandIn(def);
    for (GameObject* model : {train, standIn}) {
      model->transform()->SetParent(slot->transform(), false);
      model->transform()->SetLocalPosition(Vec3(0.0f, 0.0f, 26.0f - nose));
    }
    GameObject* anchor = GameObject::Create("TrainFrontViewCameraPos", slot->transform());
    anchor->transform()->SetLocalPosition(Vec3(7.5f, 3.4f, 40.0f));
    GameObject* look = GameObject::Create("TrainEngineTarget", slot->transform());
    look->transform()->SetLocalPosition(Vec3(0.0f, 2.0f, 22.0f - nose));
    auto* script = slot->AddComponent<SelectionTrainScript>();
    script->TrainFrontViewCameraPos = anchor->transform();
    script->TrainEngineTarget = look->transform();
    script->_startPos = anchor->transform()->localPosition();
    script->detail = train;
    script->standIn = standIn;
    script->ShowDetail(i <= TrainSelectionHandler::kDetailReach);
    scripts.emplace_back(script);
  }

  Canvas* canvas = MakeCanvas("TrainSelectionCanvas", 0);
  view->trainSelectionUI = canvas->gameObject();
  auto* page = canvas->gameObject()->AddComponent<TrainSelectionHandler>();
  page->_cameraScr = view;
  page->_selectionTrainScrs = scripts;
  page->shareAddress = GameMenuContent().menu.links.gamePage;
  // The video unlock watches the game's rewarded adverts unless a test installed its own service.
  static AdRewardedVideo adverts;
  if (!TrainSelectionHandler::rewardedVideo) TrainSelectionHandler::rewardedVideo = &adverts;
  Ref<TrainSelectionHandler> ref(page);
  ClickFn click = [ref](const std::string& name) {
    if (TrainSelectionHandler* p = ref.get()) p->OnClick(name);
  };

  PageTitle(canvas, "CHOOSE YOUR TRAIN");
  for (int i = 0; i < count; ++i) {
    const TrainTemplateDef& def = catalog.trains[static_cast<size_t>(i)];
    page->TrainCost.push_back(def.train.price);
    page->TEX_TRAIN_INFO.emplace_back(InfoPanel(canvas, i, def));
  }

  Button* back = MenuRoundButton(canvas, "BTN_BACK", UiPlace::At(UiAnchor::TopLeft, {28, -28}, {84, 84}), "back", kPlate, click);
  back->cancelButton = true;
  page->_totalCoins = CoinPill(canvas, "CoinsPill", UiPlace::At(UiAnchor::TopRight, {-28, -34}, {250, 64}), "TEX_COINS_PLUS", click);
  page->BTN_LEFT_ARROW =
      MenuRoundButton(canvas, "BTN_LEFT_ARROW", UiPlace::At(UiAnchor::Left, {440, 0}, {96, 96}), "back", kPlate, click)->gameObject();
  page->BTN_RIGHT_ARROW =
      MenuRoundButton(canvas, "BTN_RIGHT_ARROW", UiPlace::At(UiAnchor::Right, {-40, 0}, {96, 96}), "forward", kPlate, click)
          ->gameObject();
  page->BTN_PLAY = MenuWideButton(canvas, "BTN_PLAY", UiPlace::At(UiAnchor::Bottom, {0, 40}, {340, 92}), "play", "PLAY", kGreen, click)
                       ->gameObject();
  Button* buy = MenuWideButton(canvas, "BTN_BUY", UiPlace::At(UiAnchor::Bottom, {0, 40}, {340, 92}), "coin", "BUY", kOrange, click);
  page->BTN_BUY = buy->gameObject();
  page->_trainCost = MenuLabel(buy, "TrainPrice", UiPlace::At(UiAnchor::Top, {0, 36}, {300, 36}), "", 28, kGold);
  page->TEX_LOCK =
      MakePanel(canvas, "TEX_LOCK", UiPlace::At(UiAnchor::Bottom, {0, 215}, {0, 0}), Vec4(0.0f))->gameObject();
  MenuRoundButton(page->TEX_LOCK.get(), "LockIcon", UiPlace::Centered({80, 80}, {0, 0}), "lock", kGrey, {})->interactable = false;
  page->BTN_UNLOCK_FB = MenuWideButton(canvas, "BTN_UNLOCK_FB", UiPlace::At(UiAnchor::BottomRight, {-40, 40}, {300, 80}), "share",
                                       "SHARE TO UNLOCK", kBlue, click, 22)
                            ->gameObject();
  Button* video = MenuWideButton(canvas, "BTN_VideoUnlock", UiPlace::At(UiAnchor::BottomRight, {-40, 136}, {300, 80}), "video", "",
                                 kGreen, click, 20);
  page->BTN_VideoUnlock = video->gameObject();
  Text* notice = MenuLabel(canvas, "Notice", UiPlace::At(UiAnchor::Bottom, {0, 270}, {900, 40}), "", 26, kWhite);
  page->noticeText = notice;
  GameObject* noMoney = MenuLabel(canvas, "NotEnoughMoney", UiPlace::At(UiAnchor::Bottom, {0, 310}, {600, 40}),
                                  "Not enough coins", 26, kRed)
                            ->gameObject();
  page->notEnoughMoneyText = noMoney;

  GameObject* popup = nullptr;
  RectTransform* panel = MenuPopUpPanel(canvas, "SharePopUp", {620, 340}, "SHARE TO UNLOCK", kBlue, &popup);
  MenuLabel(panel, "ShareText", UiPlace::At(UiAnchor::Top, {0, -90}, {560, 110}),
            "Share Rail Express with a friend: we copy the game's address for you to paste. The train on show is yours.",
            24, kWhite, TextAlign::MiddleCenter, false)
      ->wrap = true;
  MenuWideButton(panel, "BTN_share_FB", UiPlace::At(UiAnchor::Bottom, {-140, 30}, {250, 76}), "share", "COPY LINK", kGreen, click, 22);
  Button* close =
      MenuWideButton(panel, "BTN_close_FB", UiPlace::At(UiAnchor::Bottom, {140, 30}, {250, 76}), "back", "CLOSE", kGrey, click, 22);
  close->cancelButton = true;
  page->sharepopup = popup;
  PlaceTrainSelectionEffects(canvas->gameObject());
}

}  // namespace rx
