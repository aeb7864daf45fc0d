// Content files that no number and no size can break: copies of the game's level, trains and themes
// files with one number or one list made bad are written to a temporary folder and loaded; each gives
// a message that names the file and the place in it, never a crash, and the numbers in messages are
// printed exactly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "scenes/LevelBuilder.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelJson.h"

namespace rx {
namespace {

enum class Kind { Level, Trains, Themes };

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's own file of each kind, as JSON.
Json Original(Kind kind) {
  switch (kind) {
    case Kind::Level:
      return Json::parse(ReadFile(DataPath("levels/level01.json")));
    case Kind::Trains:
      return Json::parse(ReadFile(DataPath("trains.json")));
    case Kind::Themes:
      break;
  }
  return Json::parse(ReadFile(DataPath("themes.json")));
}

// "/route/pieces/0/length" as the messages write it: "route.pieces[0].length".
std::string PathOf(const std::string& pointer) {
  std::string path;
  size_t at = 1;
  while (at <= pointer.size()) {
    size_t next = std::min(pointer.find('/', at), pointer.size());
    const std::string token = pointer.substr(at, next - at);
    const bool index = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
    path = index ? path + "[" + token + "]" : (path.empty() ? token : path + "." + token);
    at = next + 1;
  }
  return path;
}

// `doc` written out with the text `raw` in place of the value at `pointer` (created when absent), so
// that what no JSON value can hold ("1e400", "NaN") can be written too.
std::string WithRaw(Json doc, const std::string& pointer, const std::string& raw) {
  const std::string mark = "@@raw@@";
  doc[Json::json_pointer(pointer)] = mark;
  std::string text = doc.dump(2);
  text.replace(text.find("\"" + mark + "\""), mark.size() + 2, raw);
  return text;
}

class ContentLimitsTest : public ::testing::Test {
 protected:
  ContentLimitsTest() {
    folder = std::filesystem::temp_directory_path() / ("rx_content_limits_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "levels");
  }
  ~ContentLimitsTest() override { std::filesystem::remove_all(folder); }

  // Writes `text` as the file of `kind` and loads it as the game would; the problems found.
  std::vector<std::string> Load(Kind kind, const std::string& text, std::string& file) {
    switch (kind) {
      case Kind::Level:
        file = (folder / "levels" / "level01.json").string();
        break;
      case Kind::Trains:
        file = (folder / "trains.json").string();
        break;
      case Kind::Themes:
        file = (folder / "themes.json").string();
        break;
    }
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << text;
    }
    switch (kind) {
      case Kind::Level:
        return LoadLevelFile(file, GameLevelRules()).errors;
      case Kind::Trains:
        return LoadTrainsFile(file).errors;
      case Kind::Themes:
        break;
    }
    return LoadThemesFile(file).errors;
  }

  // Expects a problem "<file>: … <path>…: … <problem> …" among those of `text` loaded as `kind`.
  void ExpectProblem(Kind kind, const std::string& text, const std::string& path, const std::string& problem) {
    std::string file;
    const std::vector<std::string> errors = Load(kind, text, file);
    bool found = false;
    std::string all;
    for (const std::string& e : errors) {
      all += "\n  " + e;
      const bool named = e.rfind(file + ": ", 0) == 0 && (path.empty() || e.find(" " + path) != std::string::npos);
      found = found || (named && e.find(problem) != std::string::npos);
    }
    EXPECT_TRUE(found) << "expected \"" << file << ": … " << path << " … " << problem << "\", got:" << all;
  }

