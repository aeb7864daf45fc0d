/*
 * Turns the trains' JSON into checked definitions and measures the trains built from them. Both
 * entry points, one for a file and one for text in memory, hand their parsed root to CatalogFrom,
 * which runs ReadTrain on each list entry that is an object. Problems gather in one ContentReader
 * instead of ending the run at the first, so a single load can report several. The trains are
 * released only if that reader stayed free of errors. GameTrains keeps one loaded catalogue for
 * the whole program.
 */
#include "scenes/TrainCatalog.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Debug.h"
#include "scenes/LevelDataDir.h"
#include "scenes/LevelJson.h"
#include "state/GlobalVariables.h"

namespace rx {

namespace {

// A new shape also has to go into the error text in ReadTrain, and into EngineLength and
// CoachLength unless the fallback lengths of 17 and 19.5 fit it.
const char* const kShapes[] = {"diesel", "electric", "steam", "highspeed"};
const char* const kLiveries[] = {"stripe", "band", "twoTone", "plain"};

// Far beyond the game's trains (the dearest costs 130,000 coins; tuned torque constants lie near
// 300,000): prices and torques stay well inside an int and the physics' range.
constexpr int kMaxPrice = 10000000;
constexpr int kMaxTorqueConstant = 10000000;

// Taking the array by reference lets N follow the list's length. The std::string on the left makes
// == compare characters, not pointers.
template <size_t N>
bool OneOf(const std::string& s, const char* const (&list)[N]) {
  return std::any_of(std::begin(list), std::end(list), [&](const char* k) { return s == k; });
}

// Fills `t` in place, so an optional key that is absent leaves the default `t` came with. The
// checks across fields come last because they need the masses, radius and speeds already read.
void ReadTrain(ContentReader& r, const Json& j, const std::string& path, TrainTemplateDef& t) {
  using CR = ContentReader;
  TrainDef& d = t.train;
  r.CheckKeys(j, path, {"name", "price", "topSpeed", "coaches", "engine", "livery", "colors", "engineMass", "coachMass",
                        "wheelMass", "wheelRadius", "torqueConstant", "maxAngularVelocity", "doorOpenX", "doorOpenZ",
                        "doorOpenTime", "secondsTo40"});
  if (r.Read(j, path, "name", d.name, Need::Required) && d.name.empty()) r.Error(CR::Join(path, "name"), "must not be empty");
  r.Read(j, path, "price", d.price, {0, kMaxPrice}, Need::Required);
  r.Read(j, path, "topSpeed", d.topSpeed, {60, 260}, Need::Required);
  // The range is tested only after a successful read, so a missing count isn't also reported as
  // out of range.
  if (r.Read(j, path, "coaches", d.coachCount, Need::Required) && (d.coachCount < 2 || d.coachCount > 4)) {
    r.Error(CR::Join(path, "coaches"), "must be 2, 3 or 4, found " + FormatNumber(d.coachCount));
  }
  if (r.Read(j, path, "engine", d.engineShape, Need::Required) && !OneOf(d.engineShape, kShapes)) {
    r.Error(CR::Join(path, "engine"), "unknown engine \"" + d.engineShape + "\" (known: diesel, electric, steam, highspeed)");
  }
  if (r.Read(j, path, "livery", t.livery) && !OneOf(t.livery, kLiveries)) {
    r.Error(CR::Join(path, "livery"), "unknown livery \"" + t.livery + "\" (known: stripe, band, twoTone, plain)");
  }
  if (const Json* colors = r.Object(j, path, "colors", Need::Required)) {
    std::string p = CR::Join(path, "colors");
    r.CheckKeys(*colors, p, {"body", "trim", "roof", "coach", "coachTrim", "window"});
    r.ReadColour(*colors, p, "body", d.bodyColor, Need::Required);
    r.ReadColour(*colors, p, "trim", d.trimColor, Need::Required);
    r.ReadColour(*colors, p, "roof", d.roofColor);
    r.ReadColour(*colors, p, "coach", d.coachColor, Need::Required);
    r.ReadColour(*colors, p, "coachTrim", d.coachTrimColor);
    r.ReadColour(*colors, p, "window", d.windowColor);
  }
  r.Read(j, path, "engineMass", d.engineMass, {1000, 200000});
  r.Read(j, path, "coachMass", d.coachMass, {1000, 200000});
  r.Read(j, path, "wheelMass", d.wheelMass, {100, 50000});
  r.Read(j, path, "wheelRadius", d.wheelRadius, {0.3, 0.6});
  r.Read(j, path, "maxAngularVelocity", d.maxAngularVelocity, {1, 500});
  r.Read(j, path, "doorOpenX", d.doorOpenX, {0, 0.5});
  r.Read(j, path, "doorOpenZ", d.doorOpenZ, {0, 1});
  r.Read(j, path, "doorOpenTime", d.doorOpenTime, {0.1, 3});
  r.Read(j, path, "torqueConstant", d.torqueConstant, {1, kMaxTorqueConstant});
  // How briskly the train pulls away: the torque that reaches speed 40 in about this many seconds.
  // The speed grows with the square of the time under a torque that builds up linearly, so the time
  // to a speed goes with one over the square root of the torque.
  float secondsTo40 = 0.0f;
  if (r.Read(j, path, "secondsTo40", secondsTo40, {8, 30})) {
    // The key's presence decides, not its value: even a torqueConstant equal to the default
    // conflicts with secondsTo40.
    if (j.contains("torqueConstant")) {
      r.Error(CR::Join(path, "secondsTo40"), "give either secondsTo40 or torqueConstant, not both");
    } else {
      // Time goes with one over the square root of torque, so the ratio of times is squared:
      // asking for half of kSecondsToSpeed40 gives a scale of 2 and four times the tuned constant.
      const float scale = TrainDef::kSecondsToSpeed40 / secondsTo40;
      d.torqueConstant = static_cast<int>(std::lround(static_cast<float>(d.TunedTorqueConstant()) * scale * scale));
    }
  }
  // The wheels' speed limit must not hold the train below its top speed.
  if (d.maxAngularVelocity > 0.0f && d.maxAngularVelocity * d.wheelRadius < d.TopVelocity()) {
    // Angular speed times radius is the speed at the wheel's rim: 50 at a radius of 0.5 allows 25
    // units/s. A limit of zero skips this check.
    r.Error(CR::Join(path, "maxAngularVelocity"), "caps the train at " + FormatNumber(d.maxAngularVelocity * d.wheelRadius) +
                                                      " units/s, below its top speed of " + FormatNumber(d.TopVelocity()));
  }
}

// `root` is null when reading or parsing failed; the checks are then skipped and the result
// carries the errors the reader already holds.
TrainCatalog CatalogFrom(ContentReader& r, const Json* root) {
  TrainCatalog out;
  std::vector<TrainTemplateDef> trains;
  if (root && r.ExpectObject(*root, "")) {
    r.CheckKeys(*root, "", {"trains"});
    if (const Json* list = r.Array(*root, "", "trains", Need::Required)) {
      const auto wanted = static_cast<size_t>(GlobalVariables::iTotalTrainsAvalaiable);
      // A wrong count doesn't stop the loop below, so the entries' own errors are reported in the
      // same run.
      if (list->size() != wanted) {
        r.Error("trains", "holds " + FormatNumber(static_cast<double>(list->size())) + " trains; the game has " +
                              FormatNumber(static_cast<double>(wanted)));
      }
      std::set<std::string> names;
      for (size_t i = 0; i < list->size(); ++i) {
        std::string path = ContentReader::Index("trains", i);
        if (!r.ExpectObject((*list)[i], path)) continue;
        TrainTemplateDef t;
        ReadTrain(r, (*list)[i], path, t);
        // The match is exact, so names differing only in case count as different. The later of two
        // equal names gets the error.
        if (!names.insert(t.train.name).second) {
          r.Error(ContentReader::Join(path, "name"), "\"" + t.train.name + "\" is used by an earlier train");
        }
        trains.push_back(std::move(t));
      }
      if (!trains.empty() && trains[0].train.price != 0) {
        r.Error("trains[0].price", "the first train is owned from the start and must cost 0");
      }
    }
  }
  // One error in one train withholds the whole list, so a train's id can't shift because a bad
  // entry was dropped.
  if (r.ok()) out.trains = std::move(trains);
  out.errors = r.errors();
  return out;
}

}  // namespace

// Diesel takes the final 17, as does any shape not named here.
float EngineLength(const TrainDef& def) {
  if (def.engineShape == "electric") return 18.0f;
  if (def.engineShape == "steam") return 16.0f;
  if (def.engineShape == "highspeed") return 22.0f;
  return 17.0f;
}

float CoachLength(const TrainDef& def) { return def.engineShape == "highspeed" ? 21.0f : 19.5f; }

// Each coach brings the gap in front of it, so none is counted behind the tail: a diesel with 2
// coaches is 17 + 2 * (19.5 + 1.2) = 58.4 units.
float TrainLength(const TrainDef& def) {
  return EngineLength(def) + static_cast<float>(def.coachCount) * (CoachLength(def) + kCarGap);
}

float TrainCatalog::LongestTrain() const {
  float longest = 0.0f;
  for (const TrainTemplateDef& t : trains) longest = std::max(longest, TrainLength(t.train));
  return longest;
}

// Zero stands for "no train seen yet", which works because validated coach counts start at 2;
// counts of 3, 2, 4 give 3, 2, 2. An empty catalogue returns 0.
int TrainCatalog::FewestDoorsPerSide() const {
  int fewest = 0;
  for (const TrainTemplateDef& t : trains) fewest = fewest == 0 ? t.train.coachCount : std::min(fewest, t.train.coachCount);
  return fewest;
}

// `file` only labels the errors; the content comes from `text`.
TrainCatalog ParseTrains(const std::string& text, const std::string& file) {
  ContentReader r(file);
  Json root;
  bool parsed = r.Parse(text, root);
  return CatalogFrom(r, parsed ? &root : nullptr);
}

TrainCatalog LoadTrainsFile(const std::string& path) {
  ContentReader r(path);
  Json root;
  bool loaded = r.Load(root);
  return CatalogFrom(r, loaded ? &root : nullptr);
}

// The static is filled once, so later changes to the file go unseen until the program restarts.
// Callers must cope with an empty list.
const TrainCatalog& GameTrains() {
  static const TrainCatalog catalog = [] {
    TrainCatalog c = LoadTrainsFile(DataPath("trains.json"));
    for (const std::string& e : c.errors) Debug::LogError(e);
    return c;
  }();
  return catalog;
}

}  // namespace rx
