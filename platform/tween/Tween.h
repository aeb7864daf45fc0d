#pragma once
// Tweens: timed moves, turns, scalings, colour fades and value ramps on a GameObject, advanced by the
// TweenSystem in phase 5 of the frame (after delayed calls and routines, before LateUpdate).
//
//   Tween::MoveTo(go, {0, 100, 0}, 1.0f).Ease(Ease::OutBack).Delay(0.2f).Loop(LoopType::PingPong)
//       .IgnoreTimeScale().Local().OnUpdate(fn).OnComplete(fn);
//
// Units: durations and delays in seconds; positions and offsets in world units (or the parent's units
// with Local); rotations as Euler angles in degrees (pitch x, yaw y, roll z); scales as factors.
//
// Rules every tween follows:
// - Its clock starts at the frame time it is made: one made during a frame first advances in the next
//   frame, and one made between frames (a builder, a test) advances in the next frame by that frame's time.
// - It runs on scaled time, so it stands still at time scale 0, unless IgnoreTimeScale is set.
// - The delay is waited once, before the first pass; loops and ping-pong turns do not wait again.
// - "To" and "By" tweens read their start value when the delay is over, so a tween made while another
//   is still moving the object starts from wherever that one left it. "From" tweens put the object at
//   the given value at once (in the next tween phase) and bring it back to where it was.
// - When a tween starts, it replaces any running tween of the same kind on the same object that drives
//   one of the same axes (move, rotate, scale, colour). Value tweens never replace each other. A tween
//   still waiting out its delay is not running: it replaces, and is replaced, only once it starts.
// - It pauses while its object is inactive in the hierarchy, and is dropped without a call when the
//   object is destroyed (a scene change included); tweens on DontDestroyOnLoad objects carry on.
// - A looping tween never completes: it runs until it is stopped or its object goes. Stopping a tween
//   calls nothing.
// - Callbacks (update, completion and a colour tween's setter) run inside the tween phase. Give an
//   Owner when they touch a component that can be destroyed before the target: once the owner is gone
//   the callbacks are skipped while the motion carries on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace rx {

class Behaviour;
class GameObject;
class TweenSystem;
struct TweenRecord;

enum class LoopType {
  None,      // runs once and completes
  Loop,      // jumps back to the start and runs again, without end
  PingPong,  // runs to the end and back, without end
};

// Content names: "none", "loop", "pingPong".
std::string_view LoopTypeName(LoopType type);
std::optional<LoopType> ParseLoopType(std::string_view name);

// What a tween drives; a new tween replaces a running one of the same kind (see above).
enum class TweenKind { Move, Rotate, Scale, Color, Value };

// Axes a move, rotate or scale tween drives; the others keep whatever value they have.
enum class Axis : std::uint8_t { X = 1, Y = 2, Z = 4, XY = 3, XZ = 5, YZ = 6, All = 7 };
constexpr Axis operator|(Axis a, Axis b) {
  return static_cast<Axis>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

// A handle to one tween, and the calls that make tweens. The setters configure the tween; call them in
// the expression that makes it (before its first frame). A handle whose tween has finished or been
// stopped ignores every call. Handles are valid while the engine that made them lives.
class Tween {
 public:
  Tween() = default;

  // Moves the position to `position`, from `position` back to where it is, or by `offset`.
  static Tween MoveTo(GameObject* target, const Vec3& position, float seconds);
  static Tween MoveFrom(GameObject* target, const Vec3& position, float seconds);
  static Tween MoveBy(GameObject* target, const Vec3& offset, float seconds);
  // Moves along a smooth curve through `points` (at an even speed for a linear ease), ending on the
  // last one. When the object is not at the first point, the curve starts where the object is.
  // A move tween: OrientToPath and LookAhead apply. An empty list makes no tween.
  static Tween MovePath(GameObject* target, std::vector<Vec3> points, float seconds);

  // Turns to `eulerDegrees` (each angle the short way round), from it back, or by `degrees` (the full
  // amount, so 720 turns twice).
  static Tween RotateTo(GameObject* target, const Vec3& eulerDegrees, float seconds);
  static Tween RotateFrom(GameObject* target, const Vec3& eulerDegrees, float seconds);
  static Tween RotateBy(GameObject* target, const Vec3& degrees, float seconds);

  // Scales the local scale to `scale`, from it back, by the factors `factors` (ScaleBy({1.3, 1.3, 1})
  // grows x and y by 30 %), or adds `amount` (ScaleAdd({-0.5, -0.5, 0}) shrinks x and y by 0.5).
  static Tween ScaleTo(GameObject* target, const Vec3& scale, float seconds);
  static Tween ScaleFrom(GameObject* target, const Vec3& scale, float seconds);
  static Tween ScaleBy(GameObject* target, const Vec3& factors, float seconds);
  static Tween ScaleAdd(GameObject* target, const Vec3& amount, float seconds);

  // Fades a colour (RGBA, each 0 … 1) from `from` to `to`, handing each step's colour to `apply`
  // (an image's or a material's colour setter). The tween lives and dies with `target`.
  static Tween ColorTo(GameObject* target, const Vec4& from, const Vec4& to, float seconds,
                       std::function<void(Vec4)> apply);

  // Ramps a number from `from` to `to`; OnUpdate receives the current value on every step (the last
  // step hands over exactly `to`). The tween lives and dies with `target`.
  static Tween ValueTo(GameObject* target, float from, float to, float seconds);

  // Removes every tween of `target` (or only those of one kind), running or waiting, without calls.
  static void Stop(GameObject* target);
  static void Stop(GameObject* target, TweenKind kind);
  // Tweens of `target` that are running or waiting out their delay.
  static int Count(const GameObject* target);

  Tween& Ease(rx::Ease ease);
  Tween& Delay(float seconds);
  Tween& Loop(LoopType type);
  // Advance on real (unscaled) time, so the tween runs while the game is paused at time scale 0.
  Tween& IgnoreTimeScale(bool ignore = true);
  // Move and rotate in the parent's space (localPosition, localEulerAngles) instead of the world's.
  // Scale tweens always act on the local scale.
  Tween& Local(bool local = true);
  // Only these axes are driven (move, rotate, scale). Default: all three.
  Tween& Axes(Axis axes);
  // Move tweens: turn the object (+Z forward, world up) towards the point it will reach `LookAhead`
  // of the whole motion later, so it faces its direction of travel (backwards on a ping-pong return).
  Tween& OrientToPath(bool orient = true);
  // Fraction (0 … 1) of the motion's time to look ahead when orienting; default 0.05.
  Tween& LookAhead(float fraction);
  // Called after each step with the current value (value tweens) or the eased fraction (all others).
  Tween& OnUpdate(std::function<void(float)> fn);
  Tween& OnUpdate(std::function<void()> fn);
  // Called once when a tween without looping has finished (after its last update).
  Tween& OnComplete(std::function<void()> fn);
  // Callbacks are skipped once `owner` is destroyed.
  Tween& Owner(Behaviour* owner);

  // True while the tween is waiting out its delay or running.
  bool IsAlive() const;
  // Stops this tween, without calls.
  void Cancel();

 private:
  friend class TweenSystem;
  Tween(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
      : system_(system), index_(index), generation_(generation) {}
  TweenRecord* record() const;

  TweenSystem* system_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace rx
