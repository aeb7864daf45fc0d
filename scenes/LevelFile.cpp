/*
 * Turns the JSON text of a level, a race track or an endless section into a LevelDef, or into a
 * list of problems. Reading carries on after an error, so one load reports as many problems as it
 * can, and a level is handed back just when there are none. Each part is read into the definition
 * first; the checks that compare parts run afterwards and are held back by flags when the route,
 * the stations or the race did not read cleanly. Tunnels and bridges gather in lists of the reader
 * from several places in the file and are merged before the checks that need them. The rest
 * computes lengths along the track and the weather changes that a level's tunnels call for.
 */
#include "scenes/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "scenes/LevelRoute.h"
#include "scenes/RaceLines.h"

namespace rx {

namespace {

// Bounds that keep a level drivable and its track plausible.
constexpr float kMinCurveRadius = 150.0f;
constexpr float kMaxCurveAngle = 90.0f;
constexpr float kMaxGrade = 4.0f;          // percent: "gentle"
constexpr float kMaxHeadingDrift = 80.0f;  // routes run mainly along +Z (the progress bar measures z)
constexpr float kMinPlatform = 60.0f;
constexpr float kMaxPlatform = 400.0f;
constexpr float kStationGap = 40.0f;       // between one platform's end and the next one's start
constexpr int kMaxPassengers = 12;
constexpr float kMinTunnel = 30.0f;
constexpr float kMinBridge = 20.0f;
constexpr float kMinCameraSide = 6.0f;    // a fixed camera stands clear of the train's sides
constexpr int kMaxCars = 8;               // waiting at one road crossing
constexpr int kMaxWalkers = 8;            // crossing one footpath
constexpr float kStartNoseMargin = 8.0f;   // the train's nose stops this far short of the platform end
constexpr float kTrackBehindTrain = 10.0f;
constexpr float kMinBranch = 60.0f;        // a junction's dead-end branch
constexpr float kMaxBranch = 500.0f;

// Limits far beyond any real level (the game's run 2 to 4 km with a handful of each thing); they keep a
// damaged file from growing the level past the game's means.
constexpr float kMaxRouteLength = 50000.0f;  // 50 km of track
constexpr size_t kMaxPieces = 500;
constexpr size_t kMaxBranchPieces = 50;
constexpr size_t kMaxStations = 100;
constexpr float kMaxCurveRadius = 10000.0f;
constexpr int kMaxLevelTime = 3600;          // seconds
constexpr int kMaxXpTarget = 1000000;
constexpr int kMaxCoinTarget = 100000;
constexpr float kMaxCameraSide = 200.0f;
// How exactly an endless section must end as it starts: heading (degrees) and height (units, 1 mm).
constexpr float kHeadingTolerance = 0.001f;
// Grades that cancel on paper may leave a tiny rest in float sums, so the end height is compared
// with this and not with 0.
constexpr float kJoinTolerance = 0.001f;
// A place along the route, in the file's distances.
constexpr Range kAlongRoute{0.0, kMaxRouteLength};

// Race tracks.
constexpr Range kRaceSpacing{10.0, 40.0, "units between the two lines"};
constexpr Range kRaceRedTime{2.0, 60.0, "seconds"};
constexpr Range kRaceAlertLead{150.0, 1000.0, "units before the signal"};
constexpr size_t kMaxRaceSignals = 20;
constexpr float kMinRaceLength = 300.0f;       // from a start to the finish
constexpr float kRunOutAfterFinish = 30.0f;    // track beyond the finish line
constexpr float kLineClearance = 6.0f;         // a junction's branch from the other line's centre
// The same distance is asked between a race signal and the finish, and between the starts and the
// first place a junction may be offered.
constexpr float kRaceSignalGap = 20.0f;        // between a start or the last signal and an alert
// Where a train is spawned at a start platform (LevelBuilder's StartDistance): its engine's middle this
// far short of the platform's end.
constexpr float kSpawnShortOfPlatformEnd = 19.0f;

// The passenger figures' looks, in the order of MakePassengerTemplate.
const char* const kLooks[] = {"commuter", "dress", "backpacker", "suit", "elderly", "student"};

template <class T>
std::string N(T v) {
  return FormatNumber(v);
}

bool KnownLook(const std::string& look) { return PassengerLookIndex(look) >= 0; }

std::string LookList() {
  std::string s;
  for (const char* k : kLooks) s += (s.empty() ? "" : ", ") + std::string(k);
  return s;
}

// Leaves `out` untouched unless it returns true, so a missing or unknown side keeps the
// definition's default.
bool ReadSide(ContentReader& r, const Json& obj, const std::string& path, PlatformSide& out, Need need) {
  std::string side;
  if (!r.Read(obj, path, "side", side, need)) return false;
  if (side == "left") {
    out = PlatformSide::Left;
  } else if (side == "right") {
    out = PlatformSide::Right;
  } else {
    r.Error(ContentReader::Join(path, "side"), "expected \"left\" or \"right\", found \"" + side + "\"");
    return false;
  }
  return true;
}

// The number in a file name "levelNN.json" (or "raceNN.json" with that prefix), or 0.
int NumberFromFileName(const std::string& file, const char* prefix = "level") {
  // The number counts only when exactly ".json" follows it: "level07.json" gives 7, while
  // "level7b.json" and "level07.json.bak" give 0. %d reads decimal, so a leading zero does no harm
  // ("08" is 8).
  std::string base = std::filesystem::path(file).filename().string();
  const std::string head(prefix);
  if (base.rfind(head, 0) != 0) return 0;
  int n = 0;
  char tail[8] = {};
  if (std::sscanf(base.c_str() + head.size(), "%d%7s", &n, tail) == 2 && std::string(tail) == ".json") return n;
  return 0;
}

// A tunnel or bridge as read, with the place in the file that gave it.
struct PlacedStretch {
  float from = 0.0f;
  float to = 0.0f;
  std::string path;
};

// The state of one file while it is read. `r` and `rules` refer to objects of the caller, so a
// Reader must not outlive the Parse call that makes it. The reading methods fill `def` and note
// errors in `r`; the Check methods compare what was read, and two of the later steps,
// FinishStructures and CheckRace, still write to `def`.
struct Reader {
  ContentReader& r;
  const LevelRules& rules;
  LevelDef def;
  bool section = false;  // an endless track section, not a level
  // The three flags tell Parse which checks may run. routeOk promises at least one piece,
  // stationsOk enough stations for front() and back(), and raceOk that `def.race` is set; the
  // checks rely on this without testing again.
  bool routeOk = false;
  bool stationsOk = false;
  bool raceOk = false;
  // A race track (the file has a "race" object).
  bool isRace = false;
  // Distances along the rails. They stay here, with the path that messages name, until
  // FinishStructures copies the bare distances into `def`.
  std::vector<PlacedStretch> tunnels;     // from the pieces and the "tunnels" list, in file order
  std::vector<PlacedStretch> bridges;     // the same for bridges, then the bare bridge views
  // Kept in step with def.weather: whatever adds a change must add its path too, since CheckEvents
  // walks both with one index.
  std::vector<std::string> weatherPaths;  // one per entry of def.weather

  void Theme(const Json& root) {
    // An empty theme list in the rules turns this check off, and so the level is accepted with
    // whatever theme it names.
    if (r.Read(root, "", "theme", def.theme, Need::Required) && !rules.themes.empty() &&
        std::find(rules.themes.begin(), rules.themes.end(), def.theme) == rules.themes.end()) {
      std::string known;
      for (const auto& t : rules.themes) known += (known.empty() ? "" : ", ") + t;
      r.Error("theme", "unknown theme \"" + def.theme + "\" (known: " + known + ")");
    }
  }

  // An endless section carries no level number, time, stops or rewards, and no leaving passengers.
  void SectionTop(const Json& root) {
    r.CheckKeys(root, "", {"name", "theme", "seed", "route", "stations", "speedLimits", "crossings", "tunnels",
                           "weather", "staticCameras", "junctions", "signals"});
    // An endless section is open at both ends and has no start station. These values are set here
    // and not read, so a file cannot change them.
    def.openStart = def.openEnd = true;
    def.hasStartStation = false;
    def.name = "Section";
    r.Read(root, "", "name", def.name);
    Theme(root);
    r.Read(root, "", "seed", def.seed);
  }

