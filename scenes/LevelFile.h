#pragma once
// A level file (data/levels/levelNN.json) read into plain definition structs and validated before a
// single object of the level is built. The builder (LevelBuilder) only ever sees a LevelDef that passed
// validation, so a bad file never shows as half a level.
//
// The format, by example (distances are world units along the track from the route's start, speeds
// in the game's speed units, times in seconds):
//
//   {
//     "level": 1, "name": "Maple Valley", "theme": "meadow", "seed": 7, "night": false,
//     "time": 240, "stops": 1, "xpTarget": 700, "coinTarget": 1500,
//     "route": { "heading": 0, "pieces": [
//         { "type": "straight", "length": 600 },
//         { "type": "curve", "radius": 900, "angle": 12, "grade": 1.5 },
//         { "type": "straight", "length": 220, "structure": "bridge" } ] },
//     "stations": [                      // the first is the start station
//         { "name": "Maple Halt", "at": 160, "side": "left", "platformLength": 150, "passengers": 5 },
//         { "name": "Brookfield", "at": 2450, "side": "left", "passengers": 3,
//           "looks": ["commuter", "suit"] } ],
//     "leaving": [ { "side": "left" }, { "side": "left" } ],
//     "speedLimits": [ { "at": 420, "limit": 80 } ],
//     "crossings": [ { "at": 1300, "hornZone": 160, "traffic": 4 },
//                    { "at": 2100, "kind": "footpath", "traffic": 5 } ],
//     "tunnels": [ { "from": 1700, "to": 1880 } ],
//     "bridges": [ { "from": 2600, "to": 2700 } ],
//     "weather": [ { "at": 900, "kind": "rainOn" }, { "from": 1500, "to": 2400, "kind": "snow" } ],
//     "staticCameras": [ { "from": 1000, "to": 1150, "view": "OnPlaceView" } ],
//     "junctions": [ { "at": 1000, "side": "left", "route": "diverging",
//                      "branch": [ { "type": "straight", "length": 150 } ] } ],
//     "signals": [ { "at": 1900, "angle": 70, "startAt": 1200, "speed": 12 } ]
//   }
//
// A junction stands where one route piece ends and the next begins; the route runs on over the next
// piece and `branch` is the other way, a dead end closed by a buffer stop. `side` is where the diverging
// way leaves to and `route` which of the two ways ("straight" or "diverging") the route continues on.
// A signal guards the crossing at `at` with another line, crossing at `angle` degrees, whose computer
// train (moving at `speed` units a second) is started when the player's train passes `startAt`.
//
// Tunnels and bridges are either whole route pieces ("structure") or stretches of the route ("tunnels",
// "bridges"); pieces next to each other with the same structure make one tunnel or one bridge. A
// "BridgeView_1" stretch that no bridge carries gets a bridge of its own. Weather is given as change
// points ("rainOn" … at a distance) or as stretches ("rain" or "snow" from one distance to another);
// either way it stops inside tunnels. A crossing is a road with gates and waiting cars ("traffic" of
// them) or a footpath ("kind": "footpath") that a crowd of "traffic" walkers crosses ahead of the
// train; both have a horn zone. "night" dresses the level in its theme's night look, where a player
// drives with the head lights on.
//
// Curves turn right for a positive angle (degrees); grades are in percent (rise over run). A station's
// "at" is the middle of its platform. Every field but the level number, time, stops, targets, theme,
// route and stations has a default.
//
// A race track (data/races/raceNN.json, "level" its number) is a level file with a "race" object:
//
//     "race": { "spacing": 14, "start": { "player": 150, "opponent": 150 }, "finish": 2400,
//               "signals": [ { "at": 1300, "redTime": 8, "alertLead": 420 } ] }
//
// The route is the player's line; the computer's line runs beside it, `spacing` to the right (see
// RaceLines.h), with a copy of every junction. The two trains' engines stand at the start distances
// (the computer's across from its distance on the player's line; both default to the start platform's
// spawn point) and race to the finish line across both lines at `finish`. A race signal stands over both
// lines at `at`; the first train to reach its alert volume, `alertLead` before it, turns it red for
// `redTime` seconds. A race track has one station (the start, on the left, away from the computer's
// line), no stops, and no level crossings, tunnels, guarded crossings or bridge views (they would lie
// across the computer's line).
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "scenes/LevelJson.h"
#include "state/Enums.h"
#include "state/RouteRecords.h"

