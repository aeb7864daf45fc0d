#pragma once
// The data of one trigger volume along the track: what kind of volume it is and the values its kind
// needs. The engine's TrainCollisionHandler reads it when the engine enters or leaves the volume.
#include "platform/core/Component.h"
#include "state/Enums.h"

namespace rx {

class TriggerPropertiesForTrain : public Behaviour {
 public:
  eTRIGGER_STATE mTriggerState = eTRIGGER_STATE::None;
  // SpeedLimiter: the new limit in speed units.
  int SpeedLimit = 0;
  // Junction volumes: the way the switch ahead can be taken.
  eDIRECTION_TO_CHANGE mDirection = eDIRECTION_TO_CHANGE::None;
  // DirectionChangeEnable: offer mFakeDirection instead of mDirection.
  bool mb_IsFakeDirectionAvalaiable = false;
  eDIRECTION_TO_CHANGE mFakeDirection = eDIRECTION_TO_CHANGE::None;

  // A junction-offer volume laid out as a box is given a trigger sphere of radius 1.5 in its place,
  // so the offer opens at the same distance whichever way the box was sized.
  void Start() override;

  static constexpr float kDirectionChangeRadius = 1.5f;
};

}  // namespace rx
