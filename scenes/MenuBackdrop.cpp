#include "scenes/MenuBackdrop.h"

#include <algorithm>
#include <random>

#include "platform/physics/PathMover.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/RenderSettings.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelEffects.h"
#include "scenes/LevelMeshes.h"
#include "scenes/LevelRoute.h"
#include "scenes/Scenery.h"
#include "scenes/TrainTemplates.h"

namespace rx {
namespace {

constexpr float kRail = LevelRoute::kRailTop;
constexpr float kLineHalf = 420.0f;    // the line runs from -420 to +420
constexpr float kRunHalf = 230.0f;     // out of sight this far either way: a run ends right, the next starts left
constexpr float kPlatformNear = 2.2f;  // platform edge from the line's centre
constexpr float kPlatformDepth = 7.0f;
constexpr float kPlatformLength = 90.0f;

const ThemeDef& Theme() {
  static const ThemeDef fallback;
  const ThemeLoad& themes = GameThemes();
  const ThemeDef* meadow = themes.Find("meadow");
  return meadow ? *meadow : (themes.themes.empty() ? fallback : themes.themes.front());
}

GameObject* Pose(const char* name, const Vec3& at, const Vec3& lookAt) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(at);
  go->transform()->LookAt(lookAt);
  return go;
}

void BuildLight(const ThemeDef& t) {
  RenderSettings& look = RenderSettings::Current();
  look.fog = true;
  look.fogColor = t.fogColor;
  look.fogStartDistance = 80.0f;
  look.fogEndDistance = 620.0f;
  look.ambientSkyColor = t.ambientSky;
  look.ambientGroundColor = t.ambientGround;
  look.ambientIntensity = t.ambientIntensity;
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(FromEuler(Vec3(38.0f, -30.0f, 0.0f)));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->color = t.sunColor;
  light->intensity = t.sunIntensity;
  light->shadows = LightShadows::Soft;
  light->shadowStrength = 0.6f;
}

void BuildGroundAndLine(const ThemeDef& t) {
  GameObject* ground = GameObject::Create("Ground");
  auto* r = ground->AddComponent<MeshRenderer>(Meshes::Plane(Vec2(1800.0f, 1800.0f)), MakeMaterial(t.ground, "MenuGround"));
  r->castShadows = false;

  MeshBuilder line;
  line.Box(Vec3(0.0f, 0.22f, 0.0f), Vec3(kLineHalf * 2.0f, 0.44f, 4.4f), t.ballast);
  line.Box(Vec3(0.0f, 0.47f, 0.0f), Vec3(kLineHalf * 2.0f, 0.06f, 3.0f), Shade(t.ballast, 0.9f));
  for (float x = -kLineHalf; x <= kLineHalf; x += 0.75f) line.Box(Vec3(x, 0.5f, 0.0f), Vec3(0.26f, 0.1f, 2.5f), t.sleeper);
  for (float z : {-0.75f, 0.75f}) line.Box(Vec3(0.0f, kRail - 0.07f, z), Vec3(kLineHalf * 2.0f, 0.14f, 0.08f), t.rail);
  MakeMeshObject("Line", nullptr, line.Build("MenuLine"));
}

void BuildStation(const ThemeDef& t) {
  MeshBuilder b;
  const float zMid = kPlatformNear + kPlatformDepth * 0.5f;
  b.Box(Vec3(0.0f, kPlatformTop * 0.5f + 0.3f, zMid), Vec3(kPlatformLength, kPlatformTop + 0.6f, kPlatformDepth), t.platform);
  b.Box(Vec3(0.0f, kPlatformTop + 0.61f, kPlatformNear + 0.25f), Vec3(kPlatformLength, 0.02f, 0.5f), Vec4(0.95f, 0.8f, 0.1f, 1));
  // The shelter opens towards the line (-Z); props face +Z, so they turn round.
  const Quat facing = AngleAxis(180.0f, Vectors::up);
  AddShelter(b, TRS(Vec3(-8.0f, kPlatformTop + 0.6f, kPlatformNear + kPlatformDepth - 2.0f), facing * AngleAxis(90.0f, Vectors::up)),
             22.0f, t);
  for (float x = -40.0f; x <= 40.0f; x += 20.0f) {
    AddLampPost(b, TRS(Vec3(x, kPlatformTop + 0.6f, kPlatformNear + kPlatformDepth - 0.6f), facing));
  }
  AddStationBuilding(b, TRS(Vec3(18.0f, 0.0f, kPlatformNear + kPlatformDepth + 8.0f), facing), t);
  MakeMeshObject("Station", nullptr, b.Build("MenuStation"));
}

void BuildCountryside(const ThemeDef& t) {
  std::mt19937 rng(20240611u);  // the same picture every time
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  MeshBuilder trees, houses, hills;
  const std::vector<std::string>& kinds = t.treeKinds.empty() ? std::vector<std::string>{"broadleaf"} : t.treeKinds;
  for (int i = 0; i < 170; ++i) {
    const float x = -260.0f + 520.0f * u(rng);
    // Behind the station, and a thinner band in front of the camera's side of the line.
    const bool far = u(rng) < 0.78f;
    const float z = far ? 30.0f + 160.0f * u(rng) : -40.0f - 120.0f * u(rng);
    if (std::fabs(x - 18.0f) < 14.0f && z > 14.0f && z < 40.0f) continue;  // the station building's yard
    const float s = 0.8f + 0.6f * u(rng);
    const std::string& kind = kinds[static_cast<size_t>(u(rng) * static_cast<float>(kinds.size())) % kinds.size()];
    AddTree(trees, kind, TRS(Vec3(x, 0.0f, z), AngleAxis(360.0f * u(rng), Vectors::up), Vec3(s)), t, rng);
  }
  for (int i = 0; i < 9; ++i) {
    const float x = -200.0f + 400.0f * u(rng);
    const float z = 60.0f + 90.0f * u(rng);
    AddHouse(houses, TRS(Vec3(x, 0.0f, z), AngleAxis(180.0f + 40.0f * (u(rng) - 0.5f), Vectors::up)), t, rng);
  }
  const std::vector<Vec4>& hillColours = t.hills.empty() ? std::vector<Vec4>{t.ground} : t.hills;
  for (int i = 0; i < 14; ++i) {
    const float x = -700.0f + 100.0f * static_cast<float>(i) + 40.0f * u(rng);
    const float r = 70.0f + 60.0f * u(rng);
    hills.Add(UnitSphere(), TRS(Vec3(x, -r * 0.55f, 420.0f + 80.0f * u(rng)), QuatIdentity(), Vec3(r * 2.2f, r * 1.4f, r * 1.6f)),
              hillColours[static_cast<size_t>(i) % hillColours.size()]);
  }
  // The title's low view looks along the line to the right: a wood on the camera's side of the line
  // and hills on that horizon keep the empty field out of its picture. Drawn from a generator of its
  // own, so the rest of the countryside stays as it was.
  std::mt19937 alongRng(20261225u);
  for (int i = 0; i < 80; ++i) {
    const bool farOff = i % 3 != 0;  // two in three far along the line, small on the horizon
    const float x = farOff ? 90.0f + 330.0f * u(alongRng) : 30.0f + 60.0f * u(alongRng);
    const float z = farOff ? -6.0f - 40.0f * u(alongRng) : -24.0f - 30.0f * u(alongRng);
    const float s = 0.85f + 0.6f * u(alongRng);
    const std::string& kind = kinds[static_cast<size_t>(u(alongRng) * static_cast<float>(kinds.size())) % kinds.size()];
    AddTree(trees, kind, TRS(Vec3(x, 0.0f, z), AngleAxis(360.0f * u(alongRng), Vectors::up), Vec3(s)), t, alongRng);
  }
  for (int i = 0; i < 7; ++i) {
    const float z = -200.0f + 70.0f * static_cast<float>(i) + 25.0f * u(alongRng);
    const float r = 60.0f + 50.0f * u(alongRng);
    hills.Add(UnitSphere(), TRS(Vec3(470.0f + 60.0f * u(alongRng), -r * 0.3f, z), QuatIdentity(), Vec3(r * 1.6f, r * 1.2f, r * 2.4f)),
              hillColours[static_cast<size_t>(i + 1) % hillColours.size()]);
  }
  // Only the line, the station and the train cast shadows: the countryside's would cost the software
  // renderer a frame's worth of time and fall where the pages cover them anyway.
  for (GameObject* go : {MakeMeshObject("Trees", nullptr, trees.Build("MenuTrees"), nullptr, SceneryLayer::kTrees),
                         MakeMeshObject("Houses", nullptr, houses.Build("MenuHouses"), nullptr, SceneryLayer::kHouses),
                         MakeMeshObject("Hills", nullptr, hills.Build("MenuHills"))}) {
    if (auto* r = go->GetComponent<MeshRenderer>()) r->castShadows = false;
  }
}

Behaviour* BuildTrain(int trainIndex) {
  const TrainCatalog& trains = GameTrains();
  if (trains.trains.empty()) return nullptr;
  const size_t index = static_cast<size_t>(std::clamp(trainIndex, 0, static_cast<int>(trains.trains.size()) - 1));
  GameObject* train = BuildDisplayTrain(trains.trains[index]);
  // It waits at the platform, then leaves to the right; later runs come in from far on the left.
  const Vec3 platform(-6.0f, kRail, 0.0f);
  train->transform()->SetPosition(platform);
  train->transform()->SetRotation(AngleAxis(90.0f, Vectors::up));
  auto* mover = train->AddComponent<PathMover>();
  mover->points = {platform, Vec3(kRunHalf, kRail, 0.0f)};
  mover->speed = 16.0f;
  mover->orientToPath = true;
  mover->playOnStart = true;
  Ref<PathMover> self(mover);
  mover->onPathComplete = [self] {
    PathMover* m = self.get();
    if (!m) return;
    m->points.front() = Vec3(-kRunHalf, kRail, 0.0f);
    m->ResetToStart();
    m->StartMove();
  };
  mover->SetEnabled(false);
  return mover;
}

}  // namespace

MenuBackdrop BuildMenuBackdrop(int trainIndex) {
  const ThemeDef& t = Theme();
  BuildLight(t);
  BuildGroundAndLine(t);
  BuildStation(t);
  BuildCountryside(t);
  PlaceSkyClouds(t);
  MenuBackdrop out;
  out.trainMover = BuildTrain(trainIndex);
  out.startPose = Pose("CameraStartPose", Vec3(46.0f, 34.0f, -92.0f), Vec3(0.0f, 2.0f, 10.0f))->transform();
  // Looking down across the line, so the train and the station sit in the band between the game's
  // name and the mode tiles.
  out.menuPose = Pose("MenuCameraPose", Vec3(8.0f, 10.0f, -34.0f), Vec3(-2.0f, 0.0f, -8.0f))->transform();
  out.settingsPose = Pose("SettingsCameraPose", Vec3(-18.0f, 2.6f, -11.0f), Vec3(4.0f, 2.2f, 3.0f))->transform();
  return out;
}

}  // namespace rx