  void Top(const Json& root) {
    // The presence of the key decides, whatever its value: a malformed "race" is still judged as a
    // race track, not as a level that lacks its stops. It must be known before the rest, because
    // the number's limit, the stops and the stations depend on it.
    isRace = root.is_object() && root.contains("race");
    r.CheckKeys(root, "", {"level", "name", "theme", "seed", "night", "time", "stops", "xpTarget", "coinTarget",
                           "route", "stations", "leaving", "speedLimits", "crossings", "tunnels", "bridges", "weather",
                           "staticCameras", "junctions", "signals", "race"});
    if (r.Read(root, "", "level", def.level, Need::Required)) {
      const int most = isRace ? rules.maxRaceTrack : rules.maxLevel;
      const char* what = isRace ? "race track" : "level";
      // The file name is compared only when the number itself is in range, so a wrong number gives
      // one message. A name that does not follow the pattern yields 0 and is not compared, which
      // lets a level be read from a file of another name.
      if (def.level < 1 || def.level > most) {
        r.Error("level", "must be between 1 and " + std::to_string(most) + ", found " + N(def.level));
      } else if (int fromName = NumberFromFileName(r.file(), isRace ? "race" : "level");
                 fromName > 0 && fromName != def.level) {
        r.Error("level", "is " + N(def.level) + " but the file is named for " + what + " " + N(fromName));
      }
    }
    // The default name needs the number, so it is set after "level" is read and before "name" may
    // replace it.
    def.name = (isRace ? "Race " : "Level ") + std::to_string(def.level);
    r.Read(root, "", "name", def.name);
    Theme(root);
    r.Read(root, "", "seed", def.seed);
    // Asks for a night look only when the theme is a known one; an unknown theme has had its
    // message in Theme already.
    if (r.Read(root, "", "night", def.night) && def.night && !rules.themes.empty() &&
        std::find(rules.themes.begin(), rules.themes.end(), def.theme) != rules.themes.end() &&
        std::find(rules.nightThemes.begin(), rules.nightThemes.end(), def.theme) == rules.nightThemes.end()) {
      r.Error("night", "the theme \"" + def.theme + "\" has no night look");
    }
    if (r.Read(root, "", "time", def.time, Need::Required)) {
      if (def.time <= 0) {
        r.Error("time", "must be greater than 0 seconds, found " + N(def.time));
      } else if (def.time > kMaxLevelTime) {
        r.Error("time", "must be at most " + N(kMaxLevelTime) + " seconds, found " + N(def.time));
      }
    }
    if (isRace) {
      if (root.contains("stops")) r.Error("stops", "a race track has no stops: the race ends at its finish");
    } else if (r.Read(root, "", "stops", def.stops, Need::Required)) {
      if (def.stops < 1) {
        r.Error("stops", "must be at least 1, found " + N(def.stops));
      } else if (def.stops > static_cast<int>(kMaxStations) - 1) {
        // One less than the station limit, because the start station is not a stop: 100 stations
        // allow 99 stops.
        r.Error("stops", "must be at most " + N(kMaxStations - 1) + ", found " + N(def.stops));
      }
    }
    // The rewards: XP and coins for three stars.
    auto reward = [&](const char* key, int& value, int most) {
      // A missing or mistyped value ends here, so the default is not measured against the limits.
      if (!r.Read(root, "", key, value, Need::Required)) return;
      if (value <= 0) {
        r.Error(key, "must be greater than 0, found " + N(value));
      } else if (value > most) {
        r.Error(key, "must be at most " + N(most) + ", found " + N(value));
      }
    };
    reward("xpTarget", def.xpTarget, kMaxXpTarget);
    reward("coinTarget", def.coinTarget, kMaxCoinTarget);
  }

  // One track piece; false when it cannot be used.
  bool ReadPiece(const Json& p, const std::string& path, TrackPieceDef& piece) {
    std::string type;
    // False means the type is missing or unknown and the piece is to be dropped. A bad length,
    // radius or grade still returns true: the piece is kept and the noted error alone makes the
    // part fail.
    if (!r.Read(p, path, "type", type, Need::Required)) return false;
    if (type == "straight") {
      piece.kind = TrackPieceKind::Straight;
      r.CheckKeys(p, path, {"type", "length", "grade", "structure"});
      r.Read(p, path, "length", piece.length, {1.0, kMaxRouteLength}, Need::Required);
    } else if (type == "curve") {
      piece.kind = TrackPieceKind::Curve;
      r.CheckKeys(p, path, {"type", "radius", "angle", "grade", "structure"});
      r.Read(p, path, "radius", piece.radius, {kMinCurveRadius, kMaxCurveRadius, "a gentle curve"}, Need::Required);
      // A positive angle turns right, a negative one left; CheckRace depends on that sign to find
      // the computer's tighter curves.
      if (r.Read(p, path, "angle", piece.angle, {-kMaxCurveAngle, kMaxCurveAngle, "degrees"}, Need::Required) &&
          piece.angle == 0.0f) {
        r.Error(ContentReader::Join(path, "angle"), "must not be 0 (a curve turns)");
      }
    } else {
      r.Error(ContentReader::Join(path, "type"), "expected \"straight\" or \"curve\", found \"" + type + "\"");
      return false;
    }
    r.Read(p, path, "grade", piece.grade, {-kMaxGrade, kMaxGrade, "percent: a gentle grade"});
    std::string structure;
    if (r.Read(p, path, "structure", structure)) {
      if (structure == "tunnel") {
        piece.structure = TrackStructure::Tunnel;
      } else if (structure == "bridge") {
        piece.structure = TrackStructure::Bridge;
      } else if (structure != "ground") {
        r.Error(ContentReader::Join(path, "structure"),
                "expected \"ground\", \"tunnel\" or \"bridge\", found \"" + structure + "\"");
      }
    }
    return true;
  }

  void Route(const Json& root) {
    const Json* route = r.Object(root, "", "route", Need::Required);
    if (!route) return;
    // Remembering the count of errors shows at the end whether this part added some, whatever was
    // wrong elsewhere in the file.
    size_t before = r.errorCount();
    r.CheckKeys(*route, "route", {"heading", "pieces"});
    r.Read(*route, "route", "heading", def.route.heading,
           {-kMaxHeadingDrift, kMaxHeadingDrift, "degrees: routes run mainly forwards"});
    const Json* pieces = r.Array(*route, "route", "pieces", Need::Required, kMaxPieces);
    if (!pieces) return;
    if (pieces->empty()) r.Error("route.pieces", "needs at least one track piece");
    if (section && def.route.heading != 0.0f) {
      r.Error("route.heading", "an endless section starts heading along +Z (0), found " + N(def.route.heading));
    }
    // The heading is summed piece by piece and tested after each curve, so a route that swings out
    // too far and back again is refused as well. From a heading of 30, a curve of 60 leads to 90
    // and fails the limit of 80.
    float heading = def.route.heading;
    float height = 0.0f;  // of the rails above the section's start, at the end of each piece
    for (size_t i = 0; i < pieces->size(); ++i) {
      std::string path = ContentReader::Index("route.pieces", i);
      const Json& p = (*pieces)[i];
      if (!r.ExpectObject(p, path)) continue;
      TrackPieceDef piece;
      if (!ReadPiece(p, path, piece)) continue;
      if (piece.kind == TrackPieceKind::Curve) {
        heading += piece.angle;
        if (std::fabs(heading) > kMaxHeadingDrift) {
          r.Error(ContentReader::Join(path, "angle"), "turns the route to a heading of " + N(heading) +
                                                          " degrees; routes run mainly forwards (at most " +
                                                          N(kMaxHeadingDrift) + " either way)");
        }
      }
      def.route.pieces.push_back(piece);
      // The grade is a percentage of the horizontal run, not of the rail's length: 200 at 2
      // percent climbs 4.
      height += piece.HorizontalLength() * piece.grade / 100.0f;
      if (section && height < -kJoinTolerance) {
        r.Error(ContentReader::Join(path, "grade"), "takes the rails to " + N(height) +
                                                        " below the section's start; an endless section never runs "
                                                        "below the height it starts at, where its ground lies");
      }
    }
    // The end conditions mean something only for a complete list, since a dropped piece would
    // shift both sums. It also keeps `size() - 1` below from wrapping: an empty list has raised an
    // error by now.
    if (section && r.errorCount() == before) {
      for (size_t end : {size_t{0}, def.route.pieces.size() - 1}) {
        if (def.route.pieces[end].grade != 0.0f) {
          r.Error(ContentReader::Join(ContentReader::Index("route.pieces", end), "grade"),
                  "an endless section starts and ends on level track, so the rails meet the next section's without a "
                  "kink; found " + N(def.route.pieces[end].grade));
        }
      }
      if (std::fabs(heading) > kHeadingTolerance) {
        r.Error("route.pieces", "the section ends heading " + N(heading) +
                                    " degrees; it must end heading 0, as it starts, for the next section to join it");
      }
      if (std::fabs(height) > kJoinTolerance) {
        r.Error("route.pieces", "the section ends " + N(height) +
                                    " above its start; it must end at the height it starts, for the next section to join it");
      }
    }
    // Single pieces are limited as they are read, but many of them can still add up to more than
    // the limit.
    if (const float length = def.route.Length(); length > kMaxRouteLength) {
      r.Error("route.pieces", "the route is " + N(std::round(length)) + " long; at most " + N(kMaxRouteLength));
    }
    // PieceStructures needs the real lengths, so it runs just for a clean route.
    routeOk = r.errorCount() == before && !def.route.pieces.empty();
    if (routeOk) PieceStructures();
  }

