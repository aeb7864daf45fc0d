/*
 * Lays procedural motion over an object's own local pose without letting it build up from frame to
 * frame. LateUpdate picks a state, advances its phase and has Apply save the current pose as the
 * base and write base plus motion. At the start of the next frame AnimatorMotionSystem calls
 * TakeOffMotion, which puts the base back, so other code reads and changes the plain pose in
 * between. The order matters: applying twice without taking off would save the moved pose as the
 * base.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rx {

// Takes every animator's motion off at the start of the frame (phase 1, after the UI has dispatched
// the frame's pointer events against what was drawn).
class AnimatorMotionSystem final : public EngineSystem {
 public:
  int Priority() const override { return 100; }
  void OnInput() override {
    // Empty references go first, because the loop below dereferences every entry.
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return !a; }),
                     animators_.end());
    for (const auto& a : animators_) a->TakeOffMotion();
  }
  void Add(Animator* a) {
    // OnEnable adds the animator each time it runs and OnDisable does not remove it, so a repeated
    // add must change nothing. A disabled animator left in the list costs one early return in
    // TakeOffMotion.
    for (const auto& r : animators_) {
      if (r.get() == a) return;
    }
    animators_.emplace_back(a);
  }

 private:
  std::vector<Ref<Animator>> animators_;
};
namespace {

constexpr float kTwoPi = 2.0f * kPi;

bool IsTriggerState(const AnimatorState& s) {
  for (const auto& c : s.conditions) {
    if (c.test == AnimatorCondition::Test::Trigger) return true;
  }
  return false;
}

AnimatorState Looping(std::string name, ProceduralClip clip, std::vector<AnimatorCondition> when = {}) {
  return {std::move(name), std::move(clip), std::move(when), 0.0f};
}

ProceduralClip Clip(ProceduralClip::Kind kind, float amplitude, float angle, float frequency) {
  ProceduralClip c;
  c.kind = kind;
  c.amplitude = amplitude;
  c.angle = angle;
  c.frequency = frequency;
  return c;
}

}  // namespace

// A parameter that was never set reads as false, and as 0 in the number getters, so an IsFalse
// condition holds for it.
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

// All conditions must hold, so a state without conditions always does. Triggers are only looked at
// here; LateUpdate uses them up when their state is entered.
bool Animator::Holds(const AnimatorState& s) const {
  // A number condition reads the float parameter, or the int one when only that exists.
  const auto number = [this](const std::string& parameter) {
    const auto it = floats_.find(parameter);
    return it != floats_.end() ? it->second : static_cast<float>(GetInteger(parameter));
  };
  for (const auto& c : s.conditions) {
    bool ok = false;
    switch (c.test) {
      case AnimatorCondition::Test::IsTrue: ok = GetBool(c.parameter); break;
      case AnimatorCondition::Test::IsFalse: ok = !GetBool(c.parameter); break;
      case AnimatorCondition::Test::Greater: ok = number(c.parameter) > c.threshold; break;
      case AnimatorCondition::Test::Less: ok = number(c.parameter) < c.threshold; break;
      case AnimatorCondition::Test::Equals: ok = number(c.parameter) == c.threshold; break;
      case AnimatorCondition::Test::Trigger: ok = triggers_.count(c.parameter) > 0; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::LateUpdate() {
  // speed scales both the clip's phase and the time a trigger state has played, so at speed 2 a
  // trigger state is over in half the time.
  const float dt = (unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed;

  // A trigger state plays out its length; otherwise the first state that holds plays.
  int chosen = -1;
  bool playingOut = false;
  // The index is -1 when nothing plays, and can lie past the end if the list of states has become
  // shorter.
  if (currentIndex_ >= 0 && currentIndex_ < static_cast<int>(states.size())) {
    const AnimatorState& s = states[static_cast<size_t>(currentIndex_)];
    if (IsTriggerState(s)) {
      // Without a duration the state lasts one cycle of its clip: frequency 2 gives 0.5 seconds.
      // The lower bound avoids dividing by zero and caps the length at 1000 seconds.
      const float length = s.duration > 0.0f ? s.duration : 1.0f / std::max(s.clip.frequency, 1e-3f);
      playingOut = stateTime_ < length;
    }
  }
  if (playingOut) {
    chosen = currentIndex_;
  } else {
    for (size_t i = 0; i < states.size(); ++i) {
      if (Holds(states[i])) {
        chosen = static_cast<int>(i);
        break;
      }
    }
  }
  // Entering a state, or a trigger state fired again after it played out, starts it from the top.
  const bool entered = chosen >= 0 && (chosen != currentIndex_ || (!playingOut && IsTriggerState(states[static_cast<size_t>(chosen)])));
  // Must follow the test for entry, which compares against the previous index. An ordinary state
  // that is chosen again keeps its phase and runs on smoothly.
  currentIndex_ = chosen;
  if (chosen < 0) {
    current_.clear();
    return;
  }
  const AnimatorState& s = states[static_cast<size_t>(chosen)];
  if (entered) {
    current_ = s.name;
    stateTime_ = 0.0f;
    phase_ = 0.0f;
    // Only the entered state's triggers are used up. One fired for another state while this one
    // plays out stays set and can be picked afterwards.
    for (const auto& c : s.conditions) {
      if (c.test == AnimatorCondition::Test::Trigger) triggers_.erase(c.parameter);
    }
  }
  float rate = s.clip.frequency;
  if (!s.clip.speedParameter.empty()) rate *= GetFloat(s.clip.speedParameter);
  // Adding up phase, instead of multiplying total time by the rate, lets the speed parameter
  // change without a jump in the motion. A speed parameter that was never set gives rate 0, so the
  // clip stands still.
  phase_ += dt * rate;
  stateTime_ += dt;
  Apply(s.clip, phase_);
}

void Animator::Apply(const ProceduralClip& clip, float phase) {
  Transform* tr = transform();
  // The motion came off before this frame's updates, so this is the object's own pose.
  basePosition_ = tr->localPosition();
  baseRotation_ = tr->localRotation();
  baseScale_ = tr->localScale();

  // Phase counts whole cycles: 0.25 gives a wave of 1 and 0.75 gives -1.
  const float wave = std::sin(kTwoPi * phase);
  Vec3 position = clip.offsetPosition;
  Quat rotation = FromEuler(clip.offsetEuler);
  Vec3 scale = clip.scale;
  switch (clip.kind) {
    case ProceduralClip::Kind::Still: break;
    case ProceduralClip::Kind::Pulse: {
      // Starts at 0, so the pulse begins from the base size: amplitude 0.2 gives 0.1 at phase 0.25
      // and 0.2 at phase 0.5. Axis components of 0 leave their scale untouched.
      const float f = clip.amplitude * (1.0f - std::cos(kTwoPi * phase)) * 0.5f;
      scale *= Vec3(1.0f) + clip.axis * f;
      break;
    }
    case ProceduralClip::Kind::Bob: position += clip.axis * (clip.amplitude * wave); break;
    case ProceduralClip::Kind::Sway: rotation = rotation * AngleAxis(clip.angle * wave, clip.axis); break;
    case ProceduralClip::Kind::Walk:
      // The absolute value lifts the object twice per cycle while the roll swings once to each
      // side, so each lean has its own rise.
      position.y += clip.amplitude * std::fabs(wave);
      rotation = rotation * AngleAxis(clip.angle * wave, Vectors::forward);
      break;
    case ProceduralClip::Kind::Spin: rotation = rotation * AngleAxis(360.0f * phase, clip.axis); break;
  }
  tr->SetLocalPosition(basePosition_ + position);
  // The motion is multiplied on the right, so it turns about the object's own axes, while the
  // position offset above is added along the parent's axes.
  tr->SetLocalRotation(baseRotation_ * rotation);
  tr->SetLocalScale(baseScale_ * scale);
  // Read back: the transform normalises what it is given.
  writtenPosition_ = tr->localPosition();
  writtenRotation_ = tr->localRotation();
  writtenScale_ = tr->localScale();
  applied_ = true;
}

void Animator::TakeOffMotion() {
  // Both the frame start and OnDisable call this; without the flag a second call could write back
  // an outdated base.
  if (!applied_) return;
  applied_ = false;
  Transform* tr = transform();
  // A channel changed after the motion went on (by a later LateUpdate) keeps that change.
  if (tr->localPosition() == writtenPosition_) tr->SetLocalPosition(basePosition_);
  // Exact comparison works because the written values were read back from the transform, and each
  // channel is judged alone: a changed position does not stop the rotation from being restored.
  if (tr->localRotation() == writtenRotation_) tr->SetLocalRotation(baseRotation_);
  if (tr->localScale() == writtenScale_) tr->SetLocalScale(baseScale_);
}

void Animator::OnEnable() { Engine::Current().System<AnimatorMotionSystem>().Add(this); }

// The motion comes off at once, so the object does not stay in a moved pose while disabled. Index
// -1 makes the next LateUpdate enter its state from the top.
void Animator::OnDisable() {
  TakeOffMotion();
  currentIndex_ = -1;
  current_.clear();
  stateTime_ = phase_ = 0.0f;
}

std::vector<AnimatorState> Animator::Pulse(float amplitude, float frequency) {
  ProceduralClip c = Clip(ProceduralClip::Kind::Pulse, amplitude, 0.0f, frequency);
  c.axis = Vec3(1.0f);
  return {Looping("Pulse", c)};
}

std::vector<AnimatorState> Animator::Bob(float amplitude, float frequency) {
  return {Looping("Bob", Clip(ProceduralClip::Kind::Bob, amplitude, 0.0f, frequency))};
}

std::vector<AnimatorState> Animator::Character() {
  using K = ProceduralClip::Kind;
  // Each conditional state below is switched on by the bool parameter that shares its name.
  auto on = [](const char* p) { return std::vector<AnimatorCondition>{{p, AnimatorCondition::Test::IsTrue, 0.0f}}; };
  ProceduralClip dead = Clip(K::Still, 0, 0, 1);
  dead.offsetEuler = {-90.0f, 0.0f, 0.0f};  // lies on its back, turned about the feet
  ProceduralClip sitting = Clip(K::Still, 0, 0, 1);
  sitting.scale = {1.0f, 0.6f, 1.0f};
  ProceduralClip crouch = Clip(K::Still, 0, 0, 1);
  crouch.scale = {1.0f, 0.75f, 1.0f};
  // Swings 6 degrees to each side, one full swing every 2 seconds.
  ProceduralClip hanging = Clip(K::Sway, 0, 6.0f, 0.5f);
  hanging.axis = Vectors::forward;
  ProceduralClip talk = Clip(K::Bob, 0.02f, 0, 2.0f);
  ProceduralClip idle = Clip(K::Pulse, 0.02f, 0, 0.3f);  // breathing
  idle.axis = Vectors::up;
  // The order is the priority, as the first state that holds wins: with both Run and Walk set, Run
  // plays. Idle has no condition, so it must stay last or it would hide every state after it.
  return {
      Looping("Dead", dead, on("Dead")),
      Looping("Sitting", sitting, on("Sitting")),
      Looping("SittingOnRoad", sitting, on("SittingOnRoad")),
      Looping("Crouch", crouch, on("Crouch")),
      Looping("Hanging", hanging, on("Hanging")),
      Looping("ClimbingRope", hanging, on("ClimbingRope")),
      Looping("PsycoRun", Clip(K::Walk, 0.12f, 8.0f, 2.0f), on("PsycoRun")),
      Looping("Run", Clip(K::Walk, 0.1f, 6.0f, 1.6f), on("Run")),
      Looping("SlowRun", Clip(K::Walk, 0.07f, 5.0f, 1.3f), on("SlowRun")),
      Looping("Dancing", Clip(K::Sway, 0, 15.0f, 1.0f), on("Dancing")),
      Looping("Walk", Clip(K::Walk, 0.05f, 4.0f, 1.0f), on("Walk")),
      Looping("NormalWalk", Clip(K::Walk, 0.05f, 4.0f, 1.0f), on("NormalWalk")),
      Looping("WithGun", Clip(K::Walk, 0.05f, 3.0f, 1.0f), on("WithGun")),
      Looping("Shoot", Clip(K::Bob, 0.02f, 0, 4.0f), on("Shoot")),
      Looping("Yelling", talk, on("Yelling")),
      Looping("TalkingOnPhone", talk, on("TalkingOnPhone")),
      Looping("GirlTalking", talk, on("GirlTalking")),
      Looping("TellingSecret", talk, on("TellingSecret")),
      Looping("Idle", idle),
  };
}

}  // namespace rx