  std::filesystem::path folder;
};

TEST_F(ContentLimitsTest, TheGameFilesPassUnchanged) {
  for (Kind kind : {Kind::Level, Kind::Trains, Kind::Themes}) {
    std::string file;
    const std::vector<std::string> errors = Load(kind, Original(kind).dump(2), file);
    EXPECT_TRUE(errors.empty()) << file << ": " << (errors.empty() ? "" : errors.front());
  }
}

// Every number field of the three files, each made too large, not finite or beyond what a float or an
// int holds: each is reported at its place with the number as written.
TEST_F(ContentLimitsTest, BadNumbersAnywhereAreReportedWithFileAndPath) {
  struct BadNumber {
    const char* text;
    const char* problem;
  };
  const BadNumber numbers[] = {
      {"1e400", "the number 1e400 is too large"},
      {"-1e400", "the number -1e400 is too large"},
      {"NaN", "NaN and Infinity are not numbers in JSON"},
      {"-Infinity", "NaN and Infinity are not numbers in JSON"},
      {"1e308", "found 1e308"},
      {"-1e308", "found -1e308"},
      {"1e39", "found 1e39"},                 // beyond a float
      {"3000000000", "found 3000000000"},     // beyond an int
      {"18446744073709551615", "found 18446744073709551615"},
  };
  struct Field {
    Kind kind;
    const char* pointer;
  };
  const Field fields[] = {
      {Kind::Level, "/level"},
      {Kind::Level, "/seed"},
      {Kind::Level, "/time"},
      {Kind::Level, "/stops"},
      {Kind::Level, "/xpTarget"},
      {Kind::Level, "/coinTarget"},
      {Kind::Level, "/route/heading"},
      {Kind::Level, "/route/pieces/0/length"},
      {Kind::Level, "/route/pieces/0/grade"},
      {Kind::Level, "/route/pieces/1/radius"},
      {Kind::Level, "/route/pieces/1/angle"},
      {Kind::Level, "/stations/0/at"},
      {Kind::Level, "/stations/0/platformLength"},
      {Kind::Level, "/stations/1/passengers"},
      {Kind::Level, "/speedLimits/0/at"},
      {Kind::Level, "/speedLimits/0/limit"},
      {Kind::Level, "/crossings/0/at"},
      {Kind::Level, "/crossings/0/hornZone"},
      {Kind::Level, "/crossings/0/roadWidth"},
      {Kind::Level, "/tunnels/0/from"},
      {Kind::Level, "/weather/0/at"},
      {Kind::Level, "/staticCameras/0/to"},
      {Kind::Level, "/staticCameras/0/side"},
      {Kind::Level, "/staticCameras/0/height"},
      {Kind::Level, "/junctions/0/at"},
      {Kind::Level, "/junctions/0/branch/0/length"},
      {Kind::Level, "/signals/0/at"},
      {Kind::Level, "/signals/0/angle"},
      {Kind::Level, "/signals/0/startAt"},
      {Kind::Level, "/signals/0/speed"},
      {Kind::Trains, "/trains/0/price"},
      {Kind::Trains, "/trains/1/topSpeed"},
      {Kind::Trains, "/trains/2/coaches"},
      {Kind::Trains, "/trains/3/engineMass"},
      {Kind::Trains, "/trains/4/coachMass"},
      {Kind::Trains, "/trains/5/wheelMass"},
      {Kind::Trains, "/trains/6/wheelRadius"},
      {Kind::Trains, "/trains/7/torqueConstant"},
      {Kind::Trains, "/trains/8/maxAngularVelocity"},
      {Kind::Trains, "/trains/9/doorOpenX"},
      {Kind::Trains, "/trains/10/doorOpenZ"},
      {Kind::Trains, "/trains/24/doorOpenTime"},
      {Kind::Themes, "/meadow/sky/exponent"},
      {Kind::Themes, "/meadow/fog/start"},
      {Kind::Themes, "/autumn/fog/end"},
      {Kind::Themes, "/snow/ambient/intensity"},
      {Kind::Themes, "/desert/sun/intensity"},
      {Kind::Themes, "/dusk/sun/pitch"},
      {Kind::Themes, "/meadow/sun/yaw"},
      {Kind::Themes, "/meadow/trees/perKm"},
      {Kind::Themes, "/meadow/houses/perKm"},
  };
  const Json originals[] = {Original(Kind::Level), Original(Kind::Trains), Original(Kind::Themes)};
  for (const Field& f : fields) {
    for (const BadNumber& n : numbers) {
      SCOPED_TRACE(std::string(f.pointer) + " = " + n.text);
      ExpectProblem(f.kind, WithRaw(originals[static_cast<int>(f.kind)], f.pointer, n.text), PathOf(f.pointer),
                    n.problem);
    }
  }
}

// Lists beyond their caps, numbers beyond the bounds a real level never nears, and strings, nesting
// and files beyond the reader's limits: each is refused with the bound in the message.
TEST_F(ContentLimitsTest, OversizedContentIsRefusedWithItsBound) {
  const auto many = [](size_t count, const Json& entry) {
    Json list = Json::array();
    for (size_t i = 0; i < count; ++i) list.push_back(entry);
    return list;
  };
  const auto deep = [](size_t levels) {
    Json value = 1;
    for (size_t i = 0; i < levels; ++i) value = Json::array({value});
    return value;
  };
  struct Case {
    const char* what;
    Kind kind;
    std::function<void(Json&)> change;
    const char* path;
    const char* problem;
  };
  const Json piece = {{"type", "straight"}, {"length", 100}};
  const Case cases[] = {
      {"20,000 speed limits", Kind::Level, [&](Json& j) { j["speedLimits"] = many(20000, {{"at", 500}, {"limit", 60}}); },
       "speedLimits", "more than 1000 entries; at most 1000"},
      {"1,001 crossings", Kind::Level, [&](Json& j) { j["crossings"] = many(1001, {{"at", 1150}}); }, "crossings",
       "at most 1000"},
      {"501 track pieces", Kind::Level, [&](Json& j) { j["route"]["pieces"] = many(501, piece); }, "route.pieces",
       "holds 501 entries; at most 500"},
      {"101 stations", Kind::Level, [&](Json& j) { j["stations"] = many(101, j["stations"][0]); }, "stations",
       "holds 101 entries; at most 100"},
      {"a branch of 51 pieces", Kind::Level, [&](Json& j) { j["junctions"][0]["branch"] = many(51, piece); },
       "junctions[0].branch", "at most 50"},
      {"a piece 1e7 long", Kind::Level, [](Json& j) { j["route"]["pieces"][0]["length"] = 1e7; },
       "route.pieces[0].length", "must be between 1 and 50000, found 10000000"},
      {"a route over 50 km", Kind::Level, [&](Json& j) { j["route"]["pieces"] = many(6, {{"type", "straight"}, {"length", 10000}}); },
       "route.pieces", "the route is 60000 long; at most 50000"},
      {"a radius over 10 km", Kind::Level, [](Json& j) { j["route"]["pieces"][1]["radius"] = 20000; },
       "route.pieces[1].radius", "must be between 150 and 10000"},
      {"13 passengers", Kind::Level, [](Json& j) { j["stations"][1]["passengers"] = 13; }, "stations[1].passengers",
       "must be between 0 and 12, found 13"},
      {"a time of two hours", Kind::Level, [](Json& j) { j["time"] = 7200; }, "time",
       "must be at most 3600 seconds, found 7200"},
      {"a huge coin reward", Kind::Level, [](Json& j) { j["coinTarget"] = 2000000000; }, "coinTarget",
       "must be at most 100000, found 2000000000"},
      {"a huge XP target", Kind::Level, [](Json& j) { j["xpTarget"] = 5000000; }, "xpTarget", "must be at most 1000000"},
      {"a station name of 1,001 bytes", Kind::Level, [](Json& j) { j["stations"][0]["name"] = std::string(1001, 'x'); },
       "stations[0].name", "a string of 1001 bytes; at most 1000"},
      {"1,001 looks", Kind::Level, [&](Json& j) { j["stations"][0]["looks"] = many(1001, "suit"); }, "stations[0].looks",
       "at most 1000"},
      {"nesting 40 deep", Kind::Level, [&](Json& j) { j["name"] = deep(40); }, "name[0][0]", "nested more than 32 deep"},
      {"1,001 trains", Kind::Trains, [&](Json& j) { j["trains"] = many(1001, j["trains"][0]); }, "trains", "at most 1000"},
      {"a torque of 1e9", Kind::Trains, [](Json& j) { j["trains"][3]["torqueConstant"] = 1000000000; },
       "trains[3].torqueConstant", "must be between 1 and 10000000"},
      {"a price of 1e9", Kind::Trains, [](Json& j) { j["trains"][3]["price"] = 1000000000; }, "trains[3].price",
       "must be between 0 and 10000000"},
      {"1,001 hill colours", Kind::Themes, [&](Json& j) { j["meadow"]["hills"] = many(1001, "#336633"); }, "meadow.hills",
       "at most 1000"},
      {"fog at 100 km", Kind::Themes, [](Json& j) { j["meadow"]["fog"]["end"] = 100000; }, "meadow.fog.end",
       "must be between 0 and 20000"},
      {"1,001 themes", Kind::Themes, [](Json& j) {
         for (int i = 0; i < 1001; ++i) j["extra" + std::to_string(i)] = j["meadow"];
       }, "", "more than 1000 entries; at most 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json doc = Original(c.kind);
    c.change(doc);
    ExpectProblem(c.kind, doc.dump(), c.path, c.problem);
  }
  // A file past the size limit is refused before it is parsed.
  ExpectProblem(Kind::Level, std::string(kMaxContentFileBytes + 1, ' '), "", "larger than 1048576 bytes");
}

TEST(ContentNumbers, MessagesPrintNumbersExactly) {
  const struct {
    double value;
    const char* text;
  } doubles[] = {
      {1e308, "1e308"},
      {-1e308, "-1e308"},
      {1e-30, "1e-30"},
      {3000000000.0, "3000000000"},
      {2147483648.0, "2147483648"},
      {1e20, "1e20"},
      {2.5, "2.5"},
      {-30.0, "-30"},
      {0.1, "0.1"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
  };
  for (const auto& d : doubles) EXPECT_EQ(FormatNumber(d.value), d.text) << d.text;
  // A float prints as the float it is, not as the double it widens to (0.1f is 0.100000001490116…).
  EXPECT_EQ(FormatNumber(0.1f), "0.1");
  EXPECT_EQ(FormatNumber(1e-30f), "1e-30");
  EXPECT_EQ(FormatNumber(12.5f), "12.5");
  EXPECT_EQ(FormatNumber(3000000000u), "3000000000");
  // JSON integers beyond a double's exact range print as the file wrote them.
  EXPECT_EQ(FormatJsonNumber(Json::parse("9007199254740993")), "9007199254740993");
  EXPECT_EQ(FormatJsonNumber(Json::parse("18446744073709551615")), "18446744073709551615");
  EXPECT_EQ(FormatJsonNumber(Json::parse("-9223372036854775808")), "-9223372036854775808");

  // As a message shows them.
  ContentReader r("level.json");
  Json doc = Json::parse(R"({"a": 1e-30, "b": 3000000000, "c": 1e308})");
  float a = 0.0f;
  int b = 0;
  float c = 0.0f;
  EXPECT_FALSE(r.Read(doc, "", "a", a, {60, 400}));
  EXPECT_FALSE(r.Read(doc, "", "b", b));
  EXPECT_FALSE(r.Read(doc, "", "c", c));
  ASSERT_EQ(r.errors().size(), 3u);
  EXPECT_EQ(r.errors()[0], "level.json: a: must be between 60 and 400, found 1e-30");
  EXPECT_EQ(r.errors()[1], "level.json: b: must be between -2000000000 and 2000000000, found 3000000000");
  EXPECT_EQ(r.errors()[2], "level.json: c: must be between -3.4028234663852886e38 and 3.4028234663852886e38, found 1e308");
  // Out-of-range values leave the definition's default.
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace rx
