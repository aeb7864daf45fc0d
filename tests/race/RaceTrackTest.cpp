// Race tracks: a level file with a "race" object, validated field by field with the file, the place in
// it and the problem; the computer's line beside the player's; every track of the game loading; and
// the race scene built from one with everything the race binds by name.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "effects/PointerHandler.h"
#include "level/GameStatics.h"
#include "level/GamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RailSegment.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "race/TrainMultiPlayerManager.h"
#include "scenes/GameContent.h"
#include "scenes/LevelFile.h"
#include "scenes/RaceLines.h"
#include "scenes/RaceScene.h"
#include "state/GlobalVariables.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoadErrors.h"
#include "train/TrainMovementScript.h"
#include "train/TrainSignalHandler.h"

namespace rx::test {
namespace {

// The number in the file name has to agree with the track's "level" field: race02 goes with level
// 2, and the last broken case sets level 3 to provoke exactly that mismatch. Change one and the
// other must follow.
const char* const kFile = "races/race02.json";

// The baseline that each broken case alters in one respect, so it must stay valid itself. The
// route is 800 + 900 * 12° (about 188.5) + 1800, some 2788 units, which leaves about 188 behind
// the finish at 2600. Moving a piece, station or signal shifts the margins that the broken cases
// rely on.
Json ValidTrack() {
  return Json::parse(R"({
    "level": 2, "name": "Test Track", "theme": "meadow", "time": 300, "xpTarget": 600, "coinTarget": 900,
    "route": { "pieces": [
      { "type": "straight", "length": 800 },
      { "type": "curve", "radius": 900, "angle": 12 },
      { "type": "straight", "length": 1800 } ] },
    "stations": [ { "name": "Start", "at": 150, "side": "left", "platformLength": 160 } ],
    "speedLimits": [ { "at": 600, "limit": 90 } ],
    "junctions": [ { "at": 800, "side": "right", "route": "diverging",
                     "branch": [ { "type": "straight", "length": 120 } ] } ],
    "race": { "spacing": 10, "finish": 2600,
              "signals": [ { "at": 1600, "redTime": 8, "alertLead": 400 } ] }
  })");
}

// Fixed rules keep these tests independent of the game's own themes and trains. "meadow" must
// match the theme in ValidTrack, and 150 for the longest train lies between the default start at
// 211, which has room behind it, and the 40 of the case where the train does not fit.
LevelRules Rules() {
  LevelRules rules;
  rules.themes = {"meadow"};
  rules.longestTrain = 150.0f;
  return rules;
}

// The edited object is turned back into text first, so a test's change goes through the same
// parsing as the contents of a file.
LevelLoad Parse(const Json& track) { return ParseLevel(track.dump(2), kFile, Rules()); }

// The start platform is centred on 150 and 160 long, so it ends at 150 + 80 = 230, and the spawn
// point lies 19 before that end, at 211.
TEST(RaceTrackFileTest, ValidTrackReadsIntoItsRaceDefinition) {
  const LevelLoad load = Parse(ValidTrack());
  // Has to stop the test on failure, because the level is dereferenced next. The message checks
  // for an empty list before it takes the first error.
  ASSERT_TRUE(load.ok()) << (load.errors.empty() ? "" : load.errors[0]);
  const LevelDef& def = *load.level;
  ASSERT_TRUE(def.race.has_value());
  EXPECT_FLOAT_EQ(def.race->spacing, 10.0f);
  // Both starts default to the start platform's spawn point.
  EXPECT_FLOAT_EQ(def.race->playerStart, 230.0f - 19.0f);
  EXPECT_FLOAT_EQ(def.race->opponentStart, def.race->playerStart);
  EXPECT_FLOAT_EQ(def.race->finish, 2600.0f);
  ASSERT_EQ(def.race->signals.size(), 1u);
  EXPECT_FLOAT_EQ(def.race->signals[0].redTime, 8.0f);
  // The track gives no "stops", so this is the default, and a race accepts no other value.
  EXPECT_EQ(def.stops, 0);
  EXPECT_EQ(def.ToLevelInfo()._LevelMaxRewards, 900);
  // A level file without "race" is no race track.
  Json level = ValidTrack();
  level.erase("race");
  EXPECT_FALSE(Parse(level).ok());
}

// One way to spoil the valid track: breakIt edits a copy in place, path is the dotted place in the
// file (list entries counted from 0), and problem is wording expected in the error.
struct BrokenCase {
  const char* what;
  std::function<void(Json&)> breakIt;
  const char* path;
  const char* problem;
};

TEST(RaceTrackFileTest, BrokenTracksAreRejectedWithFilePathAndProblem) {
  // Numbers are picked to miss one limit while looking plausible. A finish at 400 is only 189
  // beyond the start at 211, short of 300. A race signal at 500 is itself past the start, but its
  // alert lead of 400 reaches back to 100. A radius of 155 suits the player, yet leaves the
  // computer 155 - 10 = 145 on the inside of the turn.
  const BrokenCase cases[] = {
      {"no finish", [](Json& j) { j["race"].erase("finish"); }, "race.finish", "missing field"},
      {"misspelt race field", [](Json& j) { j["race"]["spacng"] = 9; }, "race.spacng", "unknown field"},
      {"lines too close", [](Json& j) { j["race"]["spacing"] = 5; }, "race.spacing", "found 5"},
      {"finish too near the start", [](Json& j) { j["race"]["finish"] = 400; }, "race.finish",
       "at least 300 beyond the player's start"},
      {"finish without run-out", [](Json& j) { j["race"]["finish"] = 2790; }, "race.finish", "must run on for 30"},
      {"train does not fit behind its start", [](Json& j) { j["race"]["start"] = Json{{"opponent", 40}}; },
       "race.start.opponent", "does not fit on the track behind"},
      {"race signal before the starts", [](Json& j) { j["race"]["signals"][0]["at"] = 500; }, "race.signals[0].at",
       "beyond the starts"},
      {"race signals out of order", [](Json& j) { j["race"]["signals"].push_back(Json{{"at", 1700}}); },
       "race.signals[1].at", "beyond the previous signal"},
      {"race signal past the finish", [](Json& j) { j["race"]["signals"][0]["at"] = 2595; }, "race.signals[0].at",
       "before the finish"},
      {"red for no time", [](Json& j) { j["race"]["signals"][0]["redTime"] = 0; }, "race.signals[0].redTime", "found 0"},
      {"a second station", [](Json& j) { j["stations"].push_back(Json{{"at", 1500}, {"side", "left"}}); }, "stations",
       "one station, the start, found 2"},
      {"start platform on the right", [](Json& j) { j["stations"][0]["side"] = "right"; }, "stations[0].side",
       "on the left, away from the computer's line"},
      {"stops", [](Json& j) { j["stops"] = 1; }, "stops", "no stops"},
      {"a level crossing", [](Json& j) { j["crossings"] = Json::parse(R"([{"at": 1200}])"); }, "crossings",
       "a race track has none"},
      {"a bridge view", [](Json& j) { j["staticCameras"] = Json::parse(R"([{"from":1000,"to":1100,"view":"BridgeView_1"}])"); },
       "staticCameras[0].view", "no \"BridgeView_1\""},
      {"the computer's curve too tight", [](Json& j) { j["route"]["pieces"][1]["radius"] = 155; },
       "route.pieces[1].radius", "computer's line inside this turn would have a radius of 145 (at least 150)"},
      {"dead end into the other line", [](Json& j) {
         j["route"]["pieces"][1]["angle"] = -12;
         j["junctions"][0]["side"] = "left";
         j["junctions"][0]["branch"][0]["length"] = 200;
       }, "junctions[0].branch", "of the other line (at least 6)"},
      {"buffer stop on the running line", [](Json& j) { j["junctions"][0]["branch"][0]["length"] = 70; },
       "junctions[0].branch", "buffer stop stands within"},
      {"junction offered before the starts", [](Json& j) { j["race"]["start"] = Json{{"player", 700}}; },
       "junctions[0].at", "must lie ahead of the starts"},
      {"track number against file name", [](Json& j) { j["level"] = 3; }, "level", "named for race track 2"},
  };
  // Each case starts from a fresh track, so edits never add up, and the trace names the case when
  // an expectation fails.
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    Json track = ValidTrack();
    c.breakIt(track);
    const LevelLoad load = Parse(track);
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(NamesFilePathProblem(load.errors, kFile, c.path, c.problem)) << ErrorList(load.errors);
  }
}

