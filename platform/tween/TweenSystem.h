#pragma once
// Runs every tween of the engine (see Tween.h for the rules a tween follows). One per engine:
// Engine::Current().System<TweenSystem>(); the Tween calls reach it themselves.
//
// Per frame the system walks its tweens twice: first it counts down delays and starts the tweens whose
// delay is over (reading their start values and replacing running tweens of the same kind), then it
// advances every running tween and calls its callbacks. Starting all before moving any means a replaced
// tween never moves in the frame it is replaced, whatever the order the tweens were made in.
// Tweens made inside callbacks join from the next frame. Nothing is allocated per tween per frame.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"

namespace rx {

// One tween's settings and progress. Owned by the TweenSystem; reached through a Tween handle.
struct TweenRecord {
  enum class Mode { To, From, By, Add, Path };

  // Identity: a handle matches while `generation` is the same and the record is live.
  std::uint32_t generation = 0;
  bool live = false;

  TweenKind kind = TweenKind::Move;
  Mode mode = Mode::To;
  Ref<GameObject> target;
  Ref<Behaviour> owner;
  bool hasOwner = false;

  // Settings.
  Vec4 given{0.0f};  // the value passed to the maker: position, angles, scale, factors or colour
  Vec4 from{0.0f};   // the ends, resolved when the tween starts (colour and value: when made)
  Vec4 to{0.0f};
  std::uint8_t axes = 7;
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::Linear;
  LoopType loop = LoopType::None;
  bool ignoreTimeScale = false;
  bool local = false;
  bool orient = false;
  float lookAhead = 0.05f;
  std::vector<Vec3> pathPoints;  // as given; the curve is built when the tween starts
  TweenPath path;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
  std::function<void(Vec4)> apply;

  // Progress.
  std::int64_t bornFrame = 0;
  bool prepared = false;  // a From tween has put its object at the start value
  bool started = false;   // the delay is over and the ends are resolved
  bool forward = true;    // false on the return leg of a ping-pong
  float delayLeft = 0.0f;
  float elapsed = 0.0f;   // seconds into the current pass
  float stepDt = -1.0f;   // this frame's advance, set by the start pass; < 0: do not advance
};

class TweenSystem final : public EngineSystem {
 public:
  void OnTweens(float scaledDt, float unscaledDt) override;
  void OnSceneUnloaded() override;

  // Takes a configured record (kind, mode, target, given value, duration) and schedules it.
  Tween Add(TweenRecord record);
  // The live record a handle names, or nullptr once it has finished or been stopped.
  TweenRecord* Find(std::uint32_t index, std::uint32_t generation);

  // Stops the tween a handle names, if it is still live.
  void Cancel(std::uint32_t index, std::uint32_t generation);
  void Stop(const GameObject* target);
  void Stop(const GameObject* target, TweenKind kind);
  void StopAll();
  int Count(const GameObject* target) const;
  // Tweens running or waiting, over all objects.
  std::size_t activeCount() const;

 private:
  void Kill(TweenRecord& r);
  void Prepare(TweenRecord& r, GameObject& go);
  void Start(TweenRecord& r, GameObject& go);
  void Advance(TweenRecord& r, GameObject& go, float dt);
  // Puts the object where the tween is at fraction `u` of its forward pass.
  float Apply(TweenRecord& r, GameObject& go, float u);
  void Orient(const TweenRecord& r, GameObject& go, float u);
  Vec3 CurvePoint(const TweenRecord& r, float eased) const;
  void Compact();

  std::deque<TweenRecord> slots_;  // a deque keeps records in place while callbacks add tweens
  std::vector<std::uint32_t> active_;  // slot indices in the order the tweens were made
  std::vector<std::uint32_t> free_;
  bool iterating_ = false;
  bool dirty_ = false;  // some record in active_ is dead
};

}  // namespace rx
