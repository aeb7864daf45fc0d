#pragma once
// The numbered levels: scene "LevelN" is built from data/levels/levelNN.json.
//
// A level scene holds, in creation order: the in-level UI (LevelUi), the sound controller, the sky,
// fog and sun of the level's theme (its night look for a night level), the main camera with the
// driving camera component and the weather effects ("Snow", "Rain_Drop"), the ground and scenery, the
// track (one RailSegment per track piece, with ballast, sleepers and rails), the stations (platform,
// shelter, building, passengers, the platform-zone "StationStop" volume and the station-side volume
// with its aim point), the speed limits with their signs, the level crossings (a road's horn zone,
// gate volume and arms and its waiting cars; a footpath's horn zone and the crowd that crosses it),
// tunnels, bridges, a theme's open water, weather and static camera volumes, after dark the lamps of
// platforms and crossings, the opening viewpoints "Pos1" … "Pos3" and "BridgeView_1", the route
// records ("LevelManager", "LevelData"), "LevelEnabler", "GamePlayManager" and last "TrainManager",
// which spawns the selected train at the start platform when the scene wakes.
//
// The file is read and validated before the first object is made: a bad file builds only a page
// naming its problems (and logs each), never part of a level.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/RailSegment.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelTheme.h"
#include "scenes/LevelUi.h"
#include "scenes/TrainTemplates.h"
#include "state/RouteRecords.h"

namespace rx {

class AIWayPointMovement;
class BoxCollider;
class CameraSmoothFollowWithRotation;
class CarAIEnableOnTrigger;
class CharAIEnableOnTrigger;
class GameObject;
class Scene;
class TrainSignalHandler;
class Transform;

// The game's themes (DataPath("themes.json")), read on first use; errors are logged once.
const ThemeLoad& GameThemes();
// What levels are checked against: the game's themes and trains.
LevelRules GameLevelRules();
// Reads and validates level `number` from the data folder.
LevelLoad LoadGameLevel(int number);

// Where a level's train stands at the start: the engine's centre, this far along the route.
float StartDistance(const LevelDef& level);

// The look a level wears in its theme: the theme's night look for a night level, else the theme.
const ThemeDef& ThemeLook(const LevelDef& level, const ThemeDef& theme);

// Builds a valid level into the scene being built (call inside a build scope, as scene builders are).
void BuildLevelScene(const LevelDef& level, const ThemeDef& theme, const TrainCatalog& trains);

// ---- The parts of a level scene, for builders that put a scene together from several tracks (the
// endless mode): in the order BuildLevelScene makes them, after the UI, the sound and the sky. ----

// One station of a built track.
struct LevelStationParts {
  std::vector<GameObject*> passengers;  // waiting on the platform
  BoxCollider* stopVolume = nullptr;    // the platform zone; none at a start station
  GameObject* stopPoint = nullptr;
  GameObject* blocker = nullptr;
};

// What a built track and its surroundings are made of.
struct LevelWorld {
  Transform* world = nullptr;    // "World": tracks, stations, scenery
  Transform* volumes = nullptr;  // "TriggerVolumes"
  std::vector<TrackInfo> switches;  // the junctions the route takes the diverging way at, in order
  std::vector<LevelStationParts> stations;
  std::vector<LeaveCharacters> leaving;
  std::vector<Ref<AIWayPointMovement>> computerTrains;  // one per guarded crossing
  std::vector<Ref<TrainSignalHandler>> signals;
  std::vector<RoadCrossingInfo> roadCrossings;
  std::vector<Ref<CarAIEnableOnTrigger>> carStarts;
  std::vector<Ref<CharAIEnableOnTrigger>> walkerStarts;
  RailPose end;    // the rails at the route's end, in the parent's space at build time
  RailPose spawn;  // where the train stands at the start (StartDistance)
};

// The opening viewpoints "Pos1" … "Pos3" around the start platform, and the main camera with the
// driving camera component (disabled until the train stands there) and the weather effects.
CameraSmoothFollowWithRotation* BuildStartViews(const LevelDef& level, const TrainCatalog& trains);
// The track of `level` and everything along it, under "World" and "TriggerVolumes" objects below
// `parent` (scene roots when null), laid out from the parent's origin. With `asNeeded` the meshes of
// the track (the route's in stretches, branches, crossing lines) and the scenery's trees, woods and
// poles are left to a SceneryStreamer on "World", which builds them as the cameras come near; else
// they are all built now.
LevelWorld BuildLevelWorld(const LevelDef& level, const ThemeDef& theme, const TrainCatalog& trains, Transform* parent,
                           bool asNeeded = false);
// The level's run, after its route records: "LevelEnabler", "GamePlayManager", the start station's door
// component and last "TrainManager", which spawns the chosen train at `spawn`. A `race` run's level
// controller is a race scene's and its trains are race trains.
void BuildLevelRun(const LevelUiObjects& ui, CameraSmoothFollowWithRotation* follow, const RailPose& spawn,
                   bool doorsOnLeft, const TrainCatalog& trains, bool race = false);

// What a level-like scene (a level, a race track) is built from: the themes and trains every level
// shares, one file as `read` reads it, and the theme that file names. `errors` holds every problem of
// them ("<file>: <path>: <problem>"); empty when all are there.
struct LevelContent {
  LevelLoad load;
  const ThemeDef* theme = nullptr;
  std::vector<std::string> errors;
};
LevelContent ReadLevelContent(const std::function<LevelLoad()>& read);
// For content with errors: logs each of them and that `what` ("Level 3") was not built, and builds the
// error page that says `what` could not be loaded.
void ReportUnbuiltLevel(const std::string& what, const std::vector<std::string>& errors);

// The builder of scene "Level<number>": loads and checks the file, then builds the level or, for a bad
// file, the error page. False when the level was not built.
bool BuildLevel(int number);

// What the last BuildLevel call met, so that a run nobody watches (a measured run, the autoplay) can
// end with the problems instead of showing the error page.
struct LevelBuildReport {
  int level = 0;                    // 0 before any level was built
  std::vector<std::string> errors;  // "<file>: <path>: <problem>"; empty when the level was built
};
const LevelBuildReport& LastLevelBuild();

// Registers "Level1" … for every level file present in data/levels (numbers 1 to 30) and always
// "Level1" to "Level3". Returns the numbers registered.
std::vector<int> RegisterLevelScenes();

}  // namespace rx