  // Tunnels and bridges that whole pieces make; a run of pieces with the same structure is one.
  void PieceStructures() {
    // Measured in track length, as are the file's distances, so a structure on a slope ends where
    // its rails do.
    float at = 0.0f;
    for (size_t i = 0; i < def.route.pieces.size(); ++i) {
      const TrackPieceDef& p = def.route.pieces[i];
      const float end = at + p.TrackLength();
      // When this is true, the turn before pushed or extended an entry of the same kind, so back()
      // exists and is the one to grow. Tunnel pieces of 100 and 50 followed by open ground make
      // one tunnel from 0 to 150, which carries the path of its first piece.
      const bool joins = i > 0 && def.route.pieces[i - 1].structure == p.structure;
      const std::string path = ContentReader::Join(ContentReader::Index("route.pieces", i), "structure");
      if (p.structure == TrackStructure::Tunnel) {
        if (joins) {
          tunnels.back().to = end;
        } else {
          tunnels.push_back({at, end, path});
        }
      } else if (p.structure == TrackStructure::Bridge) {
        if (joins) {
          bridges.back().to = end;
        } else {
          bridges.push_back({at, end, path});
        }
      }
      at = end;
    }
  }

  void Stations(const Json& root) {
    const Json* list = r.Array(root, "", "stations", Need::Required, kMaxStations);
    if (!list) return;
    size_t before = r.errorCount();
    if (section) {
      if (list->size() != 1) r.Error("stations", "an endless section has exactly one station, found " + N(list->size()));
    } else if (isRace) {
      if (list->size() != 1) r.Error("stations", "a race track has one station, the start, found " + N(list->size()));
    } else if (list->size() < 2) {
      r.Error("stations", "needs a start station and at least one more, found " + N(list->size()));
    }
    for (size_t i = 0; i < list->size(); ++i) {
      std::string path = ContentReader::Index("stations", i);
      const Json& s = (*list)[i];
      if (!r.ExpectObject(s, path)) continue;
      r.CheckKeys(s, path, {"name", "at", "side", "platformLength", "passengers", "looks", "building"});
      StationDef st;
      // In a level the first station is "Start" and the second "Station 1", so the numbers count
      // the stops. A section has no start station, and its first one is already "Station 1".
      st.name = i == 0 && !section ? "Start" : "Station " + std::to_string(i + (section ? 1 : 0));
      r.Read(s, path, "name", st.name);
      r.Read(s, path, "at", st.at, kAlongRoute, Need::Required);
      ReadSide(r, s, path, st.side, Need::Required);
      r.Read(s, path, "platformLength", st.platformLength, {kMinPlatform, kMaxPlatform});
      r.Read(s, path, "passengers", st.passengers, {0, kMaxPassengers});
      if (r.ReadStrings(s, path, "looks", st.looks)) {
        for (size_t k = 0; k < st.looks.size(); ++k) {
          if (!KnownLook(st.looks[k])) {
            r.Error(ContentReader::Index(ContentReader::Join(path, "looks"), k),
                    "unknown look \"" + st.looks[k] + "\" (known: " + LookList() + ")");
          }
        }
      }
      r.Read(s, path, "building", st.building);
      if (isRace && st.side != PlatformSide::Left) {
        r.Error(ContentReader::Join(path, "side"), "a race track's start platform stands on the left, away from the "
                                                   "computer's line on the right");
      }
      // A station with a bad field is kept, so those after it are still read and reported;
      // stationsOk then keeps the whole list from the distance checks.
      def.stations.push_back(st);
    }
    // A section or race track needs one station, a level two. Parse and the checks use the first
    // and last entries on the strength of this.
    stationsOk = r.errorCount() == before && def.stations.size() >= (section || isRace ? 1u : 2u);
  }

  // The "race" object: the two starts, the finish and the race signals.
  void Race(const Json& root) {
    // For a level raceOk stays false, which is what keeps CheckRace from running on it.
    if (!isRace) return;
    const Json* race = r.Object(root, "", "race", Need::Required);
    if (!race) return;
    const size_t before = r.errorCount();
    RaceDef d;
    r.CheckKeys(*race, "race", {"spacing", "start", "finish", "signals"});
    r.Read(*race, "race", "spacing", d.spacing, kRaceSpacing);
    // Minus one stands for "not given". A file cannot say it, because the range read below starts
    // at 0; CheckRace replaces it once the platform's end is known.
    d.playerStart = d.opponentStart = -1.0f;  // the start platform's spawn point unless given
    if (const Json* start = r.Object(*race, "race", "start")) {
      r.CheckKeys(*start, "race.start", {"player", "opponent"});
      r.Read(*start, "race.start", "player", d.playerStart, kAlongRoute);
      r.Read(*start, "race.start", "opponent", d.opponentStart, kAlongRoute);
    }
    r.Read(*race, "race", "finish", d.finish, kAlongRoute, Need::Required);
    if (const Json* list = r.Array(*race, "race", "signals", Need::Optional, kMaxRaceSignals)) {
      for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = ContentReader::Index("race.signals", i);
        const Json& e = (*list)[i];
        if (!r.ExpectObject(e, path)) continue;
        r.CheckKeys(e, path, {"at", "redTime", "alertLead"});
        RaceSignalDef signal;
        r.Read(e, path, "at", signal.at, kAlongRoute, Need::Required);
        r.Read(e, path, "redTime", signal.redTime, kRaceRedTime);
        r.Read(e, path, "alertLead", signal.alertLead, kRaceAlertLead);
        d.signals.push_back(signal);
      }
    }
    // What would lie across the computer's line has no place on a race track.
    for (const char* key : {"crossings", "tunnels", "signals"}) {
      // "signals" here is the file's top-level list of guarded crossings, not the race's own
      // signals read above. An empty list is accepted.
      if (const Json* list = r.Array(root, "", key); list && !list->empty()) {
        r.Error(key, "a race track has none: they would lie across the computer's line");
      }
    }
    def.race = d;
    raceOk = r.errorCount() == before;
  }

  void Leaving(const Json& root) {
    const Json* list = r.Array(root, "", "leaving");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      std::string path = ContentReader::Index("leaving", i);
      const Json& e = (*list)[i];
      if (!r.ExpectObject(e, path)) continue;
      r.CheckKeys(e, path, {"side", "look"});
      LeavingDef l;
      ReadSide(r, e, path, l.side, Need::Required);
      if (r.Read(e, path, "look", l.look) && !KnownLook(l.look)) {
        r.Error(ContentReader::Join(path, "look"), "unknown look \"" + l.look + "\" (known: " + LookList() + ")");
      }
      // An entry with an unknown look still counts, so CheckLeaving can report too many passengers
      // for the doors in the same load.
      def.leaving.push_back(l);
    }
  }

