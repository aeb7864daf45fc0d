/*
 * Copies the pose flags to the animator only in a frame where _changeState is set, so a flag
 * changed without it has no visible effect until the next request. Start settles which animator is
 * used, and Update pushes the flags and drops the request.
 */
#include "train/CharacterAnimSelector.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"

namespace rx {

void CharacterAnimSelector::Start() {
  // An animator assigned beforehand is kept.
  if (!_animator) _animator = GetComponentInChildren<Animator>(true);
}

void CharacterAnimSelector::Update() {
  if (!_changeState) return;
  if (Animator* animator = _animator.get()) {
    animator->SetBool("WithGun", walkWithGun);
    animator->SetBool("ClimbingRope", climbingRope);
    animator->SetBool("Dancing", dancing);
    animator->SetBool("Sitting", sitting);
    animator->SetBool("PsycoRun", psycoRun);
    animator->SetBool("TalkingOnPhone", talkingOnPhone);
    animator->SetBool("GirlTalking", girlTalking);
    animator->SetBool("TellingSecret", tellingSecret);
    animator->SetBool("SittingOnRoad", sitOnRoad);
    animator->SetBool("Yelling", yelling);
    animator->SetBool("Hanging", hanging);
    animator->SetBool("Run", run);
    animator->SetBool("Walk", walk);
    animator->SetBool("Dead", dead);
    animator->SetBool("Idle", idle);
    animator->SetBool("Crouch", crouch);
    animator->SetBool("Shoot", shoot);
    animator->SetBool("SlowRun", slowRun);
    animator->SetBool("NormalWalk", NormalWalk);
  }
  // Cleared even without an animator: a request made then is lost, not held until one appears.
  _changeState = false;
}

// The flags do not exclude each other: setting walk leaves sitting as it was, so clear them before
// choosing a new pose.
void CharacterAnimSelector::SetAllStateFalse() {
  walkWithGun = climbingRope = dancing = sitting = psycoRun = false;
  talkingOnPhone = girlTalking = tellingSecret = sitOnRoad = yelling = false;
  hanging = run = walk = dead = idle = false;
  crouch = shoot = slowRun = NormalWalk = false;
}

}  // namespace rx
