// The endless track's content: section files and the track list are validated before anything is
// built, with the file, the place in it and the problem; the track the game ships loads, its sections
// are complete pieces of scenery that join end to end exactly, and its scene plays the endless mode.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RailSegment.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "scenes/EndlessScene.h"
#include "scenes/EndlessTrack.h"
#include "scenes/FrontEndScenes.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "scenes/LevelDataDir.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "state/ProgressKeys.h"
#include "state/LevelManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoadErrors.h"
#include "train/PatternManager.h"
#include "train/PatternScript.h"

namespace rx::test {
namespace {

// Only a name for the parser to put in its messages; these tests pass the JSON text itself and
// write no file here.
const char* const kSectionFile = "endless/test-section.json";

// A valid section; each case below breaks one thing in it.
Json ValidSection() {
  // The figures hold one another up. The turns of 10 and -10 degrees cancel, so the section ends
  // on the heading it starts with, and grade 1.5 over 160 is undone by -1.5 over 160, so it ends
  // at its starting height without dipping below it. The platform, 120 long and centred on 160,
  // spans 100 to 220, clear of the first 60. The crossing's horn zone begins at 800 - 120 = 680.
  // Changing one value can break a second rule and blur the rejection cases.
  return Json::parse(R"({
    "name": "Test Vale", "theme": "meadow", "seed": 4,
    "route": { "pieces": [
      { "type": "straight", "length": 420 },
      { "type": "curve", "radius": 600, "angle": 10 },
      { "type": "straight", "length": 160, "grade": 1.5 },
      { "type": "curve", "radius": 600, "angle": -10 },
      { "type": "straight", "length": 160, "grade": -1.5 },
      { "type": "straight", "length": 60 } ] },
    "stations": [ { "name": "Halt", "at": 160, "side": "left", "platformLength": 120, "passengers": 3 } ],
    "speedLimits": [ { "at": 300, "limit": 140 } ],
    "junctions": [ { "at": 420, "side": "right", "route": "diverging", "branch": [ { "type": "straight", "length": 100 } ] } ],
    "crossings": [ { "at": 800, "hornZone": 120 } ]
  })");
}

// Holds the themes a section may name, so "meadow" passes and the "lava" case fails. The list is
// fixed here so that these tests don't depend on the game's own themes.
LevelRules Rules() {
  LevelRules rules;
  rules.themes = {"meadow", "snow"};
  rules.longestTrain = 150.0f;
  return rules;
}

// Checks what the parser derives as well as what it reads: both ends are open and there is no
// start station, though the JSON has no field saying so.
TEST(EndlessSectionFileTest, AValidSectionHasOpenEndsAndOneStop) {
  LevelLoad load = ParseSection(ValidSection().dump(), kSectionFile, Rules());
  // Stops the test on failure, since the next line dereferences the level; errors.front() is
  // evaluated only when the check fails.
  ASSERT_TRUE(load.ok()) << load.errors.front();
  const LevelDef& def = *load.level;
  EXPECT_TRUE(def.openStart);
  EXPECT_TRUE(def.openEnd);
  EXPECT_FALSE(def.hasStartStation);
  EXPECT_EQ(def.stations.size(), 1u);
  EXPECT_TRUE(def.leaving.empty());
  // A level file is not a section, and a section is not a level.
  EXPECT_FALSE(ParseLevel(ValidSection().dump(), kSectionFile, Rules()).ok());
}

// Each case edits a fresh copy of the valid section, parses its text, and looks for an error with
// the expected path and problem. The path uses zero-based indexes, as in route.pieces[5].grade for
// the sixth piece.
TEST(EndlessSectionFileTest, BrokenSectionsAreRejectedWithFilePathAndProblem) {
  struct Case {
    const char* what;
    std::function<void(Json&)> breakIt;
    const char* path;
    const char* problem;
  };
  // Worked figures for the less obvious rows: with the second curve at -4 the headings sum to 10 -
  // 4 = 6 degrees; with the descent at -1 it no longer cancels the climb at 1.5 over the same 160;
  // a station at 90 with a platform of 120 begins at 90 - 60 = 30, inside the first 60.
  const Case cases[] = {
      {"a level's own figure", [](Json& j) { j["stops"] = 2; }, "stops", "unknown field"},
      {"leaving passengers", [](Json& j) { j["leaving"] = Json::array(); }, "leaving", "unknown field"},
      {"two stations", [](Json& j) { j["stations"].push_back(Json{{"at", 700}, {"side", "left"}}); }, "stations",
       "exactly one station, found 2"},
      {"no station", [](Json& j) { j["stations"] = Json::array(); }, "stations", "exactly one station, found 0"},
      {"starts turned", [](Json& j) { j["route"]["heading"] = 5; }, "route.heading", "starts heading along +Z (0), found 5"},
      {"ends turned", [](Json& j) { j["route"]["pieces"][3]["angle"] = -4; }, "route.pieces",
       "ends heading 6 degrees; it must end heading 0"},
      {"ends higher", [](Json& j) { j["route"]["pieces"][4]["grade"] = -1; }, "route.pieces", "above its start; it must end at the height it starts"},
      {"ends on a grade", [](Json& j) { j["route"]["pieces"][5]["grade"] = 0.5; }, "route.pieces[5].grade",
       "starts and ends on level track"},
      {"dips below its start", [](Json& j) {
         // Both grades are flipped together, so the section still ends at its starting height and
         // the dip is what remains to be reported, at the descending piece.
         j["route"]["pieces"][2]["grade"] = -1.5;
         j["route"]["pieces"][4]["grade"] = 1.5;
       }, "route.pieces[2].grade", "below the section's start"},
      {"station in the entry stretch", [](Json& j) { j["stations"][0]["at"] = 90; }, "stations[0].at",
       "the platform begins at 30, inside the section's first 60"},
      {"crossing horn in the entry stretch", [](Json& j) {
         // The crossing itself lies well past the first 60; it is its horn zone, from 300 - 250 =
         // 50, that reaches into them.
         j["crossings"][0]["at"] = 300;
         j["crossings"][0]["hornZone"] = 250;
       }, "crossings[0].at", "the crossing's horn zone begins at 50"},
      {"bridge view", [](Json& j) { j["staticCameras"] = Json::parse(R"([{"from":500,"to":600,"view":"BridgeView_1"}])"); },
       "staticCameras[0].view", "no \"BridgeView_1\" stretch"},
      {"unknown theme", [](Json& j) { j["theme"] = "lava"; }, "theme", "unknown theme \"lava\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew on every pass, so that one case's damage can't carry over into the next.
    Json j = ValidSection();
    c.breakIt(j);
    LevelLoad load = ParseSection(j.dump(), kSectionFile, Rules());
    EXPECT_FALSE(load.ok());
    // The whole error list is searched because one edit may break more than one rule, and it is
    // printed when the expected message is absent.
    EXPECT_TRUE(NamesFilePathProblem(load.errors, kSectionFile, c.path, c.problem)) << ErrorList(load.errors);
  }
}

// A folder of section files and a track list, removed afterwards.
class TrackFolder {
 public:
  TrackFolder() {
    // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters in
    // place to make the name unique.
    char pattern[] = "/tmp/rx-endless-XXXXXX";
    path_ = mkdtemp(pattern);
    // Writes s0.json to s3.json, exactly the four sections that a track list needs at least.
    for (int k = 0; k < 4; ++k) Write("s" + std::to_string(k) + ".json", ValidSection().dump());
  }
  // Removes the folder with everything in it, including files a test adds later through Write.
  ~TrackFolder() { std::filesystem::remove_all(path_); }
  // The stream is a temporary, so it is closed and flushed at the end of this statement, and a
  // parse that follows reads the complete file.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ + "/" + name) << text; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The list is passed as text, while the section files it names are read from the temporary folder.
// Errors in the list start with the list's path, and errors in a section start with that section's
// own path.
TEST(EndlessTrackFileTest, TheListNamesPlainFilesOfItsFolderAndEverySectionIsChecked) {
  TrackFolder folder;
  const std::string list = folder.path() + "/track.json";
  auto parse = [&](const std::string& text) { return ParseEndlessTrack(text, list, folder.path(), Rules()); };
  EndlessTrackLoad good = parse(R"({"generation":"queue","legSeconds":120,"sections":["s0.json","s1.json","s2.json","s3.json"]})");
  ASSERT_TRUE(good.ok()) << good.errors.front();
  EXPECT_EQ(good.track->generation, ePATTERN_GENERATION::Queue);
  EXPECT_EQ(good.track->legSeconds, 120);
  EXPECT_EQ(good.track->sections.size(), 4u);

  // Straight and level with a known theme, so its lack of a station is the rule it breaks. It is
  // named last in its list, after three valid sections, which shows that checking goes on to the
  // end.
  folder.Write("bad.json", R"({"name":"Bad","theme":"meadow","route":{"pieces":[{"type":"straight","length":300}]},"stations":[]})");
  struct Case {
    const char* text;
    std::string where;  // start of the message
    const char* problem;
  };
  const Case cases[] = {
      {R"({"generation":"shuffle","sections":["s0.json","s1.json","s2.json","s3.json"]})", list + ": generation: ",
       "expected \"random\" or \"queue\""},
      {R"({"legSeconds":5,"sections":["s0.json","s1.json","s2.json","s3.json"]})", list + ": legSeconds: ", "seconds"},
      {R"({"sections":["s0.json","s1.json","s2.json"]})", list + ": sections: ", "at least 4 sections, found 3"},
      {R"({"sections":["s0.json","../s1.json","s2.json","s3.json"]})", list + ": sections[1]: ", "not a plain file name"},
      {R"({"sections":["s0.json","/etc/passwd","s2.json","s3.json"]})", list + ": sections[1]: ", "not a plain file name"},
      {R"({"sections":["s0.json","s1.json","s2.json",7]})", list + ": sections[3]: ", "expected a file name"},
      {R"({"sections":["s0.json","s1.json","s2.json","none.json"]})", folder.path() + "/none.json", ""},
      {R"({"sections":["s0.json","s1.json","s2.json","bad.json"]})", folder.path() + "/bad.json: stations: ",
       "exactly one station"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EndlessTrackLoad load = parse(c.text);
    EXPECT_FALSE(load.ok());
    bool named = false;
    // rfind with position 0 matches only at the very start of the message, so the right file and
    // place must lead it. The result accumulates over the errors, so one match among several is
    // enough.
    for (const std::string& e : load.errors) named = named || (e.rfind(c.where, 0) == 0 && e.find(c.problem) != std::string::npos);
    EXPECT_TRUE(named) << (load.errors.empty() ? "no error" : load.errors.front());
  }
}

// ---- The track the game ships ----

class EndlessContentTest : public GameFixture {
 protected:
  EndlessContentTest() { RegisterGameContent(); }

  // Builds the endless scene as a scene load does.
  PatternManager* Build() {
    BuildScope build;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't be
    // used in a function that returns a pointer. Callers therefore check the returned manager for
    // null themselves.
    EXPECT_TRUE(BuildEndless());
    return PatternManager::Instance();
  }
};

// Adds the endless themes to the game's level rules, since a section whose theme is not in
// rules.themes is rejected as unknown.
LevelRules ShippedRules() {
  LevelRules rules = GameLevelRules();
  for (const std::string& name : EndlessThemes().Names()) rules.themes.push_back(name);
  return rules;
}

TEST_F(EndlessContentTest, EverySectionIsACompletePieceOfScenery) {
  EXPECT_TRUE(EndlessThemeErrors().empty());
  EndlessTrackLoad load = LoadEndlessTrack(DataPath("endless"), ShippedRules());
  ASSERT_TRUE(load.ok()) << load.errors.front();
  const EndlessTrackDef& track = *load.track;
  EXPECT_GE(track.sections.size(), 6u);
  // Duplicates collapse in a set, so comparing its size with the section count at the end proves
  // each theme is used once: six sections sharing five themes would give 5 against 6.
  std::set<std::string> themes;
  for (const LevelDef& s : track.sections) {
    SCOPED_TRACE(s.file);
    themes.insert(s.theme);
    EXPECT_NE(FindSectionTheme(s.theme), nullptr);
    // Becomes true once any junction takes the diverging way; the other junctions may go straight
    // on.
    bool taken = false;
    for (const JunctionDef& j : s.junctions) taken = taken || j.route == JunctionWay::Diverging;
    EXPECT_TRUE(taken) << "a junction whose other way the route takes";
    // Fails only when both lists are empty; either a signal or a crossing is enough.
    EXPECT_FALSE(s.signals.empty() && s.crossings.empty()) << "a guarded crossing or a road crossing";
    ASSERT_EQ(s.stations.size(), 1u);
    EXPECT_GT(s.stations[0].passengers, 0);
  }
  // Each has its own sky and light.
  EXPECT_EQ(themes.size(), track.sections.size());
}

// Sections may follow one another in any order, so each ordered pair is tried: six sections give
// 30 joins. A after B is a different join from B after A, as it uses the other two ends.
TEST_F(EndlessContentTest, SectionsJoinEndToEndExactly) {
  PatternManager* manager = Build();
  ASSERT_NE(manager, nullptr);
  const int count = static_cast<int>(manager->Patterns.size());
  ASSERT_GE(count, 6);
  // The rails a section starts on and ends on: nothing joins them inside the section.
  auto ends = [](PatternScript* p, RailSegment*& first, RailSegment*& last) {
    first = last = nullptr;
    for (RailSegment* seg : p->gameObject()->GetComponentsInChildren<RailSegment>(true)) {
      // An end is a rail linked on one side only. A rail that finishes at an end stop is left out,
      // so a branch that stops inside the section isn't taken for the way out. If nothing
      // qualifies, the pointer stays null and the caller's assertion stops the test.
      if (seg->previous.empty() && !seg->next.empty()) first = seg;
      if (seg->next.empty() && !seg->previous.empty() && seg->endStop.get() == nullptr) last = seg;
    }
  };
  StepFrames(1);
  for (int a = 0; a < count; ++a) {
    for (int b = 0; b < count; ++b) {
      if (a == b) continue;
      SCOPED_TRACE(testing::Message() << "section " << b << " after " << a);
      PatternScript* before = manager->PatternAt(a);
      PatternScript* after = manager->PatternAt(b);
      // A place away from the origin on two axes, so a join that ignored the section's transform
      // would show up as a gap.
      before->transform()->SetPosition(Vec3(-350.0f, 0.0f, 1800.0f));
      // Must come after the move above, because the head's world position moves with its section.
      after->transform()->SetPosition(before->head->position());
      RailSegment *aFirst, *aLast, *bFirst, *bLast;
      ends(before, aFirst, aLast);
      ends(after, bFirst, bLast);
      ASSERT_TRUE(aLast && bFirst);
      const RailPose end = aLast->PoseAt(aLast->length());
      const RailPose start = bFirst->PoseAt(0.0);
      EXPECT_LT(glm::length(end.position - start.position), 1e-3f);
      // A dot product above 0.99999 allows roughly a quarter of a degree between the two
      // directions, so the rails meet without a kink as well as without a gap.
      EXPECT_GT(glm::dot(end.forward, start.forward), 0.99999f);
      // The ground meets too: both sections' rails start and end at the height of their origins'.
      EXPECT_NEAR(start.position.y - after->transform()->position().y, end.position.y - before->head->position().y, 1e-3f);
      // Parks the follower again before the next pair is placed.
      after->transform()->SetPosition(PatternManager::kParkedPosition);
    }
  }
}

TEST_F(EndlessContentTest, TheScenePlaysTheEndlessModeWhateverTheWayIn) {
  // As the menus' endless entry in the design left them: single-player on, endless off.
  GlobalVariables::isSinglePlayerMode = true;
  // The flags are set to the opposite of what is expected afterwards, so the checks can pass only
  // if building the scene sets all three.
  GlobalVariables::isEndlessMode = false;
  GlobalVariables::isMultiPlayerMode = true;
  PatternManager* manager = Build();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(GlobalVariables::isEndlessMode);
  EXPECT_FALSE(GlobalVariables::isSinglePlayerMode);
  EXPECT_FALSE(GlobalVariables::isMultiPlayerMode);
  StepFrames(2);
  const size_t count = manager->Patterns.size();
  EXPECT_EQ(manager->skyboxes.size(), count);
  EXPECT_EQ(manager->lights.size(), count);
  EXPECT_EQ(manager->particles.size(), 2u);
  // The first section follows the start track; the others wait out of sight.
  for (size_t id = 0; id < count; ++id) {
    const Vec3 at = manager->Patterns[id]->transform()->position();
    // Compares two booleans: a section is at the parked position exactly when it is not the start
    // pattern, so a parked start section fails just as a stray other one does.
    EXPECT_EQ(at == PatternManager::kParkedPosition, static_cast<int>(id) != PatternManager::kStartPattern) << id;
  }
  // Its sky and its rig's sun light the scene; the start platform's passengers board at the start.
  EXPECT_EQ(RenderSettings::Current().skybox, manager->skyboxes[PatternManager::kStartPattern]);
  // Compares the game objects, so the active sun must belong to the start section's own light rig
  // and not to another section's.
  EXPECT_EQ(Light::sun()->gameObject(), manager->lights[PatternManager::kStartPattern].get());
  LevelManager* level = LevelManager::Instance();
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->_characterInStation.empty());
  EXPECT_TRUE(level->_stationCharacterInfo.empty());
  EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::InitialDelay);
  EXPECT_TRUE(LastEndlessBuildErrors().empty());
}

// Covers both texts of the tile: the invitation when no distance is stored, and the stored
// distance otherwise.
TEST_F(EndlessContentTest, TheMenusEndlessTileShowsTheBestRun) {
  RegisterFrontEndScenes();
  RegisterEndlessScene();
  // The case without a stored best must come first, since nothing in the loop clears the key once
  // 1235 is written.
  for (int best : {0, 1235}) {
    SCOPED_TRACE(best);
    if (best > 0) PlayerPrefs::SetInt(std::string(ProgressKeys::kBestEndlessDistance), best);
    // Loaded again on each pass, after the preference is written, so the tile is built with the
    // value under test.
    ASSERT_TRUE(engine->LoadSceneNow("GameUI"));
    StepFrames(1);
    GameObject* tile = GameObject::Find("BTN_ENDLESS");
    ASSERT_NE(tile, nullptr);
    Transform* line = tile->transform()->Find("Line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->gameObject()->GetComponent<Text>()->text, best > 0 ? "Best 1235 Km" : "Drive without end");
  }
}

}  // namespace
}  // namespace rx::test
