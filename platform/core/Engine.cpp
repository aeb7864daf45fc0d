/*
 * Runs the game's objects: it owns them, drives their hooks in a fixed order each frame, and
 * carries out delayed calls, coroutines and scene changes. Tick advances the clock, runs the hooks
 * under a depth counter, and only then removes destroyed objects and swaps scenes. During hooks
 * the shared lists grow but are not compacted; removal is recorded by flags and queues, which
 * keeps indices and raw pointers valid. Object and behaviour members forward to an engine, mostly
 * the current one, so an engine must exist before they are used.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/Debug.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace rx {
namespace {

// The engine that the static entry points act on; null while none exists.
Engine* gCurrent = nullptr;

// Counts a nested hook call so that structural calls made from it can be recognised.
struct CallbackGuard {
  explicit CallbackGuard(int& depth) : d(depth) { ++d; }
  // Being a destructor, this restores the depth even when a hook throws.
  ~CallbackGuard() { --d; }
  int& d;
};

// True when `name` is a registered scene; logs the engine's usual line when it is not.
bool IsRegisteredScene(const std::string& name) {
  if (SceneRegistry::IndexOf(name) >= 0) return true;
  Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
  return false;
}

// Lists a parent before its children, depth first, which is also the order in which DestroyNow
// calls the hooks.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}

}  // namespace

namespace detail {
double ScaledNow() { return Engine::Current().time().time; }
double UnscaledNow() { return Engine::Current().time().unscaledTime; }
std::int64_t FrameNow() { return Engine::Current().time().frameCount; }
}  // namespace detail

// ---- Engine ---------------------------------------------------------------------------------------

Engine::Engine() {
  NextLookupEpoch();
  // Engines nest like a stack: the destructor makes the previous one current again, so they must
  // be destroyed in reverse order of creation.
  previous_ = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  // Hooks run below may call Engine::Current, which has to give them the engine being torn down.
  gCurrent = this;
  // Everything goes, persistent objects too; components still get their OnDisable/OnDestroy.
  std::vector<GameObject*> roots;
  // Roots are gathered before any hook runs, because a hook that creates an object would grow
  // objects_ during this loop. Destroying a root takes its whole subtree along.
  for (auto& go : objects_) {
    if (go->alive() && !go->transform()->parent()) roots.push_back(go.get());
  }
  for (GameObject* r : roots) {
    if (r->alive()) DestroyNow(r);
  }
  CompactLists();
  for (auto& r : routines_) r->handle.destroy();
  routines_.clear();
  invokes_.clear();
  // The systems outlive the objects so that OnDisable and OnDestroy can still reach them. The
  // ordered list holds plain pointers into systems_ and is cleared first.
  orderedSystems_.clear();
  systems_.clear();
  gCurrent = previous_;
}

Engine& Engine::Current() {
  // Ends the process instead of returning null, so callers can use the reference unchecked;
  // CurrentOrNull is for code that may run without an engine.
  if (!gCurrent) {
    std::fprintf(stderr, "rx::Engine::Current: no engine exists (create an rx::Engine first)\n");
    std::abort();
  }
  return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  systems_.emplace(type, std::move(system));
  // Lower priorities come first, and upper_bound places a system after those of equal priority, so
  // ties keep the order in which they were added.
  auto pos = std::upper_bound(orderedSystems_.begin(), orderedSystems_.end(), raw,
                              [](EngineSystem* a, EngineSystem* b) { return a->Priority() < b->Priority(); });
  orderedSystems_.insert(pos, raw);
}

// ---- The frame ------------------------------------------------------------------------------------

void Engine::Tick(float frameSeconds) {
  // With several engines alive, the one being ticked becomes current, so static calls from its
  // hooks reach it.
  gCurrent = this;
  TimeState& t = time_;
  // Negative frame times count as zero, and a long stall is cut to maximumDeltaTime, which also
  // limits the unscaled clock.
  float real = std::min(std::max(frameSeconds, 0.0f), t.maximumDeltaTime);
  t.unscaledDeltaTime = real;
  t.deltaTime = real * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += real;
  // Moves a fifth of the way to the new value each frame: from 0.010 with a frame of 0.020 it
  // becomes 0.012.
  t.smoothDeltaTime = t.smoothDeltaTime * 0.8f + t.deltaTime * 0.2f;
  // Raised before any hook runs, so a routine that waits during this frame carries this number and
  // cannot resume until a later one.
  ++t.frameCount;

  {
    // Covers every hook of the frame and ends before destruction and the scene change, which
    // compact the lists that the loops below index.
    CallbackGuard guard(callbackDepth_);
    // 1. input
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->OnInput();

    // 2. fixed steps
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    const float frameDelta = t.deltaTime;
    // Runs as many whole steps as fit and carries the rest over: with a step of 0.02 and 0.05
    // accumulated, two steps run and 0.01 remains. The small tolerance keeps rounding from
    // delaying a step that is due by a frame.
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && steps < t.maxFixedStepsPerFrame) {
      t.fixedAccumulator -= t.fixedDeltaTime;
      ++steps;
      t.inFixedStep = true;
      // Inside a step, deltaTime reads as the fixed step, so code using it works in both
      // FixedUpdate and Update; the frame's value is put back after the step.
      t.deltaTime = t.fixedDeltaTime;
      t.fixedTime += t.fixedDeltaTime;
      RunPendingStarts();
      // The count is taken once, so behaviours that hooks add during the pass wait for a later
      // one. Entries are not removed during the frame's hooks, so the index stays valid.
      const size_t n = behaviours_.size();
      for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // Only behaviours that have started, are enabled and are not waiting for destruction get
        // frame hooks; the later passes use the same test.
        if (b->started_ && b->enableCalled_ && !b->pendingDestroy_) b->FixedUpdate();
      }
      for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->OnFixedStep(t.fixedDeltaTime);
      t.inFixedStep = false;
      t.deltaTime = frameDelta;
    }
    // When the step limit is reached the backlog is dropped, so one slow frame does not force
    // extra steps on the following ones. A slightly negative remainder left by the tolerance is
    // kept.
    if (steps == t.maxFixedStepsPerFrame) t.fixedAccumulator = std::min(t.fixedAccumulator, 0.0);

    // 3. updates
    RunPendingStarts();
    // Read after the pending starts, so behaviours created and started there get their first
    // Update in this same frame.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b->started_ && b->enableCalled_ && !b->pendingDestroy_) b->Update();
    }
    // 4. delayed calls and routines
    RunInvokes();
    RunRoutines();
    // 5. tweens
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->OnTweens(t.deltaTime, t.unscaledDeltaTime);
    // 6. late updates
    n = behaviours_.size();
    // Behaviours created since the starts ran are in the list but not started, so they are skipped
    // until a later frame.
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b->started_ && b->enableCalled_ && !b->pendingDestroy_) b->LateUpdate();
    }
    // 7. drawing
    for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->OnDraw();
  }
  // 8. destruction, then the scene change
  DestroyPending();
  // Comes after DestroyPending, so objects destroyed this frame get their last hooks before the
  // next scene is built.
  PerformSceneChange();
}

// ---- Objects and lifecycle -----------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name))));
  GameObject* go = objects_.back().get();
  if (parent) {
    // The links can be set directly because the new object holds nothing but its Transform, so no
    // behaviour has to be woken or disabled.
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
  }
  return go;
}

// Gives this engine a number not handed out before in the process. The counter is shared by all
// engines, so two of them never hold the same epoch.
void Engine::NextLookupEpoch() {
  static std::atomic<std::uint64_t> epochs{0};
  lookupEpoch_ = ++epochs;
}

void Engine::RegisterComponent(Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  // Components that are not behaviours have no lifecycle hooks and need no registration.
  if (!b) return;
  behaviours_.push_back(b);
  NextLookupEpoch();
  if (buildDepth_ > 0) {
    // During a build the wake-up is held until EndBuild, so Awake sees the finished hierarchy.
    // Outside a build it happens at once, and on an inactive object it waits until
    // SetActiveInHierarchy reaches it.
    wakeQueue_.emplace_back(b);
  } else if (b->gameObject()->activeInHierarchy()) {
    Wake(b);
  }
}

void Engine::Wake(Behaviour* b) {
  if (!b->alive() || b->pendingDestroy_) return;
  if (!b->awoken_) {
    // Set before the hook, so Awake runs once even if it causes another Wake of the same
    // behaviour.
    b->awoken_ = true;
    CallbackGuard guard(callbackDepth_);
    b->Awake();
  }
  // Checked after Awake, which may have disabled the behaviour, deactivated its object or already
  // triggered OnEnable.
  if (b->enabled_ && !b->enableCalled_ && b->gameObject()->activeInHierarchy()) CallEnable(b);
}

void Engine::CallEnable(Behaviour* b) {
  // Set before the hook so that a behaviour disabling itself inside OnEnable still gets the
  // matching OnDisable. Its queued start is then skipped, and enabling it again queues a new one.
  b->enableCalled_ = true;
  {
    CallbackGuard guard(callbackDepth_);
    b->OnEnable();
  }
  if (!b->started_) QueueStart(b);
}

void Engine::CallDisable(Behaviour* b) {
  // OnDisable runs only as the counterpart of an earlier OnEnable, so repeated calls do nothing.
  if (!b->enableCalled_) return;
  b->enableCalled_ = false;
  CallbackGuard guard(callbackDepth_);
  b->OnDisable();
}

void Engine::QueueStart(Behaviour* b) {
  // Switching a behaviour off and on before its start leaves just one entry in the queue.
  if (b->startQueued_) return;
  b->startQueued_ = true;
  startQueue_.emplace_back(b);
}

void Engine::RunPendingStarts() {
  while (!startQueue_.empty()) {
    std::vector<Ref<Behaviour>> batch;
    // The queue is swapped out because Start may enable others, which append to it. The outer loop
    // picks those up in the same call, so it returns only when no start is left.
    batch.swap(startQueue_);
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b) continue;
      b->startQueued_ = false;
      // A component disabled before its first frame starts when it is next enabled.
      if (b->started_ || !b->enableCalled_ || b->pendingDestroy_) continue;
      b->started_ = true;
      CallbackGuard guard(callbackDepth_);
      b->Start();
    }
  }
}

void Engine::EndBuild() {
  // Builds can nest, and only the end of the outermost one wakes anything.
  if (--buildDepth_ > 0) return;
  buildDepth_ = 0;
  std::vector<Ref<Behaviour>> queue;
  // Swapping leaves an empty queue for a hook that opens a build of its own, so the list being
  // walked does not change. Behaviours wake in the order in which they were queued.
  queue.swap(wakeQueue_);
  for (auto& ref : queue) {
    Behaviour* b = ref.get();
    if (b && b->gameObject()->activeInHierarchy()) Wake(b);
  }
}

// Brings an object's behaviours, then its descendants, in line with an effective state that has
// already changed; the caller must have updated activeSelf_ or the parent link first.
void Engine::SetActiveInHierarchy(GameObject* go, bool active) {
  if (active) NextLookupEpoch();
  const size_t n = go->components_.size();
  // The first bound leaves out components added by a hook, since RegisterComponent deals with
  // those; the second keeps the index in range if the list gets shorter.
  for (size_t i = 0; i < n && i < go->components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
    if (!b || b->pendingDestroy_) continue;
    if (active) {
      if (buildDepth_ > 0) {
        wakeQueue_.emplace_back(b);
      } else {
        Wake(b);
      }
    } else {
      CallDisable(b);
      // Deactivation ends routines but leaves delayed calls scheduled, whereas disabling a
      // behaviour through SetEnabled ends neither.
      StopAllCoroutines(b);
    }
  }
  // A copy, because hooks run further down may add or move children.
  std::vector<Transform*> children = go->transform_->children_;
  for (Transform* c : children) {
    GameObject* child = c->gameObject();
    // A child switched off itself was inactive before and stays so, which means its branch is
    // skipped. The second test skips a child whose state a hook has changed meanwhile.
    if (child->activeSelf_ && child->activeInHierarchy() == active) SetActiveInHierarchy(child, active);
  }
}

void Engine::Destroy(GameObject* go) {
  // Repeated calls, and calls on a child of an object already marked, are ignored.
  if (!go || !go->alive() || go->pendingDestroy_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree) {
    // The whole subtree is marked now, so frame hooks and lookups skip it at once although the
    // objects live until the frame ends. Only the top object is queued, as DestroyNow collects the
    // rest.
    g->pendingDestroy_ = true;
    for (auto& c : g->components_) c->pendingDestroy_ = true;
  }
  destroyQueue_.emplace_back(go);
}

void Engine::Destroy(Component* c) {
  if (!c || !c->alive() || c->pendingDestroy_) return;
  // An object keeps a plain pointer to its Transform for its whole life, so the two can only go
  // together.
  if (dynamic_cast<Transform*>(c)) {
    Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead ('" + c->name() + "')");
    return;
  }
  c->pendingDestroy_ = true;
  componentDestroyQueue_.emplace_back(c);
}

void Engine::DestroyImmediate(GameObject* go) {
  // Hook loops still index the lists that CompactLists would shrink, so immediate removal is
  // refused there.
  if (inCallbacks()) {
    throw std::logic_error("DestroyImmediate('" + (go ? go->name : std::string("null")) +
                           "') inside a frame callback: use Destroy, which removes it at the end of the frame");
  }
  if (!go || !go->alive()) return;
  DestroyNow(go);
  CompactLists();
}

void Engine::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->transform()->parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects ('" + go->name + "' has a parent)");
    return;
  }
  go->dontDestroyOnLoad_ = true;
}

void Engine::DestroyPending() {
  // OnDisable and OnDestroy may destroy further objects, so this repeats until both queues stay
  // empty. An entry whose target died with another object yields null and is skipped.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);
    for (auto& ref : comps) {
      if (Component* c = ref.get()) DestroyComponentNow(c);
    }
    std::vector<Ref<GameObject>> gos;
    gos.swap(destroyQueue_);
    for (auto& ref : gos) {
      if (GameObject* go = ref.get()) DestroyNow(go);
    }
  }
  if (listsDirty_) CompactLists();
}

void Engine::DestroyNow(GameObject* go) {
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree) {
    // Callers such as DestroyImmediate and UnloadScene arrive without having marked anything.
    // Marking first also turns a Destroy of these objects from their own hooks into a no-op.
    g->pendingDestroy_ = true;
    for (auto& c : g->components_) c->pendingDestroy_ = true;
  }
  {
    CallbackGuard guard(callbackDepth_);
    // All OnDisable calls in the subtree come before the first OnDestroy, and nothing is marked
    // dead until both passes are over, so hooks can still use the other objects in the subtree.
    for (GameObject* g : subtree) {
      for (auto& c : g->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) CallDisable(b);
      }
    }
    for (GameObject* g : subtree) {
      for (auto& c : g->components_) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        // A behaviour that never woke, for instance on an object that was never active, gets no
        // OnDestroy.
        if (b && b->awoken_) b->OnDestroy();
      }
    }
  }
  // Unlinks the top object from a surviving parent, whose child list would otherwise point to
  // freed memory.
  if (Transform* p = go->transform_->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go->transform_), sib.end());
    go->transform_->parent_ = nullptr;
  }
  for (GameObject* g : subtree) {
    // Marks only; the memory remains until CompactLists, so pointers held by callers further up
    // stay readable.
    for (auto& c : g->components_) c->MarkDead();
    g->MarkDead();
  }
  listsDirty_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    CallDisable(b);
    if (b->awoken_) {
      CallbackGuard guard(callbackDepth_);
      b->OnDestroy();
    }
  }
  c->MarkDead();
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    // Ownership moves to the graveyard because behaviours_ still holds a plain pointer, which
    // CompactLists reads before freeing the component.
    graveyard_.push_back(std::move(*it));
    list.erase(it);
  }
  listsDirty_ = true;
}

void Engine::CompactLists() {
  // Behaviour pointers are read while their memory is still owned (by objects_ or graveyard_).
  behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), [](Behaviour* b) { return !b->alive(); }),
                    behaviours_.end());
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& go) { return !go->alive(); }),
                 objects_.end());
  graveyard_.clear();
  listsDirty_ = false;
}

// ---- Lookups -------------------------------------------------------------------------------------

GameObject* Engine::Find(std::string_view name) const {
  // For "Root/Child/Grandchild" the head is "Root", and "Child/Grandchild" is looked up from that
  // root's Transform. Roots sharing the name are tried in turn until one leads to an active
  // object.
  size_t slash = name.find('/');
  if (slash != std::string_view::npos) {
    // A path from a root: "Root/Child/Grandchild".
    std::string_view head = name.substr(0, slash);
    for (const auto& go : objects_) {
      if (!go->alive() || go->pendingDestroy_ || go->transform()->parent() || go->name != head) continue;
      Transform* t = go->transform()->Find(name.substr(slash + 1));
      if (t && t->gameObject()->activeInHierarchy() && !t->gameObject()->pendingDestroy_) return t->gameObject();
    }
    return nullptr;
  }
  // A plain name matches at any depth, and the oldest active object wins because objects_ keeps
  // creation order.
  for (const auto& go : objects_) {
    if (go->alive() && !go->pendingDestroy_ && go->name == name && go->activeInHierarchy()) return go.get();
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& go : objects_) {
    // Inactive objects and those marked for destruction are not found; among several matches the
    // oldest is returned.
    if (go->alive() && !go->pendingDestroy_ && go->tag == tag && go->activeInHierarchy()) return go.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_) {
    if (go->alive() && !go->pendingDestroy_ && go->tag == tag && go->activeInHierarchy()) out.push_back(go.get());
  }
  return out;
}

void Engine::BroadcastApplicationPause(bool paused) {
  CallbackGuard guard(callbackDepth_);
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // Requires OnEnable but not Start, so a behaviour can be told of a pause before its first
    // frame.
    if (b->alive() && b->enableCalled_ && !b->pendingDestroy_) b->OnApplicationPause(paused);
  }
}

// ---- Delayed calls -------------------------------------------------------------------------------

void Engine::ScheduleInvoke(Behaviour* owner, InvokeKey key, std::function<void()> fn, float seconds,
                            float repeatRate) {
  // The sign of the rate selects the kind of call: negative runs once, as Invoke passes -1, and
  // positive repeats. Zero is refused.
  if (repeatRate == 0.0f) {
    Debug::LogError("InvokeRepeating on '" + owner->name() + "' needs a repeat rate above 0");
    return;
  }
  // A negative delay counts as zero. A call due at once runs in this frame if RunInvokes is still
  // to come, otherwise in the next.
  invokes_.push_back(Invocation{Ref<Behaviour>(owner), std::move(key), std::move(fn),
                                time_.time + std::max(0.0f, seconds), repeatRate, nextSeq_++});
}

void Engine::CancelInvoke(Behaviour* owner, const InvokeKey* key) {
  for (auto& inv : invokes_) {
    // Entries are only flagged, because RunInvokes may be working through indices into this
    // vector. A null key matches every call of the owner.
    if (inv.owner.get() == owner && (!key || inv.key == *key)) inv.cancelled = true;
  }
}

bool Engine::IsInvoking(const Behaviour* owner, const InvokeKey* key) const {
  for (const auto& inv : invokes_) {
    if (!inv.cancelled && inv.owner.get() == owner && (!key || inv.key == *key)) return true;
  }
  return false;
}

void Engine::RunInvokes() {
  const double now = time_.time + 1e-9;
  // Due calls are collected before any runs, so one scheduled by another, even with no delay,
  // waits for the next frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < invokes_.size(); ++i) {
    Invocation& inv = invokes_[i];
    if (inv.cancelled) continue;
    if (!inv.owner.get()) {
      inv.cancelled = true;
      continue;
    }
    if (inv.due <= now) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
    const Invocation& x = invokes_[a];
    const Invocation& y = invokes_[b];
    // Earlier due times go first, and equal ones run in the order in which they were scheduled.
    return x.due != y.due ? x.due < y.due : x.seq < y.seq;
  });
  for (size_t idx : due) {
    // The call may schedule more, which can move the vector: re-read by index each time.
    if (invokes_[idx].cancelled || !invokes_[idx].owner.get()) continue;
    // Runs from a copy, since scheduling inside the call may reallocate the vector and move the
    // stored function while it executes.
    std::function<void()> fn = invokes_[idx].fn;
    if (invokes_[idx].repeatRate < 0) {
      // Retired before it runs, so within a single call IsInvoking no longer counts it and the
      // function may schedule itself again.
      invokes_[idx].cancelled = true;
    } else {
      // Keeps the rhythm but does not catch up: due at 1.0 with rate 0.1, the next call is at 1.1
      // when the time is 1.05, but at 1.5 when the time is 1.5. A repeating call therefore runs at
      // most once per frame.
      invokes_[idx].due = std::max(invokes_[idx].due + invokes_[idx].repeatRate, time_.time);
    }
    fn();
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& i) { return i.cancelled; }),
                 invokes_.end());
}

// ---- Routines ------------------------------------------------------------------------------------

Coroutine Engine::StartCoroutine(Behaviour* owner, Routine routine) {
  // The coroutine frame now belongs to this function, so each path must either destroy it or store
  // it in routines_.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner->gameObject()->activeInHierarchy() || owner->pendingDestroy_) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" + owner->name() + "' is inactive");
    h.destroy();
    return {};
  }
  std::uint64_t id = nextRoutineId_++;
  // Each entry has its own allocation, so the reference used in ResumeRoutine stays valid when the
  // routine starts others and the vector grows.
  routines_.push_back(std::make_unique<RoutineEntry>(Ref<Behaviour>(owner), h, id));
  RoutineEntry* entry = routines_.back().get();
  ResumeRoutine(*entry);
  return Coroutine{id};
}

void Engine::ResumeRoutine(RoutineEntry& entry) {
  entry.running = true;
  // Clears the wait that has just ended, so an old condition is not evaluated again after the
  // routine goes on.
  entry.handle.promise().wait = WaitKind::None;
  {
    CallbackGuard guard(callbackDepth_);
    entry.handle.resume();
  }
  entry.running = false;
  // A finished routine is only flagged; RunRoutines frees its frame later, when no loop over the
  // list is under way.
  if (entry.handle.done()) entry.stopped = true;
}

void Engine::StopCoroutine(Behaviour* owner, Coroutine handle) {
  for (auto& r : routines_) {
    // Flags the entry rather than erasing it, so a routine may stop itself and still run on to its
    // next suspension. The owner must match, so one behaviour cannot stop another's routine.
    if (r->id == handle.id && r->owner.get() == owner) r->stopped = true;
  }
}

void Engine::StopAllCoroutines(const Behaviour* owner) {
  for (auto& r : routines_) {
    if (r->owner.get() == owner) r->stopped = true;
  }
}

void Engine::RunRoutines() {
  // Routines started during this pass have already run to their first wait, so they are left for
  // the next frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.stopped) continue;
    if (!e.owner.get()) {
      e.stopped = true;
      continue;
    }
    const auto& p = e.handle.promise();
    bool ready = false;
    switch (p.wait) {
      case WaitKind::None:
        ready = true;
        break;
      case WaitKind::NextFrame:
        // Needs a later frame than the one in which the wait began, so even a zero-second wait
        // gives up at least one frame.
        ready = time_.frameCount > p.frameStamp;
        break;
      case WaitKind::Seconds:
        ready = time_.frameCount > p.frameStamp && time_.time + 1e-9 >= p.resumeAt;
        break;
      case WaitKind::Realtime:
        // Measured on the unscaled clock, so this wait still ends while the time scale is zero.
        ready = time_.frameCount > p.frameStamp && time_.unscaledTime + 1e-9 >= p.resumeAt;
        break;
      case WaitKind::Until:
        ready = time_.frameCount > p.frameStamp && p.until && p.until();
        break;
    }
    if (ready) ResumeRoutine(e);
  }
  auto finished = [](const std::unique_ptr<RoutineEntry>& r) {
    // The frame of a routine that is still executing must not be destroyed, so its entry stays for
    // a later pass.
    if (!r->stopped || r->running) return false;
    // remove_if applies the predicate once to each element, so every frame is destroyed exactly
    // once.
    r->handle.destroy();
    return true;
  };
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), finished), routines_.end());
}

// ---- Scenes --------------------------------------------------------------------------------------

bool Engine::RequestLoadScene(const std::string& name) {
  if (!IsRegisteredScene(name)) return false;
  // Only noted here; PerformSceneChange acts on it at the end of the tick. A later request
  // replaces the name.
  pendingScene_ = name;
  return true;
}

std::shared_ptr<AsyncOperation> Engine::RequestLoadSceneAsync(const std::string& name) {
  if (!IsRegisteredScene(name)) return nullptr;
  // Replaces an earlier asynchronous request, whose operation then stops advancing.
  pendingAsync_ = std::make_shared<AsyncOperation>();
  pendingAsyncScene_ = name;
  return pendingAsync_;
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (inCallbacks()) {
    throw std::logic_error("LoadSceneNow('" + name + "') inside a frame callback: use SceneManager::LoadScene");
  }
  if (!IsRegisteredScene(name)) return false;
  // Requests still pending are dropped, otherwise the next tick would replace the scene loaded
  // here.
  pendingScene_.clear();
  pendingAsync_.reset();
  UnloadScene();
  return BuildScene(name);
}

void Engine::PerformSceneChange() {
  // A plain request takes precedence over an asynchronous one, which is discarded further down.
  if (pendingAsync_ && pendingScene_.empty()) {
    // The load is spread over frames: progress climbs to 0.9, then the scene is built and it reads 1.
    if (pendingAsync_->progress < 0.9f) {
      // Starting from 0, progress reads 0.3, 0.6 and 0.9 after three ticks; the fourth builds the
      // scene, or a later one if activation is being held back.
      pendingAsync_->progress = std::min(0.9f, pendingAsync_->progress + 0.3f);
    } else if (pendingAsync_->allowSceneActivation) {
      // Taken out of the pending slot before the scene is built, so a load requested during the
      // build counts as a new request.
      std::shared_ptr<AsyncOperation> op = std::move(pendingAsync_);
      pendingAsync_.reset();
      UnloadScene();
      BuildScene(pendingAsyncScene_);
      op->progress = 1.0f;
      op->isDone = true;
    }
  }
  if (!pendingScene_.empty()) {
    std::string name;
    // The swap empties the pending name first, so a request made by hooks during the change
    // survives until the next tick.
    name.swap(pendingScene_);
    pendingAsync_.reset();
    UnloadScene();
    BuildScene(name);
  }
}

void Engine::UnloadScene() {
  std::vector<GameObject*> roots;
  for (auto& go : objects_) {
    // The flag is looked at on roots only, so everything below a persistent root survives with it.
    if (go->alive() && !go->transform()->parent() && !go->dontDestroyOnLoad_) roots.push_back(go.get());
  }
  for (GameObject* r : roots) {
    if (r->alive()) DestroyNow(r);
  }
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  CompactLists();
  // Drop the scheduled work of the objects that went with the scene.
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invocation& i) { return !i.owner.get(); }),
                 invokes_.end());
  auto orphan = [](const std::unique_ptr<RoutineEntry>& r) {
    if (r->owner.get() || r->running) return false;
    r->handle.destroy();
    return true;
  };
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), orphan), routines_.end());
  // Systems are told last, once the old scene's objects have been removed from the lists.
  for (size_t i = 0; i < orderedSystems_.size(); ++i) orderedSystems_[i]->OnSceneUnloaded();
}

bool Engine::BuildScene(const std::string& name) {
  const SceneBuilder* builder = SceneRegistry::Builder(name);
  if (!builder) return false;
  // Name and index change before the builder runs, so code called during the build already sees
  // the new scene.
  sceneName_ = name;
  sceneIndex_ = SceneRegistry::IndexOf(name);
  Scene scene(name, sceneIndex_);
  BuildScope scope;
  (*builder)(scene);
  return true;
}

// ---- GameObject and Behaviour members that need the engine -----------------------------------------

GameObject::GameObject(Engine* engine, std::string objectName) : name(std::move(objectName)), engine_(engine) {
  // The Transform is the first component, owned by the list like the others, with transform_ as a
  // shortcut. It skips RegisterComponent because it has no hooks.
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The link to the object and the ownership are set before registration, since registering may
  // run Awake and OnEnable immediately and these can look up components.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  engine_->RegisterComponent(raw);
}

bool GameObject::activeInHierarchy() const {
  // An object is active only if it and all its ancestors are switched on, so this walks up to the
  // root on each call.
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (!t->gameObject()->activeSelf_) return false;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // The effective state is taken before the flag changes. Under an inactive parent it is false
  // both before and after, so only the flag changes and no hook runs.
  bool wasActive = activeInHierarchy();
  activeSelf_ = value;
  OnHierarchyActiveChanged(wasActive);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
  bool now = activeInHierarchy();
  if (now != wasActive) engine_->SetActiveInHierarchy(this, now);
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().Find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Current().FindWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Engine::Current().FindGameObjectsWithTag(tag);
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!awoken_) return;  // woken (and enabled) later, when its object first becomes active
  Engine& e = Engine::Current();
  if (value) {
    // On an inactive object only the flag is stored; Wake calls OnEnable when the object becomes
    // active.
    if (gameObject()->activeInHierarchy() && !pendingDestroy_) e.CallEnable(this);
  } else {
    e.CallDisable(this);
  }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

void Behaviour::ScheduleInvoke(InvokeKey key, std::function<void()> fn, float seconds, float repeatRate) {
  Engine::Current().ScheduleInvoke(this, std::move(key), std::move(fn), seconds, repeatRate);
}
void Behaviour::CancelInvokeKey(const InvokeKey& key) { Engine::Current().CancelInvoke(this, &key); }
bool Behaviour::IsInvokingKey(const InvokeKey& key) const { return Engine::Current().IsInvoking(this, &key); }
// A null key selects every delayed call of this behaviour.
void Behaviour::CancelInvoke() { Engine::Current().CancelInvoke(this, nullptr); }
bool Behaviour::IsInvoking() const { return Engine::Current().IsInvoking(this, nullptr); }
Coroutine Behaviour::StartCoroutine(Routine routine) { return Engine::Current().StartCoroutine(this, std::move(routine)); }
void Behaviour::StopCoroutine(Coroutine handle) { Engine::Current().StopCoroutine(this, handle); }
void Behaviour::StopAllCoroutines() { Engine::Current().StopAllCoroutines(this); }

// ---- Templates -----------------------------------------------------------------------------------

GameObject* Instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation, Transform* parent) {
  BuildScope scope;
  GameObject* root = tmpl();
  if (!root) return nullptr;
  if (parent) root->transform()->SetParent(parent, false);
  // The pose is applied after parenting, so it is not altered by the change of parent.
  root->transform()->SetPositionAndRotation(position, rotation);
  return root;
}

// ---- Time ----------------------------------------------------------------------------------------

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return Engine::Current().time().smoothDeltaTime; }
// Narrowed to float, which gets coarser as the time grows; timeAsDouble keeps the full precision.
float Time::time() { return static_cast<float>(Engine::Current().time().time); }
double Time::timeAsDouble() { return Engine::Current().time().time; }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().time().unscaledTime); }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// Negative scales become zero, which stops the scaled clock. The current frame's deltaTime is
// already computed, so the new scale takes effect at the next Tick.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = std::max(0.0f, scale); }
std::int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace rx