namespace rx {

enum class PlatformSide { Left, Right };
const char* SideName(PlatformSide side);

// Passenger looks by name: "commuter", "dress", "backpacker", "suit", "elderly", "student" (the figure
// templates' order), or -1.
int PassengerLookIndex(const std::string& look);

enum class TrackPieceKind { Straight, Curve };
// What carries the track over a piece: the ground, a tunnel through a hill or a bridge.
enum class TrackStructure { None, Tunnel, Bridge };

struct TrackPieceDef {
  TrackPieceKind kind = TrackPieceKind::Straight;
  float length = 0.0f;  // straight: horizontal length (units)
  float radius = 0.0f;  // curve: radius (units)
  float angle = 0.0f;   // curve: turn in degrees, positive to the right
  float grade = 0.0f;   // percent, positive climbs
  TrackStructure structure = TrackStructure::None;

  // Horizontal length of the piece (a curve's arc).
  float HorizontalLength() const;
  // Length along the rails (the distance unit of the level file).
  float TrackLength() const;
};

struct RouteDef {
  Vec3 start{0.0f, 0.0f, 0.0f};
  float heading = 0.0f;  // degrees; 0 runs along +Z
  std::vector<TrackPieceDef> pieces;

  float Length() const;
};

struct StationDef {
  std::string name;
  float at = 0.0f;               // middle of the platform
  PlatformSide side = PlatformSide::Left;
  float platformLength = 160.0f;
  int passengers = 4;            // figures waiting on the platform
  std::vector<std::string> looks;  // their looks, cycled ("commuter", "suit", …); empty: mixed
  bool building = true;          // a station building behind the platform

  float PlatformStart() const { return at - platformLength * 0.5f; }
  float PlatformEnd() const { return at + platformLength * 0.5f; }
};

// A passenger who gets off at every stop (the level's one list); entry k leaves by door k of its side.
struct LeavingDef {
  PlatformSide side = PlatformSide::Left;
  std::string look;
};

struct SpeedLimitDef {
  float at = 0.0f;   // where the limit starts (the sign stands signLead before it)
  int limit = 60;
};

enum class CrossingKind { Road, Footpath };

struct CrossingDef {
  CrossingKind kind = CrossingKind::Road;
  float at = 0.0f;          // middle of the road or path
  float hornZone = 150.0f;  // the horn zone ends just before the road and is this long
  bool gates = true;        // a road's gate arms that lower as the train approaches (never on a path)
  float roadWidth = 9.0f;   // a footpath's default is kFootpathWidth
  int traffic = 4;          // a road: the cars waiting at it; a footpath: the walkers crossing it
};

inline constexpr float kFootpathWidth = 3.5f;
inline constexpr int kFootpathWalkers = 5;

struct TunnelDef {
  float from = 0.0f;
  float to = 0.0f;
};

struct BridgeDef {
  float from = 0.0f;
  float to = 0.0f;
};

enum class WeatherKind { SnowOn, SnowOff, RainOn, RainOff };
struct WeatherDef {
  float at = 0.0f;
  WeatherKind kind = WeatherKind::RainOn;
};

struct StaticCameraDef {
  float from = 0.0f;
  float to = 0.0f;
  e_CAMERA_MODE view = e_CAMERA_MODE::OnPlaceView;  // DriverView, BridgeView_1 or OnPlaceView
  float side = 14.0f;  // OnPlaceView / BridgeView_1: how far beside the track the camera stands (+ right)
  float height = 6.0f;
};

enum class JunctionWay { Straight, Diverging };

struct JunctionDef {
  float at = 0.0f;                          // the junction point: a route piece boundary
  PlatformSide side = PlatformSide::Left;   // where the diverging way leaves to
  JunctionWay route = JunctionWay::Diverging;  // the way the route continues on
  std::vector<TrackPieceDef> branch;        // the way not taken, from the junction point to its buffer stop

