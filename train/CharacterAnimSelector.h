#pragma once
// The pose of a passenger figure or a walker: nineteen pose flags that the figure's animator plays as
// boolean parameters of the same meaning. Whoever changes the pose sets the flags it wants and then
// `_changeState`; in the next frame the selector hands all nineteen flags to the animator, in the order
// below, and clears `_changeState`. The animation clips behind the parameters belong to the figure.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rx {

class Animator;

class CharacterAnimSelector : public Behaviour {
 public:
  // Pose flag            animator parameter
  bool walkWithGun = false;     // "WithGun"
  bool climbingRope = false;    // "ClimbingRope"
  bool dancing = false;         // "Dancing"
  bool sitting = false;         // "Sitting"
  bool psycoRun = false;        // "PsycoRun"
  bool talkingOnPhone = false;  // "TalkingOnPhone"
  bool girlTalking = false;     // "GirlTalking"
  bool tellingSecret = false;   // "TellingSecret"
  bool sitOnRoad = false;       // "SittingOnRoad"
  bool yelling = false;         // "Yelling"
  bool hanging = false;         // "Hanging"
  bool run = false;             // "Run"
  bool walk = false;            // "Walk"
  bool dead = false;            // "Dead"
  bool idle = false;            // "Idle"
  bool crouch = false;          // "Crouch"
  bool shoot = false;           // "Shoot"
  bool slowRun = false;         // "SlowRun"
  bool NormalWalk = false;      // "NormalWalk"

  // Set to have the flags handed to the animator in the next frame.
  bool _changeState = false;

  // The figure's animator: on this object or the first one below it, taken when the selector starts.
  Ref<Animator> _animator;

  void Start() override;
  void Update() override;

  // Clears the nineteen pose flags (not `_changeState`).
  void SetAllStateFalse();
};

}  // namespace rx
