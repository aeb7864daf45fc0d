/*
 * Works out the next limit and platform zone from the engine's position, then turns those figures
 * into HUD text.
 */
#include "level/AheadInfo.h"

#include <cmath>

namespace rx {

AheadFigures AheadInfo::At(float nose, float engineLength, int nextZone) const {
  AheadFigures f;
  for (const Limit& l : limits) {
    // Strictly ahead: a limit starting exactly at the nose is skipped. Route order makes the first
    // match the nearest.
    if (l.at > nose) {
      f.hasLimit = true;
      f.limit = l.limit;
      f.limitIn = l.at - nose;
      break;
    }
  }
  if (nextZone >= 0 && nextZone < static_cast<int>(zones.size())) {
    const Zone& z = zones[static_cast<size_t>(nextZone)];
    const float tail = nose - engineLength;
    f.hasStation = true;
    f.station = nextZone;
    f.stationIn = z.from - nose;
    f.inZone = nose >= z.from && tail <= z.to;
    f.pastZone = tail > z.to;
    // For a zone from 100 to 200 and an engine 20 long, a nose at 210 leaves 10; at 230 the tail
    // is at 210, giving -10, shown as "10 m back".
    f.zoneLeft = f.inZone || f.pastZone ? z.to - tail : 0.0f;
  }
  return f;
}

int AheadInfo::Metres(float units) { return units > 0.0f ? static_cast<int>(std::floor(units)) : 0; }

std::string AheadInfo::Distance(float units) {
  const int m = Metres(units);
  if (m < 1000) return std::to_string(m) + " m";
  // Tenths of a kilometre, rounded down like the metres.
  const int tenths = m / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " km";
}

std::string AheadInfo::LimitText(const AheadFigures& f) {
  if (!f.hasLimit) return "";
  return std::to_string(f.limit) + " in " + Distance(f.limitIn);
}

std::string AheadInfo::StationText(const AheadFigures& f) {
  if (!f.hasStation) return "";
  if (f.inZone) return Distance(f.zoneLeft) + " left";
  if (f.pastZone) return Distance(-f.zoneLeft) + " back";
  return "in " + Distance(f.stationIn);
}

}  // namespace rx
