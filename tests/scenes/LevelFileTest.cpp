// Level files are validated before anything is built: every broken file is rejected with a message
// that names the file, the place in it and what is wrong.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scenes/LevelFile.h"
#include "scenes/LevelTheme.h"
#include "tests/support/LoadErrors.h"

namespace rx {
namespace {

// Checks the readers of level and theme files by feeding them JSON text and comparing what comes
// out. The level tests start from one small valid level, edit a copy of it in memory, turn it back
// into text and parse it against a small fixed set of rules; they then look either at the
// definitions read or at the error messages. The theme test does the same with texts written out
// in full, and the last test checks the table that gives a level number its picture. Nothing is
// shared between cases but constants, so the tests can run in any order.
const char* const kFile = "levels/level02.json";

// A small valid level; each case below breaks one thing in it.
Json ValidLevel() {
  // The positions depend on each other, so move one only after checking the rest. The pieces end
  // at 1200, about 1409 and about 2909. The junction sits on the first of these ends, and its
  // branch (1000 x 6 degrees, about 105 long) stops near 1305, just short of the platform of B,
  // which begins at 1320 (1400 less half the default 160). The camera stretch 1950 to 2050 lies
  // inside the tunnel, which a driver's view may do.
  return Json::parse(R"({
    "level": 2, "name": "Test Line", "theme": "meadow", "time": 200, "stops": 2,
    "xpTarget": 800, "coinTarget": 1500,
    "route": { "pieces": [
      { "type": "straight", "length": 1200 },
      { "type": "curve", "radius": 800, "angle": 15, "grade": 1 },
      { "type": "straight", "length": 1500 } ] },
    "stations": [
      { "name": "A", "at": 150, "side": "left", "platformLength": 180, "passengers": 4 },
      { "name": "B", "at": 1400, "side": "right", "passengers": 2, "looks": ["commuter"] },
      { "name": "C", "at": 2600, "side": "left" } ],
    "speedLimits": [ { "at": 500, "limit": 80 } ],
    "crossings": [ { "at": 900, "hornZone": 150 } ],
    "tunnels": [ { "from": 1900, "to": 2100 } ],
    "weather": [ { "at": 1000, "kind": "rainOn" } ],
    "staticCameras": [ { "from": 1950, "to": 2050, "view": "DriverView" } ],
    "junctions": [ { "at": 1200, "side": "right", "route": "diverging",
                     "branch": [ { "type": "curve", "radius": 1000, "angle": -6 } ] } ],
    "signals": [ { "at": 2250, "angle": -70, "startAt": 1600, "speed": 14 } ]
  })");
}

// Stands in for what the game's themes and trains would supply, so the tests do not change with
// the real catalogues. The values are picked to separate the cases below: a train of 150 fits the
// start platform of 180 but not one of 120, two doors a side turn away a third leaving passenger
// on the left, and "snow" is a known theme without a night look.
LevelRules Rules() {
  LevelRules rules;
  rules.themes = {"meadow", "snow"};
  rules.nightThemes = {"meadow"};
  rules.longestTrain = 150.0f;
  rules.doorsPerSide = 2;
  return rules;
}

// Writes the edited JSON out as text first, so each case goes through the same text parser a real
// file does. The default name matters beyond the messages: the reader compares the number in
// "level02" with the "level" field, so a level with another number needs another file name here.
LevelLoad Parse(const Json& level, const std::string& file = kFile) { return ParseLevel(level.dump(2), file, Rules()); }

TEST(LevelFileTest, ValidFileReadsIntoDefinitions) {
  LevelLoad load = Parse(ValidLevel());
  // Must be an ASSERT: the level is dereferenced on the next line, and a failed load may hold
  // none. The first error is printed so that a failure says which rule turned the file down.
  ASSERT_TRUE(load.ok()) << (load.errors.empty() ? "" : load.errors[0]);
  const LevelDef& def = *load.level;
  EXPECT_EQ(def.level, 2);
  EXPECT_EQ(def.time, 200);
  EXPECT_EQ(def.stations.size(), 3u);
  EXPECT_EQ(def.stations[1].side, PlatformSide::Right);
  // Station B gives no platform length, unlike A with its 180, so this pins the default that the
  // platform positions in other cases rest on.
  EXPECT_FLOAT_EQ(def.stations[1].platformLength, 160.0f);  // default
  EXPECT_EQ(def.staticCameras[0].view, e_CAMERA_MODE::DriverView);
  ASSERT_EQ(def.junctions.size(), 1u);
  EXPECT_EQ(def.junctions[0].side, PlatformSide::Right);
  EXPECT_EQ(def.junctions[0].route, JunctionWay::Diverging);
  // The branch bends the other way (angle -6), but its length counts the size of the angle only:
  // 1000 x 6 degrees in radians is about 104.72.
  EXPECT_NEAR(def.junctions[0].BranchLength(), 1000.0f * 6.0f * kDeg2Rad, 0.01f);
  ASSERT_EQ(def.signals.size(), 1u);
  EXPECT_FLOAT_EQ(def.signals[0].angle, -70.0f);
  EXPECT_FLOAT_EQ(def.signals[0].startAt, 1600.0f);
  // The curve's length along the rails includes its climb.
  float arc = 800.0f * 15.0f * kDeg2Rad;
  // A grade of 1 is a rise of 1 in 100, so the arc of 209.44 grows by the factor sqrt(1 + 0.01 x
  // 0.01). That adds only about 0.0105, just over the tolerance of 0.01: a wider tolerance would
  // no longer notice a climb that was left out.
  EXPECT_NEAR(def.route.Length(), 1200.0f + arc * std::sqrt(1.0001f) + 1500.0f, 0.01f);
  // No leaving passengers given: two get off on the last platform's side.
  ASSERT_EQ(def.leaving.size(), 2u);
  EXPECT_EQ(def.leaving[0].side, PlatformSide::Left);
  // The conversion renames fields: the level's XP target of 800 becomes the "min rewards" and its
  // coin target of 1500 the "max rewards". They are two separate targets, not the ends of one
  // range.
  LevelInfo info = def.ToLevelInfo();
  EXPECT_EQ(info._LevelNo, 2);
  EXPECT_EQ(info._LevelSec, 200);
  EXPECT_EQ(info._LevelStop, 2);
  EXPECT_EQ(info._LevelMinRewards, 800);
  EXPECT_EQ(info._LevelMaxRewards, 1500);
}

// Tunnels and bridges from whole pieces (a run of them is one), from their lists and from a bare bridge
// view, all in route order; weather stretches as their two changes, stopped inside tunnels; crossings
// of both kinds with their defaults; night.
TEST(LevelFileTest, StructuresWeatherCrossingsAndNightReadIntoDefinitions) {
  Json level = ValidLevel();
  level["night"] = true;
  // Replaces the whole route but keeps a piece end at 1200, which the junction needs. The two
  // bridge pieces stand next to each other so that they can be read as one run, and the route is
  // now about 3165 long.
  level["route"]["pieces"] = Json::parse(R"([
      { "type": "straight", "length": 1200 },
      { "type": "curve", "radius": 800, "angle": 15 },
      { "type": "straight", "length": 300 },
      { "type": "straight", "length": 100, "structure": "bridge" },
      { "type": "curve", "radius": 800, "angle": -4, "structure": "bridge" },
      { "type": "straight", "length": 1300 } ])");
  level["bridges"] = Json::parse(R"([{ "from": 600, "to": 700 }])");
  // No listed bridge or bridge piece lies at 2700, so this view has to bring a bridge of its own.
  level["staticCameras"] = Json::parse(R"([{ "from": 2700, "to": 2760, "view": "BridgeView_1" }])");
  // Station C makes room for the footpath at 2600, which would otherwise cross its platform. At
  // 3000 it still has about 165 of track beyond it; a last station with only about 109 left is
  // rejected further down.
  level["stations"][2]["at"] = 3000;
  level["tunnels"][0] = Json{{"from", 1900}, {"to", 2100}};
  // Both ways of writing weather in one list: a stretch uses "from" and "to" with a plain kind
  // ("snow"), a single change uses "at" with an on or off kind ("rainOn"). The rain is never
  // switched off, so no end for it is expected.
  level["weather"] = Json::parse(R"([{ "from": 1500, "to": 2500, "kind": "snow" }, { "at": 2000, "kind": "rainOn" }])");
  // Each crossing leaves out most fields so that the defaults show: the first has no kind and must
  // become a road with gates, the second must get the footpath's own width, number of walkers and
  // no gates.
  level["crossings"] = Json::parse(R"([{ "at": 900, "traffic": 2 }, { "kind": "footpath", "at": 2600 }])");
  level["signals"][0]["at"] = 2350;
  level["signals"][0]["startAt"] = 1700;
  LevelLoad load = Parse(level);
  ASSERT_TRUE(load.ok()) << (load.errors.empty() ? "" : load.errors[0]);
  const LevelDef& def = *load.level;
  EXPECT_TRUE(def.night);
  const float arc = 800.0f * 15.0f * kDeg2Rad;
  const float bend = 800.0f * 4.0f * kDeg2Rad;
  ASSERT_EQ(def.bridges.size(), 3u);
  EXPECT_FLOAT_EQ(def.bridges[0].from, 600.0f);
  EXPECT_NEAR(def.bridges[1].from, 1500.0f + arc, 0.01f);
  // The run starts at 1200 + 209.44 + 300, about 1709.44, and adds the straight of 100 and the
  // bend of about 55.85, ending near 1865.29. The bend's angle is negative, yet it still adds
  // length. The end stays clear of the tunnel at 1900, since a bridge overlapping a tunnel is an
  // error.
  EXPECT_NEAR(def.bridges[1].to, 1600.0f + arc + bend, 0.01f);  // two pieces, one bridge
  EXPECT_FLOAT_EQ(def.bridges[2].from, 2700.0f);                // the bridge view's own
  EXPECT_TRUE(def.OnBridge(1750.0f));
  EXPECT_FALSE(def.OnBridge(1000.0f));
  ASSERT_EQ(def.tunnels.size(), 1u);
  ASSERT_EQ(def.crossings.size(), 2u);
  EXPECT_EQ(def.crossings[0].kind, CrossingKind::Road);
  EXPECT_EQ(def.crossings[0].traffic, 2);
  EXPECT_TRUE(def.crossings[0].gates);
  EXPECT_EQ(def.crossings[1].kind, CrossingKind::Footpath);
  EXPECT_FALSE(def.crossings[1].gates);
  EXPECT_FLOAT_EQ(def.crossings[1].roadWidth, kFootpathWidth);
  EXPECT_EQ(def.crossings[1].traffic, kFootpathWalkers);