  float BranchLength() const;
};

struct SignalDef {
  float at = 0.0f;        // where the computer train's line crosses the route
  float angle = 70.0f;    // of that line against the route, degrees
  float startAt = 0.0f;   // the volume that starts the computer train
  float speed = 12.0f;    // the computer train's speed, units a second
};

struct RaceSignalDef {
  float at = 0.0f;           // where the signal stands over both lines (its exit volume)
  float redTime = 8.0f;      // seconds it stays red after the first train reaches the alert
  float alertLead = 400.0f;  // the alert volume lies this far before the signal
};

struct RaceDef {
  float spacing = 14.0f;       // between the centres of the two lines
  float playerStart = 0.0f;    // where each engine's middle stands at the start (the computer's
  float opponentStart = 0.0f;  // across from this distance on the player's line)
  float finish = 0.0f;         // the finish line across both lines
  std::vector<RaceSignalDef> signals;
};

// Where the parts of a junction and a signal lie before the junction point / the crossing.
inline constexpr float kJunctionOfferLead = 170.0f;   // the offer volume
inline constexpr float kJunctionCloseLead = 60.0f;    // the volume that withdraws the offer
inline constexpr float kSignalAlertLead = 220.0f;     // the alert volume (signal turns red)
inline constexpr float kSignalExitLead = 50.0f;       // the exit volume, where the signal stands
inline constexpr float kComputerTrainRun = 500.0f;    // the computer train's start before the crossing

struct LevelDef {
  std::string file;  // where it was read from
  // Where the track meets what lies beyond it. A level runs between buffer stops and stands in ground
  // all round; an endless section's rails run on into the sections before and after it (open ends:
  // no buffer stop, no ground or hills beyond them), and it has no start station: every station of
  // it is a stop.
  bool openStart = false;
  bool openEnd = false;
  bool hasStartStation = true;
  int level = 0;
  std::string name;
  std::string theme;
  int seed = 1;        // scenery placement
  bool night = false;  // the theme's night look; the head lights are wanted
  int time = 0;        // _LevelSec
  int stops = 0;       // _LevelStop
  int xpTarget = 0;    // _LevelMinRewards: XP for three stars
  int coinTarget = 0;  // _LevelMaxRewards: coins for three stars
  RouteDef route;
  std::vector<StationDef> stations;  // [0] is the start station
  std::vector<LeavingDef> leaving;
  std::vector<SpeedLimitDef> speedLimits;
  std::vector<CrossingDef> crossings;
  std::vector<TunnelDef> tunnels;  // in route order, from the pieces and the "tunnels" list
  std::vector<BridgeDef> bridges;  // in route order: pieces, the "bridges" list, bare bridge views
  std::vector<WeatherDef> weather;  // as the file gives it: stretches become their two change points
  std::vector<StaticCameraDef> staticCameras;
  std::vector<JunctionDef> junctions;
  std::vector<SignalDef> signals;
  std::optional<RaceDef> race;  // set for a race track

  LevelInfo ToLevelInfo() const;
  // The weather volumes along the route, in order: the file's changes, and around every tunnel the
  // weather in force there stopped at the portal and started again at the far one.
  std::vector<WeatherDef> WeatherChanges() const;
  // True when `d` lies on a bridge (its ends included).
  bool OnBridge(float d) const;
};

// What validation checks a level against that is not in the level file itself.
struct LevelRules {
  std::vector<std::string> themes;  // known theme names; empty: any name passes
  std::vector<std::string> nightThemes;  // the themes with a night look (a "night" level needs one)
  float longestTrain = 0.0f;        // the start platform must hold it, and the route behind it
  int doorsPerSide = 2;             // fewest door points a train has on one side
  int maxLevel = 30;
  int maxRaceTrack = 9;
};

// Where the sign of a speed limit stands before the limit takes effect (units).
inline constexpr float kSpeedSignLead = 45.0f;
// Track that must follow the last platform, so that a train braking late still stops on the rails.
inline constexpr float kRunOutAfterLastStation = 80.0f;

struct LevelLoad {
  std::optional<LevelDef> level;    // set only when the file is valid
  std::vector<std::string> errors;  // "<file>: <path>: <problem>", empty when valid
  bool ok() const { return level.has_value(); }
};

// Reads and validates a level file.
LevelLoad LoadLevelFile(const std::string& path, const LevelRules& rules);
// Reads and validates level text; `file` names it in messages. Used by LoadLevelFile and the tests.
LevelLoad ParseLevel(const std::string& text, const std::string& file, const LevelRules& rules);

// An endless track section (data/endless/*.json): the level format without the level's own figures
// (no "level", "time", "stops", "xpTarget", "coinTarget" or "leaving"), with exactly one station, a
// stop, which lies beyond the section's entry volumes like everything placed on it. Its route starts
// and ends heading along +Z (heading 0) at the height it starts, and never runs below that height, so
// that sections join end to end and their grounds meet. No "BridgeView_1" stretch: the endless scene
// has none.
//
//   { "name": "Snowfields", "theme": "snow", "seed": 3,
//     "route": { "pieces": [ { "type": "straight", "length": 400 }, … ] },
//     "stations": [ { "name": "Fernhill", "at": 300, "side": "left", "passengers": 4 } ],
//     "speedLimits": …, "crossings": …, "tunnels": …, "staticCameras": …, "junctions": …, "signals": … }
LevelLoad LoadSectionFile(const std::string& path, const LevelRules& rules);
LevelLoad ParseSection(const std::string& text, const std::string& file, const LevelRules& rules);

// The stretch at the start of every endless section kept for its boundary and chaining volumes.
inline constexpr float kSectionEntry = 60.0f;

// The file name of level n ("level01.json") and of race track n ("race01.json").
std::string LevelFileName(int level);
std::string RaceFileName(int track);

}  // namespace rx
