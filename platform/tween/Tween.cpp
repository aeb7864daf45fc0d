/*
 * Creates tweens and adjusts them through chained settings, while the data itself stays in records
 * held by the TweenSystem. The makers go through Make, which fills a record, adds it to the system
 * and returns a handle made of a system pointer, an index and a generation. Each setting looks the
 * record up afresh, so on a handle with no record it does nothing and still returns the handle for
 * chaining. Delay, Local and Axes take effect only early in a tween's life, so chain them directly
 * after the maker.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/tween/TweenSystem.h"

namespace rx {

namespace {

// The position is the numeric value of LoopType, so this order has to follow that enum; "pingPong"
// is index 2.
constexpr std::array<std::string_view, 3> kLoopNames = {"none", "loop", "pingPong"};

using Mode = TweenRecord::Mode;

// A null target is logged and yields a default handle instead of an error, so makers that go on to
// edit the record must check record() first.
Tween Make(GameObject* target, TweenKind kind, Mode mode, const Vec4& given, float seconds) {
  if (!target) {
    Debug::LogWarning("Tween: no target object, nothing was tweened");
    return {};
  }
  TweenRecord r;
  r.kind = kind;
  r.mode = mode;
  r.target = target;
  // What this holds depends on the mode: the makers pass an end value, a start value or a change,
  // with unused components set to zero.
  r.given = given;
  // The order of the arguments matters: -2 becomes 0, and so does NaN, because std::max keeps its
  // first argument when the comparison is false.
  r.duration = std::max(0.0f, seconds);
  return Engine::Current().System<TweenSystem>().Add(std::move(r));
}

// Gives null when there is no engine or it has no tween system, so Stop and Count simply find
// nothing to do then.
TweenSystem* ExistingSystem() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->FindSystem<TweenSystem>() : nullptr;
}

}  // namespace

std::string_view LoopTypeName(LoopType type) { return kLoopNames[static_cast<size_t>(type)]; }

std::optional<LoopType> ParseLoopType(std::string_view name) {
  for (size_t i = 0; i < kLoopNames.size(); ++i) {
    if (kLoopNames[i] == name) return static_cast<LoopType>(i);
  }
  return std::nullopt;
}

// ---- Makers ---------------------------------------------------------------------------------------

Tween Tween::MoveTo(GameObject* target, const Vec3& position, float seconds) {
  return Make(target, TweenKind::Move, Mode::To, Vec4(position, 0.0f), seconds);
}
Tween Tween::MoveFrom(GameObject* target, const Vec3& position, float seconds) {
  return Make(target, TweenKind::Move, Mode::From, Vec4(position, 0.0f), seconds);
}
Tween Tween::MoveBy(GameObject* target, const Vec3& offset, float seconds) {
  return Make(target, TweenKind::Move, Mode::By, Vec4(offset, 0.0f), seconds);
}
Tween Tween::MovePath(GameObject* target, std::vector<Vec3> points, float seconds) {
  // Checked before Make because back() on an empty vector is undefined.
  if (points.empty()) {
    Debug::LogWarning("Tween: a path move needs at least one point, nothing was tweened");
    return {};
  }
  // The last point doubles as the given end value. It is read here, before the vector is moved
  // into the record on the next line.
  Tween t = Make(target, TweenKind::Move, Mode::Path, Vec4(points.back(), 0.0f), seconds);
  if (TweenRecord* r = t.record()) r->pathPoints = std::move(points);
  return t;
}

Tween Tween::RotateTo(GameObject* target, const Vec3& eulerDegrees, float seconds) {
  return Make(target, TweenKind::Rotate, Mode::To, Vec4(eulerDegrees, 0.0f), seconds);
}
Tween Tween::RotateFrom(GameObject* target, const Vec3& eulerDegrees, float seconds) {
  return Make(target, TweenKind::Rotate, Mode::From, Vec4(eulerDegrees, 0.0f), seconds);
}
Tween Tween::RotateBy(GameObject* target, const Vec3& degrees, float seconds) {
  return Make(target, TweenKind::Rotate, Mode::By, Vec4(degrees, 0.0f), seconds);
}

Tween Tween::ScaleTo(GameObject* target, const Vec3& scale, float seconds) {
  return Make(target, TweenKind::Scale, Mode::To, Vec4(scale, 0.0f), seconds);
}
Tween Tween::ScaleFrom(GameObject* target, const Vec3& scale, float seconds) {
  return Make(target, TweenKind::Scale, Mode::From, Vec4(scale, 0.0f), seconds);
}
Tween Tween::ScaleBy(GameObject* target, const Vec3& factors, float seconds) {
  return Make(target, TweenKind::Scale, Mode::By, Vec4(factors, 0.0f), seconds);
}
Tween Tween::ScaleAdd(GameObject* target, const Vec3& amount, float seconds) {
  return Make(target, TweenKind::Scale, Mode::Add, Vec4(amount, 0.0f), seconds);
}

Tween Tween::ColorTo(GameObject* target, const Vec4& from, const Vec4& to, float seconds,
                     std::function<void(Vec4)> apply) {
  Tween t = Make(target, TweenKind::Color, Mode::To, to, seconds);
  // Both ends come from the caller, so they are written straight into the record, along with the
  // function that receives the colour.
  if (TweenRecord* r = t.record()) {
    r->from = from;
    r->to = to;
    r->apply = std::move(apply);
  }
  return t;
}

Tween Tween::ValueTo(GameObject* target, float from, float to, float seconds) {
  Tween t = Make(target, TweenKind::Value, Mode::To, Vec4(to, 0.0f, 0.0f, 0.0f), seconds);
  // A single number travels in the x component; the other components of from and to are left as
  // the record had them.
  if (TweenRecord* r = t.record()) {
    r->from.x = from;
    r->to.x = to;
  }
  return t;
}

void Tween::Stop(GameObject* target) {
  if (TweenSystem* s = ExistingSystem()) s->Stop(target);
}
void Tween::Stop(GameObject* target, TweenKind kind) {
  if (TweenSystem* s = ExistingSystem()) s->Stop(target, kind);
}
int Tween::Count(const GameObject* target) {
  TweenSystem* s = ExistingSystem();
  return s ? s->Count(target) : 0;
}

// ---- Settings -------------------------------------------------------------------------------------

TweenRecord* Tween::record() const { return system_ ? system_->Find(index_, generation_) : nullptr; }

// The parameter type needs its rx:: prefix because inside Tween the plain name Ease means this
// method.
Tween& Tween::Ease(rx::Ease ease) {
  if (TweenRecord* r = record()) r->ease = ease;
  return *this;
}
Tween& Tween::Delay(float seconds) {
  // Ignored once the tween has started. The full delay and the remaining delay are set together so
  // they agree, and a negative value counts as no delay.
  if (TweenRecord* r = record(); r && !r->started) r->delay = r->delayLeft = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::Loop(LoopType type) {
  if (TweenRecord* r = record()) r->loop = type;
  return *this;
}
Tween& Tween::IgnoreTimeScale(bool ignore) {
  if (TweenRecord* r = record()) r->ignoreTimeScale = ignore;
  return *this;
}
Tween& Tween::Local(bool local) {
  // Once the record is prepared, a call changes nothing and logs nothing; the same holds for Axes.
  if (TweenRecord* r = record(); r && !r->prepared) r->local = local;
  return *this;
}
Tween& Tween::Axes(Axis axes) {
  // The mask is stored in eight bits, so every Axis value has to fit in them.
  if (TweenRecord* r = record(); r && !r->prepared) r->axes = static_cast<std::uint8_t>(axes);
  return *this;
}
Tween& Tween::OrientToPath(bool orient) {
  if (TweenRecord* r = record()) r->orient = orient;
  return *this;
}
Tween& Tween::LookAhead(float fraction) {
  // Kept within 0 … 1: 1.5 is stored as 1.
  if (TweenRecord* r = record()) r->lookAhead = Mathf::Clamp01(fraction);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void(float)> fn) {
  if (TweenRecord* r = record()) r->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenRecord* r = record()) {
    // An empty function must clear the callback. Wrapped in the lambda it would look set, and
    // calling it would throw std::bad_function_call.
    if (fn) {
      r->onUpdate = [f = std::move(fn)](float) { f(); };
    } else {
      r->onUpdate = nullptr;
    }
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenRecord* r = record()) r->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::Owner(Behaviour* owner) {
  if (TweenRecord* r = record()) {
    r->owner = owner;
    // Records separately that an owner was given; passing null clears both fields.
    r->hasOwner = owner != nullptr;
  }
  return *this;
}

bool Tween::IsAlive() const { return record() != nullptr; }

void Tween::Cancel() {
  // The generation goes along with the index, so the request names this particular tween and not
  // just a position.
  if (system_) system_->Cancel(index_, generation_);
}

}  // namespace rx