  // Snow from 1500 to 2500, and rain from 2000: both stop at the tunnel (1900 to 2100) and start again
  // beyond it; the rain's change inside the tunnel shows at the far portal.
  std::vector<std::pair<float, WeatherKind>> changes;
  for (const WeatherDef& w : def.WeatherChanges()) changes.emplace_back(w.at, w.kind);
  // The changes keep 4 clear of the tunnel: 1900 - 4 = 1896 before it and 2100 + 4 = 2104 after
  // it. Comparing whole lists also checks the order and that nothing extra appears, such as a rain
  // change at 2000. At 2104 two changes share one place, and the rain is expected first. Exact
  // comparison of the floats works because these whole numbers are held without rounding.
  const std::vector<std::pair<float, WeatherKind>> expected = {
      {1500.0f, WeatherKind::SnowOn}, {1896.0f, WeatherKind::SnowOff}, {2104.0f, WeatherKind::RainOn},
      {2104.0f, WeatherKind::SnowOn}, {2500.0f, WeatherKind::SnowOff}};
  EXPECT_EQ(changes, expected);
}

// One way to spoil the valid level, with the message it must cause. The label is only for the
// test's trace; the path is written as the reader prints it, with list positions counted from 0,
// so "stations[1]" is station B.
struct BrokenCase {
  const char* what;
  std::function<void(Json&)> breakIt;
  const char* path;     // the place the message must name
  const char* problem;  // words the message must contain
};

