#pragma once
// Small procedural animation of an object's own transform, chosen by named parameters: a pulsing
// button, a bobbing marker, a walking or idling passenger figure.
//
// The states are data: each frame the first state whose conditions all hold plays (a state without
// conditions always holds, so the fallback goes last). A state entered by a trigger plays for its
// `duration` and consumes the trigger. The clip's motion is laid on top of the pose the object has from
// everything else (a path mover, a tween, a press effect): it is added after the frame's updates
// (LateUpdate), so it is drawn, and taken off again before the next frame's input and updates, so other
// components always read and write the object's own pose and the motion never accumulates. Disabling
// the animator takes its motion off. Scaled time, unless `unscaledTime` is set (an animation that keeps
// going while the game is paused).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rx {

struct ProceduralClip {
  enum class Kind {
    Still,  // the held pose only
    Pulse,  // scale × (1 + amplitude · (1 − cos 2πφ) / 2) on the axes set in `axis`
    Bob,    // position + axis · amplitude · sin 2πφ
    Sway,   // rotation about `axis` by angle · sin 2πφ degrees
    Walk,   // a step bounce of `amplitude` (two a cycle) and a side-to-side roll of `angle` degrees
    Spin,   // rotation about `axis`, one turn a cycle
  };
  Kind kind = Kind::Still;
  float amplitude = 0.1f;
  float angle = 0.0f;      // degrees
  float frequency = 1.0f;  // cycles per second
  Vec3 axis{0.0f, 1.0f, 0.0f};
  std::string speedParameter;  // a float parameter multiplying the frequency ("" for none)
  // A held pose added to the motion (sitting, lying, crouching).
  Vec3 offsetPosition{0.0f};
  Vec3 offsetEuler{0.0f};  // degrees
  Vec3 scale{1.0f};
};

struct AnimatorCondition {
  enum class Test { IsTrue, IsFalse, Greater, Less, Equals, Trigger };
  std::string parameter;
  Test test = Test::IsTrue;
  float threshold = 0.0f;  // Greater / Less / Equals compare float and int parameters with it
};

struct AnimatorState {
  std::string name;
  ProceduralClip clip;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.0f;  // a trigger state's length in seconds
};

class Animator final : public Behaviour {
 public:
  std::vector<AnimatorState> states;
  float speed = 1.0f;
  bool unscaledTime = false;

  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v) { ints_[name] = v; }
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name) { triggers_.insert(name); }
  void ResetTrigger(const std::string& name) { triggers_.erase(name); }

  // The state playing ("" before the first frame or when none holds) and how long it has played.
  const std::string& currentState() const { return current_; }
  float stateTime() const { return stateTime_; }

  // Ready-made state lists.
  static std::vector<AnimatorState> Pulse(float amplitude = 0.2f, float frequency = 1.0f);
  static std::vector<AnimatorState> Bob(float amplitude = 0.1f, float frequency = 1.0f);
  // A passenger figure: the pose parameters "Walk", "NormalWalk", "Run", "SlowRun", "PsycoRun",
  // "Dancing", "Sitting", "SittingOnRoad", "Crouch", "Dead", … and an "Idle" fallback.
  static std::vector<AnimatorState> Character();

  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  friend class AnimatorMotionSystem;
  bool Holds(const AnimatorState& s) const;
  void Apply(const ProceduralClip& clip, float phase);
  // Restores the pose without the motion (each channel that no one has changed since it was written).
  void TakeOffMotion();

  std::map<std::string, bool> bools_;
  std::map<std::string, float> floats_;
  std::map<std::string, int> ints_;
  std::set<std::string> triggers_;
  std::string current_;
  int currentIndex_ = -1;
  float stateTime_ = 0.0f;
  float phase_ = 0.0f;  // cycles played in the current state
  // While the motion is on: the pose without it, and the pose written with it.
  bool applied_ = false;
  Vec3 basePosition_{0.0f}, writtenPosition_{0.0f};
  Quat baseRotation_{1, 0, 0, 0}, writtenRotation_{1, 0, 0, 0};
  Vec3 baseScale_{1.0f}, writtenScale_{1.0f};
};

}  // namespace rx