  // Reads a list of placed things with the reader given for one item.
  template <class Fn>
  void List(const Json& root, const char* key, Fn&& item) {
    // The list is optional. An entry that is not an object is passed over, and `item` gets the
    // others with a path such as "crossings[2]" for its messages.
    const Json* list = r.Array(root, "", key);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      std::string path = ContentReader::Index(key, i);
      if (!r.ExpectObject((*list)[i], path)) continue;
      item((*list)[i], path);
    }
  }

  void Events(const Json& root) {
    List(root, "speedLimits", [&](const Json& e, const std::string& path) {
      r.CheckKeys(e, path, {"at", "limit"});
      SpeedLimitDef d;
      r.Read(e, path, "at", d.at, kAlongRoute, Need::Required);
      r.Read(e, path, "limit", d.limit, {10, 400}, Need::Required);
      def.speedLimits.push_back(d);
    });
    List(root, "crossings", [&](const Json& e, const std::string& path) {
      r.CheckKeys(e, path, {"kind", "at", "hornZone", "gates", "roadWidth", "traffic"});
      CrossingDef d;
      std::string kind;
      if (r.Read(e, path, "kind", kind)) {
        if (kind == "footpath") {
          d.kind = CrossingKind::Footpath;
        } else if (kind != "road") {
          r.Error(ContentReader::Join(path, "kind"), "expected \"road\" or \"footpath\", found \"" + kind + "\"");
        }
      }
      // The kind is read before the rest because it picks the defaults and ranges that follow: a
      // road may have gates and no traffic, a footpath has at least one walker and is 2 to 6 wide.
      const bool road = d.kind == CrossingKind::Road;
      r.Read(e, path, "at", d.at, kAlongRoute, Need::Required);
      r.Read(e, path, "hornZone", d.hornZone, {40, 400});
      if (road) {
        r.Read(e, path, "gates", d.gates);
        r.Read(e, path, "roadWidth", d.roadWidth, {5, 20});
        r.Read(e, path, "traffic", d.traffic, {0, kMaxCars, "cars waiting at the road"});
      } else {
        // Set ahead of the reads, so that a footpath without these keys gets a footpath's values
        // and not a road's.
        d.gates = false;
        d.roadWidth = kFootpathWidth;
        d.traffic = kFootpathWalkers;
        bool gates = false;
        // Writing false is allowed for a footpath; just true is refused.
        if (r.Read(e, path, "gates", gates) && gates) r.Error(ContentReader::Join(path, "gates"), "a footpath has no gates");
        r.Read(e, path, "roadWidth", d.roadWidth, {2, 6, "a footpath's width"});
        r.Read(e, path, "traffic", d.traffic, {1, kMaxWalkers, "walkers crossing the path"});
      }
      def.crossings.push_back(d);
    });
    auto stretch = [&](const Json& e, const std::string& path, float minimum, float& from, float& to) {
      r.CheckKeys(e, path, {"from", "to"});
      bool both = r.Read(e, path, "from", from, kAlongRoute, Need::Required);
      // Read stands before `both`, so "to" is read and its problems are reported even when "from"
      // has failed. The lengths are compared only when both are there.
      both = r.Read(e, path, "to", to, kAlongRoute, Need::Required) && both;
      if (both && to - from < minimum) {
        r.Error(ContentReader::Join(path, "to"),
                "must lie at least " + N(minimum) + " beyond \"from\" (" + N(from) + "), found " + N(to));
      }
    };
    List(root, "tunnels", [&](const Json& e, const std::string& path) {
      TunnelDef d;
      stretch(e, path, kMinTunnel, d.from, d.to);
      tunnels.push_back({d.from, d.to, path});
    });
    List(root, "bridges", [&](const Json& e, const std::string& path) {
      BridgeDef d;
      stretch(e, path, kMinBridge, d.from, d.to);
      bridges.push_back({d.from, d.to, path});
    });
    List(root, "weather", [&](const Json& e, const std::string& path) {
      r.CheckKeys(e, path, {"at", "from", "to", "kind"});
      const bool change = e.contains("at");
      // Equal means that both forms are present or neither is. With "at" alone the left side is
      // true and the right false, with "from" or "to" alone the other way round, and the entry
      // passes.
      if (change == (e.contains("from") || e.contains("to"))) {
        r.Error(path, "needs either \"at\" (a change of weather) or \"from\" and \"to\" (a stretch of it)");
        return;
      }
      std::string kind;
      const bool hasKind = r.Read(e, path, "kind", kind, Need::Required);
      if (change) {
        WeatherDef d;
        r.Read(e, path, "at", d.at, kAlongRoute, Need::Required);
        if (!hasKind) return;
        if (kind == "snowOn") {
          d.kind = WeatherKind::SnowOn;
        } else if (kind == "snowOff") {
          d.kind = WeatherKind::SnowOff;
        } else if (kind == "rainOn") {
          d.kind = WeatherKind::RainOn;
        } else if (kind == "rainOff") {
          d.kind = WeatherKind::RainOff;
        } else {
          r.Error(ContentReader::Join(path, "kind"),
                  "expected \"snowOn\", \"snowOff\", \"rainOn\" or \"rainOff\", found \"" + kind + "\"");
          return;
        }
        def.weather.push_back(d);
        weatherPaths.push_back(ContentReader::Join(path, "at"));
        return;
      }
      float from = 0.0f, to = 0.0f;
      bool both = r.Read(e, path, "from", from, kAlongRoute, Need::Required);
      both = r.Read(e, path, "to", to, kAlongRoute, Need::Required) && both;
      if (both && to <= from) {
        r.Error(ContentReader::Join(path, "to"), "must lie beyond \"from\" (" + N(from) + "), found " + N(to));
      }
      if (!hasKind) return;
      if (kind != "rain" && kind != "snow") {
        r.Error(ContentReader::Join(path, "kind"), "expected \"rain\" or \"snow\" for a stretch, found \"" + kind + "\"");
        return;
      }
      const bool rain = kind == "rain";
      // A stretch turns into two changes, so later code knows changes only: rain from 500 to 900
      // becomes RainOn at 500 and RainOff at 900, with two paths to match.
      def.weather.push_back({from, rain ? WeatherKind::RainOn : WeatherKind::SnowOn});
      def.weather.push_back({to, rain ? WeatherKind::RainOff : WeatherKind::SnowOff});
      weatherPaths.push_back(ContentReader::Join(path, "from"));
      weatherPaths.push_back(ContentReader::Join(path, "to"));
    });
    List(root, "staticCameras", [&](const Json& e, const std::string& path) {
      r.CheckKeys(e, path, {"from", "to", "view", "side", "height"});
      StaticCameraDef d;
      bool both = r.Read(e, path, "from", d.from, kAlongRoute, Need::Required);
      both = r.Read(e, path, "to", d.to, kAlongRoute, Need::Required) && both;
      if (both && d.to <= d.from) {
        r.Error(ContentReader::Join(path, "to"), "must lie beyond \"from\" (" + N(d.from) + "), found " + N(d.to));
      }
      std::string view;
      if (r.Read(e, path, "view", view)) {
        if (view == "DriverView") {
          d.view = e_CAMERA_MODE::DriverView;
        } else if (view == "BridgeView_1") {
          d.view = e_CAMERA_MODE::BridgeView_1;
        } else if (view == "OnPlaceView") {
          d.view = e_CAMERA_MODE::OnPlaceView;
        } else {
          r.Error(ContentReader::Join(path, "view"),
                  "expected \"DriverView\", \"BridgeView_1\" or \"OnPlaceView\", found \"" + view + "\"");
        }
      }
      r.Read(e, path, "side", d.side, {-kMaxCameraSide, kMaxCameraSide});
      r.Read(e, path, "height", d.height, {1, 60});
      // A stretch that runs backwards is stored too; its error has been noted, and
      // FinishStructures passes over it.
      def.staticCameras.push_back(d);
    });
  }

  void Junctions(const Json& root) {
    List(root, "junctions", [&](const Json& e, const std::string& path) {
      r.CheckKeys(e, path, {"at", "side", "route", "branch"});
      JunctionDef d;
      r.Read(e, path, "at", d.at, kAlongRoute, Need::Required);
      ReadSide(r, e, path, d.side, Need::Required);
      std::string way;
      if (r.Read(e, path, "route", way, Need::Required)) {
        if (way == "straight") {
          d.route = JunctionWay::Straight;
        } else if (way == "diverging") {
          d.route = JunctionWay::Diverging;
        } else {
          r.Error(ContentReader::Join(path, "route"), "expected \"straight\" or \"diverging\", found \"" + way + "\"");
        }
      }
      const std::string branchPath = ContentReader::Join(path, "branch");
      if (const Json* branch = r.Array(e, path, "branch", Need::Required, kMaxBranchPieces)) {
        for (size_t i = 0; i < branch->size(); ++i) {
          std::string piecePath = ContentReader::Index(branchPath, i);
          if (!r.ExpectObject((*branch)[i], piecePath)) continue;
          TrackPieceDef piece;
          if (!ReadPiece((*branch)[i], piecePath, piece)) continue;
          if (piece.structure != TrackStructure::None) {
            r.Error(ContentReader::Join(piecePath, "structure"), "a junction's dead-end branch runs on the ground");
          }
          d.branch.push_back(piece);
        }
        // The length is judged on the pieces that could be read, along the rails and so with their
        // grades.
        const float len = d.BranchLength();
        if (len < kMinBranch || len > kMaxBranch) {
          r.Error(branchPath, "the branch must be between " + N(kMinBranch) + " and " + N(kMaxBranch) +
                                  " long, found " + N(std::round(len)));
        }
      }
      def.junctions.push_back(d);
    });
    List(root, "signals", [&](const Json& e, const std::string& path) {
      r.CheckKeys(e, path, {"at", "angle", "startAt", "speed"});
      SignalDef d;
      r.Read(e, path, "at", d.at, kAlongRoute, Need::Required);
      // Angles near 0 or 180 would lay the other line almost along the route, so both ends of the
      // range are cut off. The default is not tested when the key is absent.
      if (r.Read(e, path, "angle", d.angle, {-150, 150, "degrees"}) && std::fabs(d.angle) < 30.0f) {
        r.Error(ContentReader::Join(path, "angle"),
                "must lie between 30 and 150 degrees either way (a line that crosses), found " + N(d.angle));
      }
      r.Read(e, path, "startAt", d.startAt, kAlongRoute, Need::Required);
      r.Read(e, path, "speed", d.speed, {4, 40});
      def.signals.push_back(d);
    });
  }

  void CheckJunctionsAndSignals(float routeEnd) {
    float boundary = 0.0f;
    std::vector<float> boundaries;
    // Lists where pieces meet. The last piece's end is left out, since no piece begins there:
    // pieces of 200, 150 and 300 give 200 and 350.
    for (size_t i = 0; i + 1 < def.route.pieces.size(); ++i) boundaries.push_back(boundary += def.route.pieces[i].TrackLength());
    for (size_t i = 0; i < def.junctions.size(); ++i) {
      const JunctionDef& d = def.junctions[i];
      const std::string path = ContentReader::Join(ContentReader::Index("junctions", i), "at");
      bool onBoundary = false;
      // Half a unit of play lets a file give a rounded distance. A level curve of radius 200 over
      // 45 degrees ends at 157.08, and a junction written at 157 still matches it.
      for (float b : boundaries) onBoundary = onBoundary || std::fabs(b - d.at) < 0.5f;
      if (!onBoundary) {
        std::string list;
        for (float b : boundaries) list += (list.empty() ? "" : ", ") + N(std::round(b * 10.0f) / 10.0f);
        r.Error(path, "a junction must stand where one route piece ends and the next begins (at " +
                          (list.empty() ? std::string("none: the route has one piece") : list) + "), found " + N(d.at));
        // Away from a boundary the place itself is wrong, so the checks around it would add
        // nothing useful.
        continue;
      }
      EntryClear(path, d.at - kJunctionOfferLead, "the junction's offer");
      // The stretch reaches from 20 before the offer to the end of the branch, as the dead end
      // runs beside the route and would cut through a platform there.
      if (int s = PlatformAt(d.at - kJunctionOfferLead - 20.0f, d.at + d.BranchLength()); s >= 0) {
        r.Error(path, "the junction and its offer lie over the platform of station \"" +
                          def.stations[static_cast<size_t>(s)].name + "\"");
      }
      if (i > 0 && d.at - kJunctionOfferLead < def.junctions[i - 1].at + 40.0f) {
        r.Error(path, "junctions must follow the route in order, each offered after the previous junction");
      }
      // The branch leaves beside the route: not out of a tunnel's bore or off a bridge's deck.
      for (const auto* list : {&tunnels, &bridges}) {
        if (const PlacedStretch* t = Covering(*list, d.at - kJunctionOfferLead, d.at + d.BranchLength())) {
          r.Error(path, std::string("the junction and its branch lie in the ") + (list == &tunnels ? "tunnel" : "bridge") +
                            " of " + t->path);
        }
      }
      for (size_t c = 0; c < def.crossings.size(); ++c) {
        const CrossingDef& x = def.crossings[c];
        // Two stretches overlap when each begins before the other ends. With a junction at 500 and
        // a branch of 100, a crossing of width 8 at 605 reaches back to 597 and is refused; at 610
        // it reaches back to 602 and passes.
        if (x.at + x.roadWidth >= d.at - 20.0f && x.at - x.roadWidth <= d.at + d.BranchLength()) {
          r.Error(path, "the junction's branch runs over crossings[" + N(c) + "]");
        }
      }
    }
    for (size_t i = 0; i < def.signals.size(); ++i) {
      const SignalDef& d = def.signals[i];
      const std::string path = ContentReader::Index("signals", i);
      // Besides the alert before it, the crossing needs 60 of route after it. One that fails is
      // not checked further, because its stretch is partly off the route.
      if (d.at - kSignalAlertLead < 0.0f || d.at + 60.0f > routeEnd) {
        r.Error(ContentReader::Join(path, "at"), "the signal and its alert (" + N(d.at - kSignalAlertLead) + " to " +
                                                     N(d.at) + ") must lie on the route (0 to " + N(routeEnd) + ")");
        continue;
      }
      EntryClear(ContentReader::Join(path, "startAt"), d.startAt, "the computer train's start");
      // The computer's train must start no later than the place where the alert is given.
      if (d.startAt < 0.0f || d.startAt > d.at - kSignalAlertLead) {
        r.Error(ContentReader::Join(path, "startAt"), "the computer train's start must lie on the route before the alert at " +
                                                          N(d.at - kSignalAlertLead) + ", found " + N(d.startAt));
      }
      if (int s = PlatformAt(d.at - kSignalAlertLead, d.at + 60.0f); s >= 0) {
        r.Error(ContentReader::Join(path, "at"), "the guarded crossing lies over the platform of station \"" +
                                                     def.stations[static_cast<size_t>(s)].name + "\"");
      }
      // The other line crosses in the open, clear of the route's own roads and junctions.
      for (const auto* list : {&tunnels, &bridges}) {
        if (const PlacedStretch* t = Covering(*list, d.at - 30.0f, d.at + 30.0f)) {
          r.Error(ContentReader::Join(path, "at"), std::string("the other line crosses in the ") +
                                                       (list == &tunnels ? "tunnel" : "bridge") + " of " + t->path);
        }
      }
      for (size_t c = 0; c < def.crossings.size(); ++c) {
        if (std::fabs(def.crossings[c].at - d.at) < 60.0f) {
          r.Error(ContentReader::Join(path, "at"), "the other line crosses within 60 of crossings[" + N(c) + "]");
        }
      }
      for (size_t j = 0; j < def.junctions.size(); ++j) {
        const JunctionDef& x = def.junctions[j];
        // The other line takes 30 to either side of its crossing point; the junction takes 20
        // before its switch and the whole branch after it.
        if (d.at + 30.0f >= x.at - 20.0f && d.at - 30.0f <= x.at + x.BranchLength()) {
          r.Error(ContentReader::Join(path, "at"), "the other line crosses the branch of junctions[" + N(j) + "]");
        }
      }
      // Only the entry before is compared, which is enough to keep the whole list in route order
      // with no alert inside the previous crossing.
      if (i > 0 && d.at - kSignalAlertLead < def.signals[i - 1].at + 20.0f) {
        r.Error(ContentReader::Join(path, "at"), "signals must follow the route in order, each alert after the previous crossing");
      }
    }
  }

  // ---- Checks across fields, once the parts read cleanly ----

  void CheckStations(float routeEnd) {
    for (size_t i = 0; i < def.stations.size(); ++i) {
      const StationDef& s = def.stations[i];
      std::string path = ContentReader::Join(ContentReader::Index("stations", i), "at");
      // The last platform has an extra rule, the run-out, so that the rails do not stop right
      // behind it. A platform that already lies past the route's end gets that message and not
      // both.
      bool last = i + 1 == def.stations.size();
      if (s.PlatformStart() < 0.0f) {
        r.Error(path, "the platform starts at " + N(s.PlatformStart()) + ", before the route's start");
      }
      if (s.PlatformEnd() > routeEnd) {
        r.Error(path, "the station's platform (" + N(s.PlatformStart()) + " to " + N(s.PlatformEnd()) +
                          ") lies beyond the route end at " + N(routeEnd));
      } else if (last && s.PlatformEnd() + kRunOutAfterLastStation > routeEnd) {
        r.Error(path, "the last platform ends at " + N(s.PlatformEnd()) + "; the route must run on for " +
                          N(kRunOutAfterLastStation) + " beyond it, but ends at " + N(routeEnd));
      }
      if (i > 0) {
        const StationDef& prev = def.stations[i - 1];
        // A station that is out of order is reported as that alone; measuring the gap to the one
        // before would just repeat the problem.
        if (s.at <= prev.at) {
          r.Error(path, "stations must follow the route in order; " + N(s.at) + " is not beyond the previous one at " +
                            N(prev.at));
        } else if (s.PlatformStart() < prev.PlatformEnd() + kStationGap) {
          r.Error(path, "the platform starts at " + N(s.PlatformStart()) + ", within " + N(kStationGap) +
                            " of the previous platform's end at " + N(prev.PlatformEnd()));
        }
      }
    }
    const StationDef& start = def.stations[0];
    // A section has neither a train waiting at a start platform nor a count of stops, so the
    // remaining checks do not apply to it.
    if (section) {
      EntryClear("stations[0].at", start.PlatformStart(), "the platform");
      return;
    }
    // A longest train of 0 in the rules means there is none to measure against, and both length
    // checks are left out.
    if (rules.longestTrain > 0.0f) {
      if (start.platformLength < rules.longestTrain) {
        r.Error("stations[0].platformLength", "the start platform (" + N(start.platformLength) +
                                                  ") is shorter than the longest train (" +
                                                  N(std::ceil(rules.longestTrain)) + ")");
      }
      // Where the last vehicle's end would stand. With a platform end at 200, a margin of 8 and a
      // train of 150 the tail is at 42, which leaves more than the 10 asked for.
      float tail = start.PlatformEnd() - kStartNoseMargin - rules.longestTrain;
      if (tail < kTrackBehindTrain) {
        r.Error("stations[0].at", "the longest train (" + N(std::ceil(rules.longestTrain)) +
                                      ") does not fit on the track behind the start platform's end at " +
                                      N(start.PlatformEnd()));
      }
    }
    // Three stations need a "stops" of 2. A count below 1 has been reported in Top and is not
    // compared again.
    if (def.stops > 0 && static_cast<size_t>(def.stops) != def.stations.size() - 1) {
      r.Error("stops", "is " + N(def.stops) + " but the route has " + N(def.stations.size() - 1) +
                           " stations after the start station");
    }
  }

  // In a section, nothing may reach into the stretch its boundary and chaining volumes take.
  void EntryClear(const std::string& path, float from, const char* what) {
    if (section && from < kSectionEntry) {
      r.Error(path, std::string(what) + " begins at " + N(from) + ", inside the section's first " + N(kSectionEntry) +
                        " (its entry volumes)");
    }
  }

  // The station whose platform covers the stretch [from, to], or -1.
  int PlatformAt(float from, float to) const {
    for (size_t i = 0; i < def.stations.size(); ++i) {
      // Touching ends count as overlapping. When several platforms are covered, the first is
      // named.
      if (to >= def.stations[i].PlatformStart() && from <= def.stations[i].PlatformEnd()) return static_cast<int>(i);
    }
    return -1;
  }

  void CheckInside(const std::string& path, float at, float routeEnd, const char* what) {
    if (at < 0.0f || at > routeEnd) {
      r.Error(path, std::string(what) + " at " + N(at) + " lies outside the route (0 to " + N(routeEnd) + ")");
    }
  }

  void CheckEvents(float routeEnd) {
    for (size_t i = 0; i < def.speedLimits.size(); ++i) {
      std::string path = ContentReader::Join(ContentReader::Index("speedLimits", i), "at");
      const SpeedLimitDef& d = def.speedLimits[i];
      CheckInside(path, d.at, routeEnd, "the limit");
      // The range is tested again so that a limit off the route gets one message, not a second
      // about its sign. A limit too near the start fails because its sign would stand before
      // distance 0.
      if (d.at >= 0.0f && d.at <= routeEnd && d.at < kSpeedSignLead) {
        r.Error(path, "the limit's sign stands " + N(kSpeedSignLead) + " before it, before the route's start");
      }
    }
    for (size_t i = 0; i < def.crossings.size(); ++i) {
      std::string path = ContentReader::Join(ContentReader::Index("crossings", i), "at");
      const CrossingDef& d = def.crossings[i];
      // The horn zone lies before the crossing and the road's width is kept free after it; both
      // must fit on the route.
      if (d.at - d.hornZone < 0.0f || d.at + d.roadWidth > routeEnd) {
        r.Error(path, "the crossing and its horn zone (" + N(d.at - d.hornZone) + " to " + N(d.at) +
                          ") must lie on the route (0 to " + N(routeEnd) + ")");
        continue;
      }
      EntryClear(path, d.at - d.hornZone, "the crossing's horn zone");
      // The full road width counts to either side, so a road 10 wide keeps 20 of track clear of
      // platforms, tunnels and bridges.
      if (int s = PlatformAt(d.at - d.roadWidth, d.at + d.roadWidth); s >= 0) {
        r.Error(path, "the road crosses the platform of station \"" + def.stations[static_cast<size_t>(s)].name + "\"");
      }
      const char* what = d.kind == CrossingKind::Road ? "the road" : "the footpath";
      if (const PlacedStretch* t = Covering(tunnels, d.at - d.roadWidth, d.at + d.roadWidth)) {
        r.Error(path, std::string(what) + " crosses inside the tunnel of " + t->path);
      }
      if (const PlacedStretch* t = Covering(bridges, d.at - d.roadWidth, d.at + d.roadWidth)) {
        r.Error(path, std::string(what) + " crosses on the bridge of " + t->path);
      }
      // The next horn zone may begin only past the road before it. Crossings at 500 (width 8) and
      // 700 with a horn zone of 200 clash, since that zone would begin at 500 and not past 508.
      if (i > 0 && d.at - d.hornZone < def.crossings[i - 1].at + def.crossings[i - 1].roadWidth) {
        r.Error(path, "crossings must follow the route in order, each horn zone after the previous crossing");
      }
    }
    for (size_t i = 0; i < def.weather.size(); ++i) {
      CheckInside(weatherPaths[i], def.weather[i].at, routeEnd, "the weather change");
    }
    // Counts the bridge views of a level. From here to the end of the method the name hides the
    // member list `bridges`, so a check against that list has to stand above this line.
    int bridges = 0;
    for (size_t i = 0; i < def.staticCameras.size(); ++i) {
      std::string path = ContentReader::Index("staticCameras", i);
      const StaticCameraDef& d = def.staticCameras[i];
      // The bridge view follows the scene's one "BridgeView_1" anchor.
      if (d.view == e_CAMERA_MODE::BridgeView_1 && section) {
        r.Error(ContentReader::Join(path, "view"), "an endless section has no \"BridgeView_1\" stretch");
      } else if (d.view == e_CAMERA_MODE::BridgeView_1 && isRace) {
        r.Error(ContentReader::Join(path, "view"), "a race track has no \"BridgeView_1\" stretch: its bridge would "
                                                   "carry one line only");
      } else if (d.view == e_CAMERA_MODE::BridgeView_1 && ++bridges > 1) {
        r.Error(ContentReader::Join(path, "view"), "a level has one \"BridgeView_1\" stretch at most");
      }
      if (d.from < 0.0f || d.to > routeEnd) {
        r.Error(path, "the camera stretch (" + N(d.from) + " to " + N(d.to) + ") must lie on the route (0 to " +
                          N(routeEnd) + ")");
      }
      if (d.view != e_CAMERA_MODE::DriverView && std::fabs(d.side) < kMinCameraSide) {
        r.Error(ContentReader::Join(path, "side"), "the camera must stand at least " + N(kMinCameraSide) +
                                                       " beside the track, found " + N(d.side));
      }
      // A fixed camera beside the line would stand inside the tunnel's hill (the driver's view is fine).
      if (const PlacedStretch* t = Covering(tunnels, d.from, d.to);
          t && d.view != e_CAMERA_MODE::DriverView) {
        r.Error(path, "the fixed camera's stretch runs into the tunnel of " + t->path);
      }
      for (size_t k = 0; k < i; ++k) {
        const StaticCameraDef& o = def.staticCameras[k];
        // Compares with each earlier camera, so their order in the file is free. Two units must
        // lie between stretches: after one that ends at 200, a start at 201 is refused and one at
        // 203 passes.
        if (d.from <= o.to + 2.0f && o.from <= d.to + 2.0f) {
          r.Error(path, "the camera stretch overlaps staticCameras[" + N(k) + "]");
        }
      }
    }
  }

  // A race track's starts, finish, race signals, the computer's line and the junctions on both lines.
  void CheckRace(float routeEnd) {
    // Safe to dereference because Parse calls this only with raceOk set. It is a reference on
    // purpose: the starts filled in below become part of the finished level.
    RaceDef& d = *def.race;
    // The file need not give the starts. With a platform that ends at 220, both lines begin at
    // 201.
    const float spawn = def.stations.front().PlatformEnd() - kSpawnShortOfPlatformEnd;
    if (d.playerStart < 0.0f) d.playerStart = spawn;
    if (d.opponentStart < 0.0f) d.opponentStart = spawn;
    // Half the longest train plus 10 must lie behind a start: for a train of 160 that is 90.
    const float behind = rules.longestTrain * 0.5f + kTrackBehindTrain;
    for (auto [start, key] : {std::pair{d.playerStart, "player"}, std::pair{d.opponentStart, "opponent"}}) {
      const std::string path = ContentReader::Join("race.start", key);
      if (start < behind) {
        r.Error(path, "the longest train (" + N(std::ceil(rules.longestTrain)) + ") does not fit on the track behind " +
                          "a start at " + N(start) + "; it needs " + N(std::ceil(behind)));
      }
      if (d.finish < start + kMinRaceLength) {
        r.Error("race.finish", "must lie at least " + N(kMinRaceLength) + " beyond the " + key + "'s start at " +
                                   N(start) + ", found " + N(d.finish));
      }
    }
    if (d.finish > routeEnd - kRunOutAfterFinish) {
      r.Error("race.finish", "the route must run on for " + N(kRunOutAfterFinish) + " beyond the finish at " +
                                 N(d.finish) + ", but ends at " + N(routeEnd));
    }
    // The two lines may start at different places, so whatever must come after the start is
    // measured from the later one.
    const float lastStart = std::max(d.playerStart, d.opponentStart);
    float clearFrom = lastStart;
    for (size_t i = 0; i < d.signals.size(); ++i) {
      const RaceSignalDef& signal = d.signals[i];
      const std::string path = ContentReader::Index("race.signals", i);
      const float alert = signal.at - signal.alertLead;
      // `clearFrom` is the place the next alert has to clear, first the starts and then the signal
      // before. With starts at 200, a signal at 600 with a lead of 300 alerts at 300 and passes
      // (220 is the least); the next alert may come at 620 at the earliest.
      if (alert < clearFrom + kRaceSignalGap) {
        r.Error(ContentReader::Join(path, "at"),
                "the alert at " + N(alert) + " must lie at least " + N(kRaceSignalGap) + " beyond " +
                    (i == 0 ? "the starts at " : "the previous signal at ") + N(clearFrom) +
                    " (race signals follow the route in order)");
      }
      if (signal.at > d.finish - kRaceSignalGap) {
        r.Error(ContentReader::Join(path, "at"), "must lie at least " + N(kRaceSignalGap) + " before the finish at " +
                                                     N(d.finish) + ", found " + N(signal.at));
      }
      // Taking the larger value keeps a signal that is out of order from loosening the rule for
      // the next one.
      clearFrom = std::max(clearFrom, signal.at);
    }
    // The computer's line: inside a right turn its curve is tighter.
    for (size_t i = 0; i < def.route.pieces.size(); ++i) {
      const TrackPieceDef& piece = def.route.pieces[i];
      if (piece.kind != TrackPieceKind::Curve || piece.angle <= 0.0f) continue;
      // The computer's line runs to the right, so in a right turn it has the inner, smaller
      // radius. With a radius of 160 and a spacing of 20 it would have 140 and fail the minimum of
      // 150. In a left turn it is on the outside, which is why those are passed over.
      if (piece.radius - d.spacing < kMinCurveRadius) {
        r.Error(ContentReader::Join(ContentReader::Index("route.pieces", i), "radius"),
                "the computer's line inside this turn would have a radius of " + N(piece.radius - d.spacing) +
                    " (at least " + N(kMinCurveRadius) + ")");
      }
    }
    // Junctions: offered after the starts, and each line's dead end clear of the other line.
    const LevelRoute player(def.route);
    const RouteDef opponentDef = OpponentRoute(def.route, d.spacing);
    const LevelRoute opponent(opponentDef);
    for (size_t i = 0; i < def.junctions.size(); ++i) {
      const JunctionDef& j = def.junctions[i];
      const std::string path = ContentReader::Index("junctions", i);
      if (j.at - kJunctionOfferLead < lastStart + kRaceSignalGap) {
        r.Error(ContentReader::Join(path, "at"), "the junction's offer at " + N(j.at - kJunctionOfferLead) +
                                                     " must lie ahead of the starts (" + N(lastStart) + ")");
      }
      // Ends as the index of the piece that begins at the junction. With pieces starting at 0, 200
      // and 350 and a junction at 200 it stops at 1; the half unit allows for the same rounding as
      // the boundary check.
      size_t piece = 0;
      while (piece + 1 < player.pieceCount() && player.pieceStart(piece + 1) < j.at + 0.5f) ++piece;
      const LevelRoute branch(BranchLine(player, j.at, j.branch));
      const LevelRoute oppBranch(BranchLine(opponent, AcrossOnOpponent(player, opponent, j.at),
                                            OpponentBranch(opponentDef, piece, j.branch)));
      // Both lines get a dead end at a junction, so each branch is measured against the whole of
      // the other's line, and the smaller distance counts.
      const float fromOpponent = Clearance(branch, opponent);
      const float fromPlayer = Clearance(oppBranch, player);
      if (fromOpponent < kLineClearance || fromPlayer < kLineClearance) {
        r.Error(ContentReader::Join(path, "branch"),
                "the dead end comes within " + N(std::round(std::min(fromOpponent, fromPlayer) * 10.0f) / 10.0f) +
                    " of the other line (at least " + N(kLineClearance) + ")");
      }
      // Its buffer stop must stand clear of the line the train runs on instead.
      const float endOwn = std::min(Clearance(branch.PoseAt(branch.length()).position, player),
                                    Clearance(oppBranch.PoseAt(oppBranch.length()).position, opponent));
      if (endOwn < kLineClearance) {
        r.Error(ContentReader::Join(path, "branch"),
                "the dead end's buffer stop stands within " + N(std::round(endOwn * 10.0f) / 10.0f) +
                    " of the way the route takes (at least " + N(kLineClearance) + "): make the branch longer");
      }
    }
  }

  // The first of `list` that overlaps [from, to], or null.
  static const PlacedStretch* Covering(const std::vector<PlacedStretch>& list, float from, float to) {
    for (const PlacedStretch& t : list) {
      // Ends that touch count as overlapping. The pointer leads into `list` and is good only until
      // that list changes.
      if (to >= t.from && from <= t.to) return &t;
    }
    return nullptr;
  }

  // Tunnels and bridges from wherever the file gives them, checked and put in route order. A bridge
  // view that no bridge carries becomes a bridge of its own.
  void FinishStructures(float routeEnd) {
    for (size_t i = 0; i < def.staticCameras.size(); ++i) {
      const StaticCameraDef& c = def.staticCameras[i];
      // A stretch that runs backwards has been reported as it was read; it must not become a
      // bridge as well.
      if (c.view != e_CAMERA_MODE::BridgeView_1 || c.to <= c.from) continue;
      // Not to be used after the push below, which may move the list's entries. The new bridge is
      // seen by the cameras that follow, so a later view that overlaps it is held to the same
      // one-bridge rule.
      const PlacedStretch* under = Covering(bridges, c.from, c.to);
      if (!under) {
        bridges.push_back({c.from, c.to, ContentReader::Index("staticCameras", i)});
      } else if (c.from < under->from || c.to > under->to) {
        r.Error(ContentReader::Index("staticCameras", i),
                "the bridge view must lie on one bridge, but runs off the bridge of " + under->path);
      }
    }
    auto byStart = [](const PlacedStretch& a, const PlacedStretch& b) { return a.from < b.from; };
    for (auto* list : {&tunnels, &bridges}) {
      // Pieces, listed stretches and bridge views come one group after another, not in route
      // order. The overlap test below looks at the entry before and no further, so it depends on
      // this sort.
      std::stable_sort(list->begin(), list->end(), byStart);
      const char* what = list == &tunnels ? "tunnel" : "bridge";
      for (size_t i = 0; i < list->size(); ++i) {
        const PlacedStretch& t = (*list)[i];
        if (t.from < 0.0f || t.to > routeEnd) {
          r.Error(t.path, std::string("the ") + what + " (" + N(t.from) + " to " + N(t.to) + ") must lie on the route (0 to " +
                              N(routeEnd) + ")");
        }
        if (int s = PlatformAt(t.from, t.to); s >= 0) {
          r.Error(t.path, std::string("the ") + what + " covers the platform of station \"" +
                              def.stations[static_cast<size_t>(s)].name + "\"");
        }
        if (i > 0 && t.from <= (*list)[i - 1].to) {
          r.Error(t.path, std::string("the ") + what + " overlaps the " + what + " of " + (*list)[i - 1].path);
        }
      }
    }
    // The two lists are sorted apart from each other, so an overlap between a bridge and a tunnel
    // needs a check of its own.
    for (const PlacedStretch& b : bridges) {
      if (const PlacedStretch* t = Covering(tunnels, b.from, b.to)) {
        r.Error(b.path, "the bridge overlaps the tunnel of " + t->path);
      }
    }
    // From here on `def` holds the merged stretches. Had this step been left out because of bad
    // stations, the errors would already keep the level from being handed back.
    for (const PlacedStretch& t : tunnels) def.tunnels.push_back({t.from, t.to});
    for (const PlacedStretch& b : bridges) def.bridges.push_back({b.from, b.to});
  }

  void CheckLeaving() {
    int left = 0;
    int right = 0;
    // The conditional chooses which counter to raise, not a value to copy.
    for (const LeavingDef& l : def.leaving) (l.side == PlatformSide::Left ? left : right)++;
    for (auto [count, name] : {std::pair{left, "left"}, std::pair{right, "right"}}) {
      if (count > rules.doorsPerSide) {
        r.Error("leaving", N(count) + " passengers leave by the " + name + " doors, but some trains have only " +
                               N(rules.doorsPerSide) + " doors on that side");
      }
    }
  }
};

}  // namespace