TEST(LevelFileTest, BrokenFilesAreRejectedWithFilePathAndProblem) {
  // Many cases lean on the valid level's numbers. With C at 2800 the route of about 2909 runs on
  // for only 109. A branch radius of 2000 doubles the branch to about 209, so it reaches 1409 and
  // runs over B's platform from 1320. An alert lies 220 before its crossing, 2250 - 220 = 2030, so
  // a computer train starting at 2100 is too late. After changing the valid level, work these
  // through again.
  const BrokenCase cases[] = {
      {"missing field", [](Json& j) { j.erase("time"); }, "time", "missing field"},
      {"missing nested field", [](Json& j) { j["stations"][1].erase("at"); }, "stations[1].at", "missing field"},
      {"wrong type", [](Json& j) { j["time"] = "soon"; }, "time", "expected a whole number, found a string"},
      {"wrong type in a list", [](Json& j) { j["route"]["pieces"][1]["radius"] = true; }, "route.pieces[1].radius",
       "expected a number"},
      {"fraction for a whole number", [](Json& j) { j["stops"] = 1.5; }, "stops", "expected a whole number, found 1.5"},
      {"negative time", [](Json& j) { j["time"] = -30; }, "time", "must be greater than 0 seconds, found -30"},
      {"station beyond the route end", [](Json& j) { j["stations"][2]["at"] = 5200; }, "stations[2].at",
       "beyond the route end"},
      {"last station without run-out", [](Json& j) { j["stations"][2]["at"] = 2800; }, "stations[2].at",
       "must run on for"},
      {"unknown theme", [](Json& j) { j["theme"] = "lava"; }, "theme", "unknown theme \"lava\" (known: meadow, snow)"},
      {"misspelt field", [](Json& j) { j["stations"][0]["pasengers"] = 3; }, "stations[0].pasengers", "unknown field"},
      {"stations out of order", [](Json& j) { j["stations"][1]["at"] = 100; }, "stations[1].at",
       "must follow the route in order"},
      {"stops not matching the stations", [](Json& j) { j["stops"] = 3; }, "stops",
       "route has 2 stations after the start"},
      {"start platform too short", [](Json& j) { j["stations"][0]["platformLength"] = 120; },
       "stations[0].platformLength", "shorter than the longest train"},
      {"bad side", [](Json& j) { j["stations"][1]["side"] = "up"; }, "stations[1].side", "expected \"left\" or \"right\""},
      {"tight curve", [](Json& j) { j["route"]["pieces"][1]["radius"] = 40; }, "route.pieces[1].radius",
       "gentle curve"},
      {"steep grade", [](Json& j) { j["route"]["pieces"][0]["grade"] = 9; }, "route.pieces[0].grade", "gentle grade"},
      {"unknown piece", [](Json& j) { j["route"]["pieces"][0]["type"] = "loop"; }, "route.pieces[0].type",
       "expected \"straight\" or \"curve\""},
      {"crossing on a platform", [](Json& j) { j["crossings"][0]["at"] = 1400; }, "crossings[0].at",
       "crosses the platform of station \"B\""},
      {"tunnel over a platform", [](Json& j) { j["tunnels"][0] = Json{{"from", 2500}, {"to", 2700}}; }, "tunnels[0]",
       "covers the platform of station \"C\""},
      {"limit outside the route", [](Json& j) { j["speedLimits"][0]["at"] = 9000; }, "speedLimits[0].at",
       "outside the route"},
      {"unknown weather", [](Json& j) { j["weather"][0]["kind"] = "fogOn"; }, "weather[0].kind", "expected \"snowOn\""},
      {"unknown camera view", [](Json& j) { j["staticCameras"][0]["view"] = "TopView"; }, "staticCameras[0].view",
       "expected \"DriverView\""},
      {"second bridge view", [](Json& j) {
         // The two stretches do not touch each other, so an overlap cannot be the reason; the
         // complaint is about the count and names the second entry.
         j["staticCameras"] = Json::parse(R"([{"from":100,"to":200,"view":"BridgeView_1"},{"from":300,"to":400,"view":"BridgeView_1"}])");
       }, "staticCameras[1].view", "one \"BridgeView_1\" stretch at most"},
      {"too many leaving on one side", [](Json& j) { j["leaving"] = Json::parse(R"([{"side":"left"},{"side":"left"},{"side":"left"}])"); },
       "leaving", "only 2 doors on that side"},
      {"level number against file name", [](Json& j) { j["level"] = 3; }, "level", "named for level 2"},
      {"junction off a piece boundary", [](Json& j) { j["junctions"][0]["at"] = 1000; }, "junctions[0].at",
       "where one route piece ends and the next begins (at 1200"},
      {"junction way unknown", [](Json& j) { j["junctions"][0]["route"] = "sideways"; }, "junctions[0].route",
       "expected \"straight\" or \"diverging\""},
      {"junction branch too short", [](Json& j) { j["junctions"][0]["branch"] = Json::parse(R"([{"type":"straight","length":20}])"); },
       "junctions[0].branch", "between 60 and 500 long, found 20"},
      {"junction branch over a platform", [](Json& j) { j["junctions"][0]["branch"][0]["radius"] = 2000; },
       "junctions[0].at", "over the platform of station \"B\""},
      {"signal line that does not cross", [](Json& j) { j["signals"][0]["angle"] = 10; }, "signals[0].angle",
       "a line that crosses"},
      {"computer train started after the alert", [](Json& j) { j["signals"][0]["startAt"] = 2100; }, "signals[0].startAt",
       "before the alert at 2030"},
      {"guarded crossing at a platform", [](Json& j) { j["signals"][0]["at"] = 2700; }, "signals[0].at",
       "platform of station \"C\""},
      {"route not an object", [](Json& j) { j["route"] = Json::array(); }, "route", "expected an object"},
      {"unknown structure", [](Json& j) { j["route"]["pieces"][0]["structure"] = "viaduct"; }, "route.pieces[0].structure",
       "expected \"ground\", \"tunnel\" or \"bridge\""},
      {"bridge piece over a platform", [](Json& j) { j["route"]["pieces"][0]["structure"] = "bridge"; },
       "route.pieces[0].structure", "covers the platform of station \"A\""},
      {"bridge into a tunnel", [](Json& j) { j["bridges"] = Json::parse(R"([{"from":2050,"to":2200}])"); }, "bridges[0]",
       "overlaps the tunnel of tunnels[0]"},
      {"short bridge", [](Json& j) { j["bridges"] = Json::parse(R"([{"from":1000,"to":1010}])"); }, "bridges[0].to",
       "at least 20 beyond \"from\" (1000), found 1010"},
      {"road on a bridge", [](Json& j) { j["bridges"] = Json::parse(R"([{"from":850,"to":960}])"); }, "crossings[0].at",
       "the road crosses on the bridge of bridges[0]"},
      {"bridge view off its bridge", [](Json& j) {
         // The view begins on the bridge at 350 but ends 40 beyond its end at 380. Because a
         // bridge is already there, the view must keep within it instead of getting one of its
         // own.
         j["bridges"] = Json::parse(R"([{"from":300,"to":380}])");
         j["staticCameras"] = Json::parse(R"([{"from":350,"to":420,"view":"BridgeView_1"}])");
       }, "staticCameras[0]", "runs off the bridge of bridges[0]"},
      {"junction branch in a tunnel", [](Json& j) { j["tunnels"][0] = Json{{"from", 1100}, {"to", 1240}}; }, "junctions[0].at",
       "lie in the tunnel of tunnels[0]"},
      {"junction branch over a road", [](Json& j) { j["crossings"][0]["at"] = 1250; }, "junctions[0].at",
       "runs over crossings[0]"},
      {"branch with a structure", [](Json& j) { j["junctions"][0]["branch"][0]["structure"] = "bridge"; },
       "junctions[0].branch[0].structure", "runs on the ground"},
      {"other line in a tunnel", [](Json& j) { j["tunnels"][0] = Json{{"from", 2200}, {"to", 2300}}; }, "signals[0].at",
       "the other line crosses in the tunnel of tunnels[0]"},
      {"other line at a road", [](Json& j) { j["crossings"].push_back(Json{{"at", 2280}}); }, "signals[0].at",
       "within 60 of crossings[1]"},
      {"signals out of order", [](Json& j) {
         // With the alert 220 ahead of the crossing, this one would come at 1780, long before the
         // first signal's crossing at 2250. The start at 1500 is early enough, so the order is
         // what is wrong.
         j["signals"].push_back(Json{{"at", 2000}, {"startAt", 1500}});
       }, "signals[1].at", "each alert after the previous crossing"},
      {"crossings out of order", [](Json& j) { j["crossings"].push_back(Json{{"at", 700}}); }, "crossings[1].at",
       "each horn zone after the previous crossing"},
      {"unknown crossing kind", [](Json& j) { j["crossings"][0]["kind"] = "tramway"; }, "crossings[0].kind",
       "expected \"road\" or \"footpath\""},
      {"gates on a footpath", [](Json& j) { j["crossings"][0] = Json{{"kind", "footpath"}, {"at", 900}, {"gates", true}}; },
       "crossings[0].gates", "a footpath has no gates"},
      {"too many cars", [](Json& j) { j["crossings"][0]["traffic"] = 9; }, "crossings[0].traffic",
       "between 0 and 8 (cars waiting at the road), found 9"},
      {"nobody on a footpath", [](Json& j) { j["crossings"][0] = Json{{"kind", "footpath"}, {"at", 900}, {"traffic", 0}}; },
       "crossings[0].traffic", "between 1 and 8 (walkers crossing the path), found 0"},
      {"weather change and stretch at once", [](Json& j) { j["weather"][0]["from"] = 100; }, "weather[0]",
       "needs either \"at\""},
      {"weather stretch backwards", [](Json& j) { j["weather"][0] = Json{{"from", 1500}, {"to", 1200}, {"kind", "rain"}}; },
       "weather[0].to", "must lie beyond \"from\" (1500), found 1200"},
      {"weather stretch of a change kind", [](Json& j) { j["weather"][0] = Json{{"from", 100}, {"to", 1200}, {"kind", "rainOn"}}; },
       "weather[0].kind", "expected \"rain\" or \"snow\" for a stretch"},
      {"weather stretch past the end", [](Json& j) { j["weather"][0] = Json{{"from", 100}, {"to", 4000}, {"kind", "snow"}}; },
       "weather[0].to", "outside the route"},
      {"night without a night look", [](Json& j) { j["night"] = true; j["theme"] = "snow"; }, "night",
       "the theme \"snow\" has no night look"},
      {"fixed camera on the track", [](Json& j) {
         // The stretch is moved out of the tunnel to 500, so that the distance beside the track is
         // at fault here. The next case keeps the stretch in the tunnel and changes only the view,
         // which a fixed camera may not have there.
         j["staticCameras"][0] = Json{{"from", 500}, {"to", 600}, {"view", "OnPlaceView"}, {"side", 2}};
       }, "staticCameras[0].side", "at least 6 beside the track, found 2"},
      {"fixed camera in a tunnel", [](Json& j) { j["staticCameras"][0]["view"] = "OnPlaceView"; }, "staticCameras[0]",
       "runs into the tunnel of tunnels[0]"},
      {"camera stretches overlapping", [](Json& j) {
         // Shares 2000 to 2050 with the first stretch, which ends at 2050; the later entry is the
         // one named.
         j["staticCameras"].push_back(Json{{"from", 2000}, {"to", 2200}, {"view", "DriverView"}});
       }, "staticCameras[1]", "overlaps staticCameras[0]"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, as the edits would otherwise pile up and one case could pass on
    // the error of another.
    Json level = ValidLevel();
    c.breakIt(level);
    LevelLoad load = Parse(level);
    EXPECT_FALSE(load.ok());
    // Ends the whole test, not just this case, when a broken file gives no message; the cases
    // after it are then not run. The number of errors is left open, since one edit may break more
    // than one rule.
    ASSERT_FALSE(load.errors.empty());
    EXPECT_TRUE(test::NamesFilePathProblem(load.errors, kFile, c.path, c.problem))
        << "expected \"" << kFile << ": " << c.path << ": ... " << c.problem << "\", got:" << test::ErrorList(load.errors);
  }
}

// The exact count guards both ways: reading must go on after the first problem, and one mistake
// must not bring follow-on messages. The station at 9000, for instance, is beyond the route's end
// and so has no run-out either, yet counts once.
TEST(LevelFileTest, EveryProblemOfAFileIsReportedAtOnce) {
  Json level = ValidLevel();
  level["time"] = -5;
  level.erase("xpTarget");
  level["stations"][2]["at"] = 9000;
  LevelLoad load = Parse(level);
  EXPECT_FALSE(load.ok());
  EXPECT_EQ(load.errors.size(), 3u);
}

TEST(LevelFileTest, SyntaxErrorsNameTheLine) {
  // Calls the parser directly, because a Json value cannot hold broken syntax. The value missing
  // after "time" is on the third line. Only one error is expected, so fields that could not be
  // read are not reported as missing as well.
  LevelLoad load = ParseLevel("{\n  \"level\": 2,\n  \"time\": ,\n}", kFile, Rules());
  ASSERT_EQ(load.errors.size(), 1u);
  // A search that may only match at position 0, so this tests how the message begins; the column
  // and the parser's own wording are left open.
  EXPECT_EQ(load.errors[0].rfind(std::string(kFile) + ": line 3, column", 0), 0u) << load.errors[0];
}

TEST(LevelFileTest, MissingFileIsNamed) {
  LevelLoad load = LoadLevelFile("/nonexistent/level09.json", Rules());
  ASSERT_EQ(load.errors.size(), 1u);
  // The whole message is compared: with nothing read there is no place in the file to name, only
  // the path as it was passed in.
  EXPECT_EQ(load.errors[0], "/nonexistent/level09.json: cannot open the file");
}

// A theme names its picture on the level page, one picture a theme (a theme no level wears has none); a
// night look takes the theme's own ground and scenery under its own sky and light.
TEST(LevelFileTest, ThemesNameTheirPictureAndMayHaveANightLook) {
  // Three themes for three situations: "a" has a picture and a night look, "b" a picture only, "c"
  // neither. The night look of "a" gives no ground, which it must take over from the day.
  const char* text = R"({
    "a": { "picture": 3, "sky": { "zenith": "#000010", "horizon": "#102030" }, "fog": { "color": "#808080", "start": 100, "end": 900 },
           "ground": "#406020", "sun": { "intensity": 0.9 },
           "night": { "sky": { "zenith": "#000000", "horizon": "#101018" }, "fog": { "color": "#101010", "start": 50, "end": 400 },
                      "sun": { "intensity": 0.2 } } },
    "b": { "picture": 4, "sky": { "zenith": "#000010", "horizon": "#102030" }, "fog": { "color": "#808080", "start": 100, "end": 900 },
           "ground": "#406020" },
    "c": { "sky": { "zenith": "#000010", "horizon": "#102030" }, "fog": { "color": "#808080", "start": 100, "end": 900 },
           "ground": "#406020" } })";
  ThemeLoad themes = ParseThemes(text, "themes.json");
  ASSERT_TRUE(themes.ok()) << themes.errors.front();
  const ThemeDef* a = themes.Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->picture, 3);
  ASSERT_NE(a->night, nullptr);
  EXPECT_TRUE(a->night->isNight);
  EXPECT_FALSE(a->isNight);
  // The night look is a definition of its own but carries the day theme's name, so only its night
  // flag tells the two apart by their labels.
  EXPECT_EQ(a->night->name, "a");
  EXPECT_FLOAT_EQ(a->night->sunIntensity, 0.2f);
  EXPECT_FLOAT_EQ(a->night->fogEnd, 400.0f);
  EXPECT_EQ(a->night->ground, a->ground);
  EXPECT_EQ(themes.NightNames(), std::vector<std::string>{"a"});
  // Compares pointers: both lookups must give the same stored theme, not an equal copy.
  EXPECT_EQ(themes.ForPicture(4), themes.Find("b"));
  EXPECT_EQ(themes.ForPicture(5), nullptr);
  // Pictures run from 0 to 9, so -1 can mark a theme without one and not be taken for picture 0.
  EXPECT_EQ(themes.Find("c")->picture, -1);

  // Each text is paired with the message it must cause: a picture one past the highest allowed, a
  // picture used twice (reported at the second theme, naming the first), and a night look that
  // tries to set its own ground.
  const std::pair<const char*, const char*> broken[] = {
      {R"({"a": {"picture": 10, "sky": {"zenith": "#000000", "horizon": "#000000"}, "fog": {"color": "#000000", "start": 1, "end": 2},
               "ground": "#000000"}})",
       "themes.json: a.picture: must be between 0 and 9"},
      {R"({"a": {"picture": 1, "sky": {"zenith": "#000000", "horizon": "#000000"}, "fog": {"color": "#000000", "start": 1, "end": 2},
               "ground": "#000000"},
           "b": {"picture": 1, "sky": {"zenith": "#000000", "horizon": "#000000"}, "fog": {"color": "#000000", "start": 1, "end": 2},
               "ground": "#000000"}})",
       "themes.json: b.picture: is 1, the picture of theme \"a\" already"},
      {R"({"a": {"picture": 1, "sky": {"zenith": "#000000", "horizon": "#000000"}, "fog": {"color": "#000000", "start": 1, "end": 2},
               "ground": "#000000", "night": {"fog": {"color": "#000000", "start": 1, "end": 2}, "ground": "#111111"}}})",
       "themes.json: a.night.ground: unknown field"},
  };
  for (const auto& [file, message] : broken) {
    ThemeLoad load = ParseThemes(file, "themes.json");
    EXPECT_FALSE(load.ok());
    // The errors are joined so that the expected message is found wherever it stands in the list,
    // and a failure prints them all.
    std::string all;
    for (const std::string& e : load.errors) all += e + "\n";
    EXPECT_NE(all.find(message), std::string::npos) << "missing: " << message << "\nin:\n" << all;
  }
}

// The level page's theme table: first match wins, and a level it does not list shows picture 0.
TEST(LevelFileTest, EveryLevelNumberHasItsThemePicture) {
  // Pairs of level number and picture. They go past level 30, where 33 and 50 still have pictures
  // of their own, and include numbers that fall back to 0, such as 31, 49 and 0 itself.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 4}, {3, 1}, {4, 2}, {5, 6}, {6, 8}, {7, 5}, {8, 3}, {9, 7}, {10, 9},
                                       {11, 0}, {14, 8}, {17, 9}, {20, 7}, {23, 8}, {26, 1}, {29, 7}, {30, 9}, {31, 0},
                                       {33, 8}, {49, 0}, {50, 7}, {0, 0}};
  for (auto [level, picture] : cases) EXPECT_EQ(ThemePictureForLevel(level), picture) << "level " << level;
}

}  // namespace
}  // namespace rx
