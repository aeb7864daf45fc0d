// Level files are validated before anything is built: every broken file is rejected with a message
// that names the file, the place in it and what is wrong.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scenes/LevelFile.h"

namespace rx {
namespace {

const char* const kFile = "levels/level02.json";

// A small valid level; each case below breaks one thing in it.
Json ValidLevel() {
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

LevelRules Rules() {
  LevelRules rules;
  rules.themes = {"meadow", "snow"};
  rules.longestTrain = 150.0f;
  rules.doorsPerSide = 2;
  return rules;
}

LevelLoad Parse(const Json& level, const std::string& file = kFile) { return ParseLevel(level.dump(2), file, Rules()); }

TEST(LevelFileTest, ValidFileReadsIntoDefinitions) {
  LevelLoad load = Parse(ValidLevel());
  ASSERT_TRUE(load.ok()) << (load.errors.empty() ? "" : load.errors[0]);
  const LevelDef& def = *load.level;
  EXPECT_EQ(def.level, 2);
  EXPECT_EQ(def.time, 200);
  EXPECT_EQ(def.stations.size(), 3u);
  EXPECT_EQ(def.stations[1].side, PlatformSide::Right);
  EXPECT_FLOAT_EQ(def.stations[1].platformLength, 160.0f);  // default
  EXPECT_EQ(def.staticCameras[0].view, e_CAMERA_MODE::DriverView);
  ASSERT_EQ(def.junctions.size(), 1u);
  EXPECT_EQ(def.junctions[0].side, PlatformSide::Right);
  EXPECT_EQ(def.junctions[0].route, JunctionWay::Diverging);
  EXPECT_NEAR(def.junctions[0].BranchLength(), 1000.0f * 6.0f * kDeg2Rad, 0.01f);
  ASSERT_EQ(def.signals.size(), 1u);
  EXPECT_FLOAT_EQ(def.signals[0].angle, -70.0f);
  EXPECT_FLOAT_EQ(def.signals[0].startAt, 1600.0f);
  // The curve's length along the rails includes its climb.
  float arc = 800.0f * 15.0f * kDeg2Rad;
  EXPECT_NEAR(def.route.Length(), 1200.0f + arc * std::sqrt(1.0001f) + 1500.0f, 0.01f);
  // No leaving passengers given: two get off on the last platform's side.
  ASSERT_EQ(def.leaving.size(), 2u);
  EXPECT_EQ(def.leaving[0].side, PlatformSide::Left);
  LevelInfo info = def.ToLevelInfo();
  EXPECT_EQ(info._LevelNo, 2);
  EXPECT_EQ(info._LevelSec, 200);
  EXPECT_EQ(info._LevelStop, 2);
  EXPECT_EQ(info._LevelMinRewards, 800);
  EXPECT_EQ(info._LevelMaxRewards, 1500);
}

struct BrokenCase {
  const char* what;
  std::function<void(Json&)> breakIt;
  const char* path;     // the place the message must name
  const char* problem;  // words the message must contain
};

TEST(LevelFileTest, BrokenFilesAreRejectedWithFilePathAndProblem) {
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
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    Json level = ValidLevel();
    c.breakIt(level);
    LevelLoad load = Parse(level);
    EXPECT_FALSE(load.ok());
    ASSERT_FALSE(load.errors.empty());
    const std::string expectedStart = std::string(kFile) + ": " + c.path + ": ";
    bool found = false;
    for (const std::string& e : load.errors) {
      if (e.rfind(expectedStart, 0) == 0 && e.find(c.problem) != std::string::npos) found = true;
    }
    EXPECT_TRUE(found) << "expected \"" << expectedStart << "… " << c.problem << "\", got:\n  "
                       << [&] {
                            std::string all;
                            for (const auto& e : load.errors) all += e + "\n  ";
                            return all;
                          }();
  }
}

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
  LevelLoad load = ParseLevel("{\n  \"level\": 2,\n  \"time\": ,\n}", kFile, Rules());
  ASSERT_EQ(load.errors.size(), 1u);
  EXPECT_EQ(load.errors[0].rfind(std::string(kFile) + ": line 3, column", 0), 0u) << load.errors[0];
}

TEST(LevelFileTest, MissingFileIsNamed) {
  LevelLoad load = LoadLevelFile("/nonexistent/level09.json", Rules());
  ASSERT_EQ(load.errors.size(), 1u);
  EXPECT_EQ(load.errors[0], "/nonexistent/level09.json: cannot open the file");
}

}  // namespace
}  // namespace rx
