#pragma once
// On a station-side volume (LeftTrainStationTrigger, RightTrainStationTrigger): the point of the
// station that the station logic and the cameras aim at.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace rx {

class TrainStationTransform : public Behaviour {
 public:
  Ref<Transform> _stationTransform;
};

}  // namespace rx