// The computer's line runs `spacing` beside the player's all the way, through straights and turns of
// either hand, and each point has its partner straight across.
TEST(RaceLinesTest, TheComputersLineRunsBesideThePlayersAllTheWay) {
  // A heading off the axes means that x and z alone say nothing about the gap, so the checks below
  // project onto the player's own right and forward directions.
  RouteDef route;
  route.heading = 10.0f;
  // The second value is a length for a straight and a radius for a curve; the third is the angle,
  // positive to the right.
  for (auto [kind, a, b] : {std::tuple{TrackPieceKind::Straight, 300.0f, 0.0f}, std::tuple{TrackPieceKind::Curve, 400.0f, 30.0f},
                            std::tuple{TrackPieceKind::Curve, 500.0f, -40.0f}, std::tuple{TrackPieceKind::Straight, 200.0f, 0.0f}}) {
    TrackPieceDef p;
    p.kind = kind;
    (kind == TrackPieceKind::Straight ? p.length : p.radius) = a;
    p.angle = b;
    // The climb makes the height check meaningful: the computer's arcs differ in length from the
    // player's, so copying the grade unchanged would let the heights drift apart.
    p.grade = 1.5f;
    route.pieces.push_back(p);
  }
  const LevelRoute player(route);
  const LevelRoute opponent(OpponentRoute(route, 10.0f));
  for (float d = 0.0f; d <= player.length(); d += 25.0f) {
    const RailPose mine = player.PoseAt(d);
    // The same distance is not the same place on both lines. The right turn of 30° is 10 * 0.524,
    // about 5.2 units, shorter on the computer's line, and the left turn of 40° about 7 longer, so
    // the distance has to be converted.
    const RailPose theirs = opponent.PoseAt(AcrossOnOpponent(player, opponent, d));
    const Vec3 across = theirs.position - mine.position;
    // The sign counts: a computer's line on the left would give -10.
    EXPECT_NEAR(glm::dot(across, mine.right), 10.0f, 0.05f) << d;
    EXPECT_NEAR(glm::dot(across, mine.forward), 0.0f, 0.05f) << d;
    EXPECT_NEAR(across.y, 0.0f, 0.05f) << d;  // the same climb
  }
  // Checks the gap once more without the pairing of points, so a mistake in AcrossOnOpponent
  // cannot hide one in the route.
  EXPECT_NEAR(Clearance(opponent, player), 10.0f, 0.1f);
}