// The place in kLooks is the result, so a look added in the middle renumbers those after it. The
// match is exact, and an empty look gives -1.
int PassengerLookIndex(const std::string& look) {
  for (size_t i = 0; i < std::size(kLooks); ++i) {
    if (look == kLooks[i]) return static_cast<int>(i);
  }
  return -1;
}

const char* SideName(PlatformSide side) { return side == PlatformSide::Left ? "left" : "right"; }

// A curve's length is its arc, with the turn's sign dropped: radius 200 and an angle of -45 give
// about 157.08.
float TrackPieceDef::HorizontalLength() const {
  return kind == TrackPieceKind::Straight ? length : radius * std::fabs(angle) * kDeg2Rad;
}

// The length of the sloping rail, by Pythagoras: a run of 300 at 4 percent rises 12 and is about
// 300.24 long. Places along the route are measured in this length, so it must not be mixed up with
// the horizontal one.
float TrackPieceDef::TrackLength() const {
  float run = HorizontalLength();
  float rise = run * grade / 100.0f;
  return std::sqrt(run * run + rise * rise);
}

float JunctionDef::BranchLength() const {
  float total = 0.0f;
  for (const TrackPieceDef& p : branch) total += p.TrackLength();
  return total;
}

float RouteDef::Length() const {
  float total = 0.0f;
  for (const TrackPieceDef& p : pieces) total += p.TrackLength();
  return total;
}

