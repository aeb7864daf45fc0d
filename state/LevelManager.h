#pragma once
// The route data of one level scene: its stations in route order, its junctions, the passengers at
// the start station and those who get off at the stops. Filled by the level's scene builder.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "state/RouteRecords.h"

namespace rx {

class LevelManager : public Behaviour {
 public:
  // One per station after the start station, in route order.
  std::vector<StationCharacterInfo> _stationCharacterInfo;
  // Junctions in the order the train meets them.
  std::vector<TrackInfo> _scrTrackChange;
  // Passengers waiting at the start station.
  std::vector<StationCharacter> _characterInStation;
  // Passengers who get off; entry k leaves through door point k of its side.
  std::vector<LeaveCharacters> _Characters;

  // The level's manager: the first in scene order, looked up again once the cached one has gone with
  // its scene. Null when the loaded scene has none.
  static LevelManager* Instance();
  // Puts this class's statics back to their process-start values; a static added to the class
  // belongs here too (ResetGameStatics in level/GameStatics.h calls this).
  static void ResetStatics() { instance_ = {}; }

 private:
  static inline InstanceCache<LevelManager> instance_;
};

}  // namespace rx
