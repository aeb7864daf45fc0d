#pragma once
// The numbered levels: scene "LevelN" is built from data/levels/levelNN.json.
//
// A level scene holds, in creation order: the in-level UI (LevelUi), the sound controller, the sky,
// fog and sun of the level's theme, the main camera with the driving camera component and the weather
// effects ("Snow", "Rain_Drop"), the ground and scenery, the track (one RailSegment per track piece,
// with ballast, sleepers and rails), the stations (platform, shelter, building, passengers, the
// platform-zone "StationStop" volume and the station-side volume with its aim point), the speed limits
// with their signs, the level crossings (horn zone, gate volume and arms), tunnels, weather and static
// camera volumes, the opening viewpoints "Pos1" … "Pos3" and "BridgeView_1", the route records
// ("LevelManager", "LevelData"), "LevelEnabler", "GamePlayManager" and last "TrainManager", which
// spawns the selected train at the start platform when the scene wakes.
//
// The file is read and validated before the first object is made: a bad file builds only a page
// naming its problems (and logs each), never part of a level.
#include <string>
#include <vector>

#include "scenes/LevelFile.h"
#include "scenes/LevelTheme.h"
#include "scenes/TrainTemplates.h"

namespace rx {

class Scene;

// The game's themes (DataPath("themes.json")), read on first use; errors are logged once.
const ThemeLoad& GameThemes();
// What levels are checked against: the game's themes and trains.
LevelRules GameLevelRules();
// Reads and validates level `number` from the data folder.
LevelLoad LoadGameLevel(int number);

// Where a level's train stands at the start: the engine's centre, this far along the route.
float StartDistance(const LevelDef& level);

// Builds a valid level into the scene being built (call inside a build scope, as scene builders are).
void BuildLevelScene(const LevelDef& level, const ThemeDef& theme, const TrainCatalog& trains);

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