// The XP target goes into the Min field and the coin target into the Max field: two separate
// rewards, not the ends of a range.
LevelInfo LevelDef::ToLevelInfo() const {
  LevelInfo info;
  info._LevelNo = level;
  info._LevelSec = time;
  info._LevelStop = stops;
  info._LevelMinRewards = xpTarget;
  info._LevelMaxRewards = coinTarget;
  return info;
}

std::vector<WeatherDef> LevelDef::WeatherChanges() const {
  // Works on a copy, so the level's own list stays as the file gave it. Rain from 500 to 1500 with
  // a tunnel from 800 to 900 comes out as on at 500, off at 796, on at 904 and off at 1500.
  std::vector<WeatherDef> out = weather;
  std::stable_sort(out.begin(), out.end(), [](const WeatherDef& a, const WeatherDef& b) { return a.at < b.at; });
  // What falls at `d`: the last change of each kind before it.
  auto fallingAt = [&](float d, bool rain) {
    // Rain and snow are followed separately, so a change of one leaves the other as it was. The
    // early break needs `out` sorted, and a change exactly at `d` does not count yet.
    bool on = false;
    for (const WeatherDef& w : out) {
      if (w.at >= d) break;
      if (rain && (w.kind == WeatherKind::RainOn || w.kind == WeatherKind::RainOff)) on = w.kind == WeatherKind::RainOn;
      if (!rain && (w.kind == WeatherKind::SnowOn || w.kind == WeatherKind::SnowOff)) on = w.kind == WeatherKind::SnowOn;
    }
    return on;
  };
  // Kept apart from `out`, which fallingAt is still reading and which must stay sorted meanwhile.
  std::vector<WeatherDef> cuts;
  for (const TunnelDef& t : tunnels) {
    if (fallingAt(t.from, true)) cuts.push_back({t.from - 4.0f, WeatherKind::RainOff});
    // Asks about the far portal by itself, so rain that the file starts at 850 inside a tunnel
    // from 800 to 900 begins at 904, with no change at the near portal.
    if (fallingAt(t.to, true)) cuts.push_back({t.to + 4.0f, WeatherKind::RainOn});
    if (fallingAt(t.from, false)) cuts.push_back({t.from - 4.0f, WeatherKind::SnowOff});
    if (fallingAt(t.to, false)) cuts.push_back({t.to + 4.0f, WeatherKind::SnowOn});
  }
  // A change the file places inside a tunnel (or at its portals) shows in the weather at the far
  // portal, which the cuts already give.
  std::erase_if(out, [&](const WeatherDef& w) {
    return std::any_of(tunnels.begin(), tunnels.end(),
                       [&](const TunnelDef& t) { return w.at >= t.from - 4.0f && w.at <= t.to + 4.0f; });
  });
  // Has to follow the removal above: the cuts lie exactly on the edges of the stretch it clears
  // and would be dropped with the rest.
  out.insert(out.end(), cuts.begin(), cuts.end());
  std::stable_sort(out.begin(), out.end(), [](const WeatherDef& a, const WeatherDef& b) { return a.at < b.at; });
  return out;
}

