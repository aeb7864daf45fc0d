/*
 * Schedules tweens and writes their values to transforms or callbacks. Add places a record in a
 * reusable slot and lists that slot in active_; OnTweens then takes each listed record through
 * Prepare, its delay, Start and Advance, and Apply turns elapsed time into an eased value.
 * Stopping or finishing a tween only marks its record dead through Kill, and Compact later empties
 * the slot and makes it available again. Handles name a slot by index and generation, so a handle
 * to an earlier tween does not reach a later one in the same slot.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

namespace rx {

namespace {

constexpr bool HasAxis(std::uint8_t axes, int i) { return (axes >> i) & 1u; }

Vec3 Read(const TweenRecord& r, const Transform& t) {
  switch (r.kind) {
    case TweenKind::Move: return r.local ? t.localPosition() : t.position();
    case TweenKind::Rotate: return r.local ? t.localEulerAngles() : t.eulerAngles();
    case TweenKind::Scale: return t.localScale();
    case TweenKind::Color:
    case TweenKind::Value: break;
  }
  return Vec3(0.0f);
}

// Writes the driven axes of `v`; the other axes keep their current value, which another tween may drive.
void WriteMasked(const TweenRecord& r, Transform& t, const Vec3& v) {
  // Read must use the same space as the setters below, or the undriven axes would be written back
  // in the wrong space.
  Vec3 out = Read(r, t);
  for (int i = 0; i < 3; ++i) {
    if (HasAxis(r.axes, i)) out[i] = v[i];
  }
  switch (r.kind) {
    case TweenKind::Move:
      if (r.local) {
        t.SetLocalPosition(out);
      } else {
        t.SetPosition(out);
      }
      break;
    case TweenKind::Rotate:
      if (r.local) {
        t.SetLocalEulerAngles(out);
      } else {
        t.SetEulerAngles(out);
      }
      break;
    case TweenKind::Scale: t.SetLocalScale(out); break;
    case TweenKind::Color:
    case TweenKind::Value: break;
  }
}

// `given` on the driven axes, `rest` on the others.
Vec3 Masked(std::uint8_t axes, const Vec3& given, const Vec3& rest) {
  Vec3 out = rest;
  for (int i = 0; i < 3; ++i) {
    if (HasAxis(axes, i)) out[i] = given[i];
  }
  return out;
}

// hasOwner tells a tween that never had an owner, whose callbacks run, from one whose owner is
// gone, whose callbacks are skipped.
bool OwnerAlive(const TweenRecord& r) { return !r.hasOwner || r.owner.get() != nullptr; }

// Turning writes all three angles (read back from a quaternion, they can come out as a different but
// equal triple), so any two rotate tweens on one object conflict.
bool Overlaps(const TweenRecord& a, const TweenRecord& b) {
  // Testing only a's kind is enough because the caller compares records of the same kind.
  return a.kind == TweenKind::Rotate || (a.axes & b.axes) != 0;
}

// Clears the flag on every way out of the phase, an exception from a callback included.
struct IterationGuard {
  explicit IterationGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~IterationGuard() { flag_ = false; }
  bool& flag_;
};

}  // namespace

// ---- Scheduling -----------------------------------------------------------------------------------

Tween TweenSystem::Add(TweenRecord record) {
  Engine* engine = Engine::CurrentOrNull();
  record.bornFrame = engine ? engine->time().frameCount : 0;
  record.live = true;
  record.delayLeft = record.delay;
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  TweenRecord& slot = slots_[index];
  // The slot's generation must be carried into the new record before the assignment overwrites it;
  // otherwise handles to the slot's earlier tween could match again.
  record.generation = slot.generation;
  slot = std::move(record);
  active_.push_back(index);
  return Tween(this, index, slot.generation);
}

TweenRecord* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) {
  if (index >= slots_.size()) return nullptr;
  TweenRecord& r = slots_[index];
  // Both tests are needed: live fails as soon as the tween is killed, while generation fails once
  // the slot has been emptied for another tween.
  return r.live && r.generation == generation ? &r : nullptr;
}

// Leaves the record and its closures intact, so a callback can stop the very tween that is calling
// it.
void TweenSystem::Kill(TweenRecord& r) {
  r.live = false;
  dirty_ = true;
}

void TweenSystem::Cancel(std::uint32_t index, std::uint32_t generation) {
  if (TweenRecord* r = Find(index, generation)) Kill(*r);
  // Compacting during the phase would shift the entries OnTweens is indexing and could destroy the
  // closure that is running.
  if (!iterating_) Compact();
}

void TweenSystem::Stop(const GameObject* target) {
  if (!target) return;
  for (std::uint32_t i : active_) {
    TweenRecord& r = slots_[i];
    if (r.live && r.target.get() == target) Kill(r);
  }
  if (!iterating_) Compact();
}

void TweenSystem::Stop(const GameObject* target, TweenKind kind) {
  if (!target) return;
  for (std::uint32_t i : active_) {
    TweenRecord& r = slots_[i];
    if (r.live && r.kind == kind && r.target.get() == target) Kill(r);
  }
  if (!iterating_) Compact();
}

void TweenSystem::StopAll() {
  for (std::uint32_t i : active_) Kill(slots_[i]);
  if (!iterating_) Compact();
}

int TweenSystem::Count(const GameObject* target) const {
  int n = 0;
  for (std::uint32_t i : active_) {
    const TweenRecord& r = slots_[i];
    if (r.live && target && r.target.get() == target) ++n;
  }
  return n;
}

// Counts live records instead of taking the list's size, since killed ones stay listed until
// Compact runs.
std::size_t TweenSystem::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(active_.begin(), active_.end(), [this](std::uint32_t i) { return slots_[i].live; }));
}

void TweenSystem::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  auto dead = [this](std::uint32_t i) {
    TweenRecord& r = slots_[i];
    if (r.live) return false;
    // Release what the tween held (closures may keep other objects' state alive) and retire the
    // handles that still name this slot.
    std::uint32_t next = r.generation + 1;
    // The fresh record also resets generation to 0, which is why the next value is worked out
    // first and put back afterwards.
    r = TweenRecord();
    r.generation = next;
    free_.push_back(i);
    return true;
  };
  // The predicate empties slots as it goes, which works because remove_if calls it exactly once
  // per element. The survivors keep their order, which Start relies on to settle conflicts.
  active_.erase(std::remove_if(active_.begin(), active_.end(), dead), active_.end());
}

// Compacts without testing iterating_, so it must be called outside the tween phase.
void TweenSystem::OnSceneUnloaded() {
  for (std::uint32_t i : active_) {
    TweenRecord& r = slots_[i];
    if (r.live && !r.target.get()) Kill(r);
  }
  Compact();
}

// ---- The frame ------------------------------------------------------------------------------------

void TweenSystem::OnTweens(float scaledDt, float unscaledDt) {
  Engine* engine = Engine::CurrentOrNull();
  const std::int64_t frame = engine ? engine->time().frameCount : 0;
  IterationGuard guard(iterating_);
  // Tweens made by this frame's callbacks are appended beyond `n` and wait for the next frame.
  const std::size_t n = active_.size();

  // Pass 1: delays and starts.
  for (std::size_t k = 0; k < n; ++k) {
    TweenRecord& r = slots_[active_[k]];
    // Reset first, so that a tween which is paused or still waiting further down is skipped by the
    // second pass.
    r.stepDt = -1.0f;
    if (!r.live) continue;
    GameObject* go = r.target.get();
    if (!go) {
      Kill(r);
      continue;
    }
    if (!go->activeInHierarchy()) continue;
    const float dt = r.bornFrame == frame ? 0.0f : (r.ignoreTimeScale ? unscaledDt : scaledDt);
    // Comes before the delay is counted, so a From tween shows its start value while it waits.
    if (!r.prepared) Prepare(r, *go);
    if (r.started) {
      r.stepDt = dt;
      continue;
    }
    r.delayLeft -= dt;
    if (r.delayLeft > 0.0f) continue;
    // With a delay of 0.2 and frames of 0.15, delayLeft goes to 0.05 and then to -0.1, so the
    // first step is 0.1 and no time is lost. With no delay, in the frame the tween is made, the
    // step is zero, which still passes the second pass and applies the start value.
    r.stepDt = -r.delayLeft;  // the part of this frame after the delay ran out
    r.delayLeft = 0.0f;
    Start(r, *go);
  }

  // Pass 2: motion and callbacks.
  for (std::size_t k = 0; k < n; ++k) {
    // Looked up by index each time, because a callback that adds a tween can reallocate active_.
    TweenRecord& r = slots_[active_[k]];
    if (!r.live || r.stepDt < 0.0f) continue;
    // Checked again because a callback earlier in this pass may have destroyed the object.
    GameObject* go = r.target.get();
    if (!go) {
      Kill(r);
      continue;
    }
    Advance(r, *go, r.stepDt);
  }
}

void TweenSystem::Prepare(TweenRecord& r, GameObject& go) {
  r.prepared = true;
  if (r.mode != TweenRecord::Mode::From) return;
  Transform& t = *go.transform();
  const Vec3 current = Read(r, t);
  const Vec3 given(r.given);
  Vec3 start = Masked(r.axes, given, current);
  Vec3 end = current;
  if (r.kind == TweenKind::Rotate) {
    for (int i = 0; i < 3; ++i) {
      // The end is expressed relative to the start, so plain interpolation takes the short way:
      // from 350 back to 10 the end becomes 370, a turn of 20 degrees.
      if (HasAxis(r.axes, i)) end[i] = start[i] + Mathf::DeltaAngle(start[i], current[i]);
    }
  }
  r.from = Vec4(start, 0.0f);
  r.to = Vec4(end, 0.0f);
  WriteMasked(r, t, start);
}

void TweenSystem::Start(TweenRecord& r, GameObject& go) {
  r.started = true;
  // A loop without length would divide by zero in Advance and never finish, so it becomes a single
  // pass that completes on its first step.
  if (r.duration <= 0.0f) r.loop = LoopType::None;
  Transform& t = *go.transform();
  const Vec3 given(r.given);
  switch (r.mode) {
    case TweenRecord::Mode::To: {
      if (r.kind == TweenKind::Color || r.kind == TweenKind::Value) break;  // ends fixed when made
      const Vec3 current = Read(r, t);
      Vec3 end = Masked(r.axes, given, current);
      if (r.kind == TweenKind::Rotate) {
        for (int i = 0; i < 3; ++i) {
          // From 10 to a given 350 the difference is -20, so the end is -10 rather than 350.
          if (HasAxis(r.axes, i)) end[i] = current[i] + Mathf::DeltaAngle(current[i], given[i]);
        }
      }
      r.from = Vec4(current, 0.0f);
      r.to = Vec4(end, 0.0f);
      break;
    }
    case TweenRecord::Mode::By: {
      const Vec3 current = Read(r, t);
      // Undriven axes get the neutral value, 1 for factors and 0 for sums: scale (2, 2, 2) by 1.3
      // on x alone ends at (2.6, 2, 2).
      const Vec3 end = r.kind == TweenKind::Scale ? current * Masked(r.axes, given, Vec3(1.0f))
                                                  : current + Masked(r.axes, given, Vec3(0.0f));
      r.from = Vec4(current, 0.0f);
      r.to = Vec4(end, 0.0f);
      break;
    }
    case TweenRecord::Mode::Add: {
      const Vec3 current = Read(r, t);
      r.from = Vec4(current, 0.0f);
      r.to = Vec4(current + Masked(r.axes, given, Vec3(0.0f)), 0.0f);
      break;
    }
    case TweenRecord::Mode::Path: {
      const Vec3 current = Read(r, t);
      std::vector<Vec3> points = std::move(r.pathPoints);
      // An object already within 0.0001 of the first point adds no point, which avoids a tiny
      // extra segment. Reading front() requires a list that is not empty.
      if (glm::length(points.front() - current) > 1e-4f) points.insert(points.begin(), current);
      r.path = TweenPath(std::move(points));
      break;
    }
    case TweenRecord::Mode::From: break;  // resolved by Prepare
  }

  if (r.kind == TweenKind::Value) return;
  // When two conflicting tweens start in the same phase, the one later in active_ finds the
  // earlier one already started and kills it, before either has moved. Colour tweens take part
  // too, and with the default axes any two on the same object overlap.
  const GameObject* target = &go;
  for (std::uint32_t i : active_) {
    TweenRecord& other = slots_[i];
    if (&other == &r || !other.live || !other.started) continue;
    if (other.kind == r.kind && other.target.get() == target && Overlaps(r, other)) Kill(other);
  }
}

void TweenSystem::Advance(TweenRecord& r, GameObject& go, float dt) {
  r.elapsed += dt;
  bool finished = false;
  float u = 1.0f;
  if (r.duration <= 0.0f) {
    finished = true;
  } else if (r.loop == LoopType::None) {
    if (r.elapsed >= r.duration) {
      finished = true;
    } else {
      u = r.elapsed / r.duration;
    }
  } else {
    if (r.elapsed >= r.duration) {
      // Whole passes are dropped and the remainder kept, so the phase does not drift with frame length.
      const float passes = std::floor(r.elapsed / r.duration);
      // With a duration of 1, an elapsed time of 3.3 gives 3 passes and leaves 0.3; the odd count
      // flips a ping-pong, while 2.3 would leave its direction alone. The max absorbs a slightly
      // negative remainder from rounding.
      r.elapsed = std::max(0.0f, r.elapsed - passes * r.duration);
      if (r.loop == LoopType::PingPong && std::fmod(passes, 2.0f) == 1.0f) r.forward = !r.forward;
    }
    u = r.elapsed / r.duration;
    // The return leg mirrors time before easing, so the object retraces the forward motion
    // exactly, ease included.
    if (!r.forward) u = 1.0f - u;
  }

  const float value = Apply(r, go, u);
  // Killed before the callbacks, so inside them the handle already counts as finished. Cancelling
  // from onUpdate on the last step therefore does not hold back onComplete.
  if (finished) Kill(r);
  if (!OwnerAlive(r)) return;
  // The record stays in place during callbacks: they may add tweens (a deque does not move its
  // elements) or stop this one (removal waits for the end of the phase).
  if (r.onUpdate) r.onUpdate(value);
  if (finished && r.onComplete) r.onComplete();
}

float TweenSystem::Apply(TweenRecord& r, GameObject& go, float u) {
  const float e = EvaluateEase(r.ease, u);
  switch (r.kind) {
    case TweenKind::Value: return r.from.x + (r.to.x - r.from.x) * e;
    case TweenKind::Color: {
      // An overshooting ease such as OutBack leaves the range 0 to 1, which a colour must not.
      if (r.apply && OwnerAlive(r)) r.apply(glm::clamp(r.from + (r.to - r.from) * e, Vec4(0.0f), Vec4(1.0f)));
      return e;
    }
    case TweenKind::Move:
      WriteMasked(r, *go.transform(), CurvePoint(r, e));
      if (r.orient) Orient(r, go, u);
      return e;
    case TweenKind::Rotate:
    case TweenKind::Scale: WriteMasked(r, *go.transform(), Vec3(r.from + (r.to - r.from) * e)); return e;
  }
  return e;
}

Vec3 TweenSystem::CurvePoint(const TweenRecord& r, float eased) const {
  // PointAt clamps, so an overshooting ease stops at the ends of a path, whereas a straight move
  // goes past its end and comes back.
  if (r.mode == TweenRecord::Mode::Path) return r.path.PointAt(eased);
  return Vec3(r.from + (r.to - r.from) * eased);
}

void TweenSystem::Orient(const TweenRecord& r, GameObject& go, float u) {
  // Looks ahead in time, before easing: at u = 0.5 with 0.05 the other point is at 0.55, or at
  // 0.45 on a return leg.
  const float ahead = Mathf::Clamp01(u + (r.forward ? r.lookAhead : -r.lookAhead));
  Vec3 here = CurvePoint(r, EvaluateEase(r.ease, u));
  Vec3 there = CurvePoint(r, EvaluateEase(r.ease, ahead));
  Transform& t = *go.transform();
  // Local curve points are in the parent's space but SetRotation takes a world rotation, so both
  // points are converted before the direction is taken.
  if (r.local && t.parent()) {
    here = t.parent()->TransformPoint(here);
    there = t.parent()->TransformPoint(there);
  }
  const Vec3 dir = there - here;
  // At the very end the look-ahead point is the end itself: keep the last heading.
  if (glm::length(dir) > 1e-5f) t.SetRotation(LookRotation(dir, Vectors::up));
}

}  // namespace rx
