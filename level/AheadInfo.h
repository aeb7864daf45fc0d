#pragma once
// What lies ahead of the player's train, from the route data the level already has: the next speed
// limit and how far off it starts, and the next station's platform zone (how far to its start, or,
// inside it, how far the engine may still run before it leaves it). Distances are along the route in
// world units, which the HUD shows as metres.
//
// The figures follow the trigger volumes exactly: a limit counts as passed from the moment the
// engine's nose reaches the start of its volume (where the trigger fires and the new limit takes
// force), and the engine is in a platform zone from its nose at the zone's start until its tail leaves
// the zone's end, as the station-stop volume sees it. So the HUD never shows a limit that is already
// in force or a zone the train has already left.
#include <string>
#include <vector>

namespace rx {

struct AheadFigures {
  bool hasLimit = false;
  int limit = 0;            // speed units
  float limitIn = 0.0f;     // from the nose to where the limit takes force (units, > 0)
  bool hasStation = false;
  int station = -1;         // index into AheadInfo::zones
  float stationIn = 0.0f;   // from the nose to the zone's start; < 0 once the nose is past it
  bool inZone = false;      // the engine overlaps the zone
  bool pastZone = false;    // the whole engine has run beyond the zone (it must back up)
  // Inside: how far the engine can still run before its tail leaves the zone; past it: minus how far
  // it must back up to be in it again.
  float zoneLeft = 0.0f;
};

class AheadInfo {
 public:
  struct Limit {
    float at = 0.0f;  // where its volume starts along the route (units)
    int limit = 0;
  };
  struct Zone {
    float from = 0.0f;  // the platform zone along the route (units)
    float to = 0.0f;
  };

  // In route order (the builder sorts them); zones are the stations the train must stop at.
  std::vector<Limit> limits;
  std::vector<Zone> zones;

  // The figures for an engine whose nose is at `nose` along the route and which is `engineLength`
  // long, heading for zone `nextZone` (the first station not yet served; past the last: none).
  AheadFigures At(float nose, float engineLength, int nextZone) const;

  // HUD lines (each beside its sign): "60 in 420 m" (or "" without a limit ahead); for the platform
  // zone "in 230 m", inside it "40 m left", beyond it "25 m back" (or ""); see Distance.
  static std::string LimitText(const AheadFigures& f);
  static std::string StationText(const AheadFigures& f);
  // Whole metres to show for a distance ahead: never more than what is left, so a figure reaches 0
  // when the train arrives, not a frame later.
  static int Metres(float units);
  // The same as text: "420 m", from a kilometre on in tenths of one ("1.5 km").
  static std::string Distance(float units);
};

}  // namespace rx
