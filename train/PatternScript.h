#pragma once
// One section ("pattern") of the endless track: a complete piece of scenery with its rails, switches,
// signals, crossings, a station and its passengers, all under the section's root object. The pattern
// manager (PatternManager) moves the root so that the section joins the end of the one before and
// then puts everything in it back as it was built, so a section can be driven again and again.
//
// The section's origin is the start of its rails; `head` is the joint at the far end, where the next
// section's origin goes. The rails of a section end heading the way they start, so sections join by
// position alone.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "state/RouteRecords.h"

namespace rx {

class AIWayPointMovement;
class CarAIEnableOnTrigger;
class CharAIEnableOnTrigger;
class Transform;
class TrainSignalHandler;

class PatternScript : public Behaviour {
 public:
  // The joint at the far end: the next section's origin is placed here.
  Ref<Transform> head;
  // The joint at the near end (layout data).
  Ref<Transform> tail;
  // The object of the volume that asks for the next section (PatternController); its box is the volume.
  Ref<Transform> nextPatternGenerate;
  // The section's switches in driving order.
  std::vector<TrackInfo> _scrTrackChange;
  // The computer trains on the lines that cross this section.
  std::vector<Ref<AIWayPointMovement>> _AIWayPointMovement;
  std::vector<Ref<TrainSignalHandler>> _AISignalHandler;
  std::vector<CrowdCrossingInfo> _CrowdCrossingInfo;
  std::vector<RoadCrossingInfo> _RoadCrossingInfo;
  StationInfo _stationInfo;
  // The passengers waiting at the station; _InitialPosition is each one's local position, recorded
  // before the section's first frame.
  std::vector<CharacterInfo> _characterInfo;
  // The road traffic and walkers that set off when the train comes near, with the volumes that start
  // them: the reset sends them back to where they waited and arms the volumes again.
  std::vector<Ref<CarAIEnableOnTrigger>> carStarts;
  std::vector<Ref<CharAIEnableOnTrigger>> walkerStarts;

  // Records where every passenger waits (local position and facing).
  void Awake() override;

  // Everything in the section back to its built state, in this order: switches straight with their
  // start volumes and direction markers on; pedestrian and road crossings armed (horn volumes on,
  // gates up); computer trains back at their first waypoint; signals reset; the station's stop
  // volume, stop zone and road blocker on; passengers back where they waited; cars and walkers back at
  // their start with their start volumes on.
  void ResetToInitialState();

 private:
  // Facing of each passenger of _characterInfo, recorded with its position.
  std::vector<Quat> initialRotations_;
};

}  // namespace rx