bool LevelDef::OnBridge(float d) const {
  // Both ends belong to the bridge.
  return std::any_of(bridges.begin(), bridges.end(), [&](const BridgeDef& b) { return d >= b.from && d <= b.to; });
}

std::string LevelFileName(int level) {
  char buffer[32];
  // At least two digits, so 7 gives "level07.json" and 100 gives "level100.json"; the buffer has
  // room for the longest int.
  std::snprintf(buffer, sizeof buffer, "level%02d.json", level);
  return buffer;
}

std::string RaceFileName(int track) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "race%02d.json", track);
  return buffer;
}

namespace {

LevelLoad Parse(const std::string& text, const std::string& file, const LevelRules& rules, bool section) {
  ContentReader r(file);
  LevelLoad out;
  Json root;
  if (r.Parse(text, root) && r.ExpectObject(root, "")) {
    Reader reader{r, rules, {}};
    reader.section = section;
    reader.def.file = file;
    if (section) {
      reader.SectionTop(root);
    } else {
      reader.Top(root);
    }
    // The order of reading matters. Top has settled whether this is a race track before Stations
    // and Race ask, and Route adds the tunnels and bridges of its pieces ahead of those that
    // Events finds in the lists.
    reader.Route(root);
    reader.Stations(root);
    reader.Leaving(root);
    reader.Events(root);
    reader.Junctions(root);
    reader.Race(root);
    // Without a sound route there is no end to measure against, so the checks on distances are
    // left out and the errors so far are the result.
    if (reader.routeOk) {
      float routeEnd = reader.def.route.Length();
      if (reader.stationsOk) {
        reader.CheckStations(routeEnd);
        // Comes before CheckEvents, because a bridge view without a bridge becomes one here and
        // crossings must keep clear of it too.
        reader.FinishStructures(routeEnd);
      }
      reader.CheckEvents(routeEnd);
      if (reader.stationsOk) reader.CheckJunctionsAndSignals(routeEnd);
      // Asks for a file without a single error so far: the race check lays out both lines and
      // their branches, and needs junctions already known to stand where two pieces meet.
      if (reader.stationsOk && reader.raceOk && r.ok()) reader.CheckRace(routeEnd);
    }
    if (reader.stationsOk && reader.def.leaving.empty() && !section) {
      // By default two passengers get off by the doors on the side of the last platform.
      PlatformSide side = reader.def.stations.back().side;
      // Fewer doors mean fewer passengers, so the default cannot fail CheckLeaving, which runs
      // next: with one door on a side just one passenger gets off.
      for (int k = 0; k < std::min(2, rules.doorsPerSide); ++k) reader.def.leaving.push_back({side, ""});
    }
    reader.CheckLeaving();
    // One error anywhere leaves `level` empty. A caller therefore never gets a partly valid level,
    // and finds the reasons in `errors`.
    if (r.ok()) out.level = std::move(reader.def);
  }
  out.errors = r.errors();
  return out;
}

}  // namespace

LevelLoad ParseLevel(const std::string& text, const std::string& file, const LevelRules& rules) {
  return Parse(text, file, rules, false);
}

LevelLoad ParseSection(const std::string& text, const std::string& file, const LevelRules& rules) {
  return Parse(text, file, rules, true);
}

LevelLoad LoadLevelFile(const std::string& path, const LevelRules& rules) {
  ContentReader r(path);
  std::string text;
  // A file that cannot be read gives the same kind of result as a bad one: no level, and the
  // reason in the errors. Parsing then makes its own reader with the same path, so its messages
  // name the file as well.
  if (!r.ReadText(text)) return {std::nullopt, r.errors()};
  return ParseLevel(text, path, rules);
}

LevelLoad LoadSectionFile(const std::string& path, const LevelRules& rules) {
  ContentReader r(path);
  std::string text;
  if (!r.ReadText(text)) return {std::nullopt, r.errors()};
  return ParseSection(text, path, rules);
}

}  // namespace rx