class RaceSceneTest : public GameFixture {
 protected:
  RaceSceneTest() {
    RegisterGameContent();
    GlobalVariables::isSinglePlayerMode = false;
    GlobalVariables::isMultiPlayerMode = true;
  }
};

// Every race track of the game loads, and the race scene built from it holds what the race binds: the
// two lines, the computer's start and switches, the race signals (green until a train comes), the
// finish, the race manager with the computer's trains, the search screen and both progress markers.
TEST_F(RaceSceneTest, EveryTrackBuildsItsRaceScene) {
  const std::vector<int> tracks = RaceTrackNumbers();
  // A fixed count, so adding or removing a race track means changing it here as well.
  ASSERT_EQ(tracks.size(), 3u);
  for (int number : tracks) {
    SCOPED_TRACE("race track " + std::to_string(number));
    // The loaded definition is also the yardstick for the scene: spacing, junctions and signals
    // below are compared with it, not with numbers written into the test.
    const LevelLoad load = LoadRaceTrack(number);
    ASSERT_TRUE(load.ok()) << (load.errors.empty() ? "" : load.errors[0]);
    RestartProcess();
    GlobalVariables::isMultiPlayerMode = true;
    // BuildRaceScene takes no argument and learns its track from here, so this is set after the
    // restart and before the build.
    TrainMultiPlayerManager::chosenTrack = number;
    {
      BuildScope build;
      ASSERT_TRUE(BuildRaceScene());
    }
    TrainMultiPlayerManager* race = TrainMultiPlayerManager::Instance();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->trackNumber, number);
    ASSERT_EQ(race->levels.size(), 1u);
    ASSERT_NE(race->Opponent.get(), nullptr);
    // Holds only while both trains start level with each other. With a spacing of 10, a lead of a
    // little over 3 units already makes the distance more than 10.5.
    EXPECT_NEAR(glm::length(race->Opponent->position() - race->Player->position()), load.level->race->spacing, 0.5f);
    EXPECT_FALSE(race->_DiffMultiPlayerTrains.empty());
    // One entry for each junction of the player's line, since the computer has to throw its own
    // switch there.
    EXPECT_EQ(race->opponentTrackChange.size(), load.level->junctions.size());
    for (const TrackInfo& info : race->opponentTrackChange) EXPECT_NE(info.trackChanger.get(), nullptr);
    EXPECT_NE(race->multiplayerUICanvas.get(), nullptr);
    EXPECT_TRUE(GamePlayManager::Instance()->isRaceScene);

    GameObject* finish = GameObject::Find("Finish");
    ASSERT_NE(finish, nullptr);
    // The race's finish is recognised by this tag, not by the object's name.
    EXPECT_EQ(finish->tag, "RaceWin");
    // Scene names count from 1 and the definition's list from 0: "RaceSignal_1" belongs to
    // signals[0].
    for (size_t k = 1; k <= load.level->race->signals.size(); ++k) {
      GameObject* alert = GameObject::Find("RaceSignal_" + std::to_string(k));
      ASSERT_NE(alert, nullptr);
      auto* signal = alert->GetComponent<TrainSignalHandler>();
      ASSERT_NE(signal, nullptr);
      EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
      EXPECT_FLOAT_EQ(signal->multiplayerSignalTime, load.level->race->signals[k - 1].redTime);
    }
    PointerHandler* pointer = PointerHandler::Instance();
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(pointer->routePlayer.empty());
    EXPECT_FALSE(pointer->routeOpponent.empty());
    EXPECT_NE(pointer->_pointerOpponent.get(), nullptr);

    // The player's train is a race train; the computer's comes from the race manager.
    StepFrames(1);
    // One frame is too short for the opponent search to end, so the train found here is the
    // player's.
    GameObject* player = TrainMovementScript::Instance()->gameObject();
    auto* handler = player->GetComponent<TrainCollisionMultiPlayerHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->isAI);
    // The manager must hold this very train; the computer's goes into newPlayerObject2 once InitAI
    // has created it.
    EXPECT_EQ(race->newPlayerObject.get(), player);
  }
}

}  // namespace
}  // namespace rx::test
