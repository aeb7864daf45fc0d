#include "scenes/EndlessScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "level/LevelData.h"
#include "level/LightsCue.h"
#include "platform/audio/AudioClips.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyMaterial.h"
#include "scenes/EndlessTrack.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelEffects.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelRoute.h"
#include "scenes/LevelUi.h"
#include "scenes/SoundControllerTemplate.h"
#include "scenes/TrainCatalog.h"
#include "state/GlobalVariables.h"
#include "state/LevelManager.h"
#include "train/PatternController.h"
#include "train/PatternLighting.h"
#include "train/PatternManager.h"
#include "train/PatternScript.h"
#include "train/ValueHandler.h"

namespace rx {

namespace {

// Where along a section its entry volumes lie (units from its start): first the boundary, then the
// chaining volume, both inside the stretch kept clear for them (kSectionEntry).
constexpr float kBoundaryAt = 3.0f;
constexpr float kChainingAt = 30.0f;
constexpr float kEntryVolumeLength = 4.0f;
// The start track: platform ends this far apart from the track's ends, and how far the track runs on
// past the platform before the first section.
constexpr float kStartTrackBehind = 20.0f;
constexpr float kStartTrackAhead = 60.0f;
constexpr float kStartPlatformSpare = 20.0f;

std::vector<std::string> lastErrors;

// A trigger box over the track of `route` from `from` to `to` (units along it), under `parent`.
BoxCollider* TrackVolume(const LevelRoute& route, Transform* parent, const std::string& name, float from, float to) {
  GameObject* go = GameObject::Create(name, parent);
  const float mid = (from + to) * 0.5f;
  go->transform()->SetLocalPosition(route.PoseAt(mid).position);
  go->transform()->SetLocalRotation(route.UprightAt(mid));
  auto* box = go->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = Vec3(8.0f, 10.0f, to - from);
  box->center = Vec3(0.0f, 3.5f, 0.0f);
  return box;
}

SkyMaterialPtr SkyOf(const ThemeDef& theme) {
  auto sky = std::make_shared<SkyMaterial>();
  sky->name = "Sky_" + theme.name;
  sky->zenithColor = theme.skyZenith;
  sky->horizonColor = theme.skyHorizon;
  sky->groundColor = theme.skyGround;
  sky->exponent = theme.skyExponent;
  return sky;
}

// A section's light rig: its sun, and its fog and ambient light applied when the rig is switched on.
GameObject* LightRig(const ThemeDef& theme, int id) {
  GameObject* rig = GameObject::Create("PatternLights_" + std::to_string(id));
  rig->transform()->SetRotation(FromEuler(Vec3(theme.sunPitch, theme.sunYaw, 0.0f)));
  auto* sun = rig->AddComponent<Light>();
  sun->type = LightType::Directional;
  sun->color = theme.sunColor;
  sun->intensity = theme.sunIntensity;
  sun->shadows = LightShadows::Soft;
  sun->shadowStrength = 0.7f;
  auto* air = rig->AddComponent<PatternLighting>();
  air->fogColor = theme.fogColor;
  air->fogStartDistance = theme.fogStart;
  air->fogEndDistance = theme.fogEnd;
  air->ambientSkyColor = theme.ambientSky;
  air->ambientGroundColor = theme.ambientGround;
  air->ambientIntensity = theme.ambientIntensity;
  return rig;
}

// The line the run starts on: a buffer stop, the start platform holding the longest train, and a
// stretch of track on to the first section, in the first section's look.
LevelDef StartTrack(const LevelDef& first, const TrainCatalog& trains) {
  LevelDef def;
  def.file = "(the endless start track)";
  def.name = "Endless";
  def.theme = first.theme;
  def.seed = first.seed + 101;
  def.openEnd = true;
  StationDef start;
  start.name = "Start";
  start.side = PlatformSide::Left;
  start.platformLength = std::ceil(std::max(60.0f, trains.LongestTrain()) + kStartPlatformSpare);
  start.at = kStartTrackBehind + start.platformLength * 0.5f;
  start.passengers = 5;
  def.stations = {start};
  TrackPieceDef straight;
  straight.length = start.PlatformEnd() + kStartTrackAhead;
  def.route.pieces = {straight};
  return def;
}

// One section under its own root at the origin, with everything the pattern manager resets.
PatternScript* BuildSection(const LevelDef& section, const ThemeDef& theme, const TrainCatalog& trains, int id) {
  GameObject* root = GameObject::Create("Pattern_" + std::to_string(id));
  LevelWorld world = BuildLevelWorld(section, theme, trains, root->transform());
  const LevelRoute route(section.route);
  auto* pattern = root->AddComponent<PatternScript>();

  GameObject* tail = GameObject::Create("Tail", root->transform());
  GameObject* head = GameObject::Create("Head", root->transform());
  // The next section's rails start kRailTop above its origin, where this section's rails end. A section
  // ends at the height it starts (its file is checked to the millimetre), so the joint is put at that
  // height exactly and no rounding adds up from section to section.
  head->transform()->SetLocalPosition(Vec3(world.end.position.x, 0.0f, world.end.position.z));
  pattern->tail = tail->transform();
  pattern->head = head->transform();

  TrackVolume(route, world.volumes, "SectionStart", kBoundaryAt, kBoundaryAt + kEntryVolumeLength)
      ->gameObject()
      ->AddComponent<ValueHandler>();
  BoxCollider* chaining = TrackVolume(route, world.volumes, "NextPattern", kChainingAt, kChainingAt + kEntryVolumeLength);
  chaining->gameObject()->AddComponent<PatternController>();
  // Armed by the pattern manager once the section is in place.
  chaining->SetEnabled(false);
  pattern->nextPatternGenerate = chaining->transform();

  pattern->_scrTrackChange = world.switches;
  pattern->_AIWayPointMovement = world.computerTrains;
  pattern->_AISignalHandler = world.signals;
  pattern->_RoadCrossingInfo = world.roadCrossings;
  pattern->carStarts = world.carStarts;
  pattern->walkerStarts = world.walkerStarts;
  if (!world.stations.empty()) {
    const LevelStationParts& station = world.stations.front();
    pattern->_stationInfo._StationTrigger = station.stopVolume;
    pattern->_stationInfo._StationStopPoint = station.stopPoint;
    pattern->_stationInfo._StationRoadBlocker = station.blocker;
    for (GameObject* p : station.passengers) pattern->_characterInfo.push_back({p, Vec3(0.0f)});
  }
  return pattern;
}

// The scene plays the endless mode whatever way it was entered: the tutorial and the numbered levels'
// timer must not run in it, and the race's rules must not apply.
void EnterEndlessMode() {
  if (!GlobalVariables::isEndlessMode || GlobalVariables::isSinglePlayerMode || GlobalVariables::isMultiPlayerMode) {
    Debug::Log(fmt::format("{}: entered with the mode flags single {}, endless {}, race {}; playing the endless mode",
                           kEndlessSceneName, GlobalVariables::isSinglePlayerMode ? "on" : "off",
                           GlobalVariables::isEndlessMode ? "on" : "off",
                           GlobalVariables::isMultiPlayerMode ? "on" : "off"));
  }
  GlobalVariables::isEndlessMode = true;
  GlobalVariables::isSinglePlayerMode = false;
  GlobalVariables::isMultiPlayerMode = false;
}

}  // namespace

void BuildEndlessScene(const EndlessTrackDef& track, const TrainCatalog& trains) {
  const int first = std::min<int>(PatternManager::kStartPattern, static_cast<int>(track.sections.size()) - 1);
  const LevelDef start = StartTrack(track.sections[static_cast<size_t>(first)], trains);

  // The UI first: the level controller finds its pop-ups by name, first in scene order. Its countdown
  // is the time for one leg, given afresh at every station.
  LevelDef run = start;
  run.time = track.legSeconds;
  LevelUiObjects ui = BuildLevelUi(run);
  Instantiate(SoundControllerTemplate(ClipNames::kPlayBG));

  // One sky and light rig per section.
  std::vector<const ThemeDef*> themes;
  std::vector<SkyMaterialPtr> skies;
  std::vector<Ref<GameObject>> rigs;
  for (size_t id = 0; id < track.sections.size(); ++id) {
    const ThemeDef* theme = FindSectionTheme(track.sections[id].theme);
    themes.push_back(theme);
    skies.push_back(SkyOf(*theme));
    rigs.emplace_back(LightRig(*theme, static_cast<int>(id)));
  }
  RenderSettings::Current().skybox = skies[static_cast<size_t>(first)];

  CameraSmoothFollowWithRotation* follow = BuildStartViews(start, trains);
  PlaceSkyClouds(*themes[static_cast<size_t>(first)]);
  std::vector<Ref<GameObject>> weather;
  for (const char* name : {"Snow", "Rain_Drop"}) {
    GameObject* effect = GameObject::Find(name);
    // The weather travels with the camera: the world is moved back under it now and then, and
    // particles left where they were born would jump away.
    if (auto* particles = effect ? effect->GetComponent<ParticleSystem>() : nullptr) particles->worldSpace = false;
    weather.emplace_back(effect);
  }

  GameObject* startRoot = GameObject::Create("StartTrack");
  LevelWorld startWorld = BuildLevelWorld(start, *themes[static_cast<size_t>(first)], trains, startRoot->transform());

  std::vector<Ref<PatternScript>> patterns;
  for (size_t id = 0; id < track.sections.size(); ++id) {
    PatternScript* pattern = BuildSection(track.sections[id], *themes[id], trains, static_cast<int>(id));
    // Built at the origin, then put in place: the first section at the end of the start track, every
    // other one out of sight until it is chained.
    const Vec3 at = static_cast<int>(id) == first ? startWorld.end.position - Vec3(0.0f, LevelRoute::kRailTop, 0.0f)
                                                  : PatternManager::kParkedPosition;
    pattern->transform()->SetPosition(at);
    patterns.emplace_back(pattern);
  }

  auto* manager = GameObject::Create("PatternManager")->AddComponent<PatternManager>();
  manager->PatternsGeneration = track.generation;
  manager->Patterns = patterns;
  manager->skyboxes = skies;
  manager->lights = rigs;
  for (const ThemeDef* theme : themes) manager->darkSections.push_back(theme->Dark());
  // The lights button calls for the head lights in the dark sections, as on a night level.
  if (GameObject* button = GameObject::Find("Light")) {
    if (auto* cue = button->GetComponent<LightsCue>()) {
      cue->darkNow = [] {
        const PatternManager* sections = PatternManager::Instance();
        return sections && sections->ShownSectionIsDark();
      };
    }
  }
  manager->particles = weather;
  manager->startTrack = startRoot;

  // Route records: the start platform's passengers board at the start; the sections bring the rest.
  auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  for (GameObject* p : startWorld.stations.front().passengers) level->_characterInStation.push_back({p, true});
  // The run's record: the level number the menus left stays as it is, the countdown is one leg's, and
  // there are no stops to count down and no star or coin targets.
  LevelInfo info;
  info._LevelNo = GlobalVariables::iCurrentLevel;
  info._LevelSec = track.legSeconds;
  GameObject::Create("LevelData")->AddComponent<LevelData>()->_levelInfo = {info};

  BuildLevelRun(ui, follow, startWorld.spawn, start.stations.front().side == PlatformSide::Left, trains);
}

bool BuildEndless() {
  EnterEndlessMode();
  lastErrors.clear();
  std::vector<std::string> errors;
  const TrainCatalog& trains = GameTrains();
  errors.insert(errors.end(), GameThemes().errors.begin(), GameThemes().errors.end());
  errors.insert(errors.end(), trains.errors.begin(), trains.errors.end());
  const std::vector<std::string> themeErrors = EndlessThemeErrors();
  errors.insert(errors.end(), themeErrors.begin(), themeErrors.end());
  EndlessTrackLoad load;
  if (errors.empty()) {
    LevelRules rules = GameLevelRules();
    for (const std::string& name : EndlessThemes().Names()) rules.themes.push_back(name);
    load = LoadEndlessTrack(DataPath("endless"), rules);
    errors.insert(errors.end(), load.errors.begin(), load.errors.end());
  }
  if (!errors.empty()) {
    for (const std::string& e : errors) Debug::LogError(e);
    Debug::LogError(fmt::format("{} was not built: its content has errors", kEndlessSceneName));
    BuildLevelErrorUi("The endless track could not be loaded", errors);
    lastErrors = std::move(errors);
    return false;
  }
  BuildEndlessScene(*load.track, trains);
  return true;
}

const std::vector<std::string>& LastEndlessBuildErrors() { return lastErrors; }

void RegisterEndlessScene() {
  SceneRegistry::Register(kEndlessSceneName, [](Scene&) { BuildEndless(); });
}

}  // namespace rx
