#pragma once
// The engine: owns every GameObject, runs the frame, the lifecycle, delayed calls, routines and scene
// changes. One engine is current at a time (Engine::Current); game code reaches it through the static
// helpers (GameObject::Find, Time, SceneManager, Destroy …).
//
// One frame, Tick(frameSeconds):
//   1. input is read and UI pointer events are dispatched (systems' OnInput);
//   2. zero or more fixed steps of fixedDeltaTime: FixedUpdate of all components, then the systems'
//      physics step with its trigger and collision events;
//   3. Update of all components, in scene order;
//   4. delayed calls and resumable routines whose time has come (scaled time);
//   5. tweens advance (systems' OnTweens: scaled time, or unscaled for tweens that ignore the scale);
//   6. LateUpdate of all components;
//   7. drawing (systems' OnDraw; nothing headless);
//   8. objects marked for destruction this frame are destroyed, then a requested scene change happens.
// Start runs once, before a component's first FixedUpdate or Update. Objects and components created in
// a callback are woken at once but updated from the next frame; destruction is always deferred to 8.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace rx {

class Scene;

// A subsystem driven by the frame (physics, tweens, UI input, drawing). Lower priority runs first
// within a phase.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int Priority() const { return 0; }
  virtual void OnInput() {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnTweens(float /*scaledDt*/, float /*unscaledDt*/) {}
  virtual void OnDraw() {}
  // After the old scene's objects are destroyed and before the new scene is built.
  virtual void OnSceneUnloaded() {}
};

struct TimeState {
  double time = 0.0;           // scaled seconds since start
  double unscaledTime = 0.0;   // real seconds since start (clamped per frame)
  double fixedTime = 0.0;
  float deltaTime = 0.0f;      // this frame's scaled delta (fixedDeltaTime inside fixed steps)
  float unscaledDeltaTime = 0.0f;
  float smoothDeltaTime = 1.0f / 60.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 0.333f;  // a frame never advances game time by more
  int maxFixedStepsPerFrame = 17;   // 0.333 s / 0.02 s, rounded up
  std::int64_t frameCount = 0;
  double fixedAccumulator = 0.0;
  bool inFixedStep = false;
};

class AsyncOperation {
 public:
  float progress = 0.0f;  // rises over frames while loading, 1 when done
  bool isDone = false;
  bool allowSceneActivation = true;  // while false the load waits at 0.9
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine in use; aborts with a message when none exists.
  static Engine& Current();
  static Engine* CurrentOrNull();

  // Runs one frame of `frameSeconds` real time (see the order above).
  void Tick(float frameSeconds);

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Marks for destruction at the end of the frame (children with it). Safe to call twice.
  void Destroy(GameObject* go);
  void Destroy(Component* component);
  // Destroys now. Only outside frame callbacks (tests, builders, the program); inside them use Destroy.
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);

  // Creation-order list of live objects (includes inactive and pending-destroy ones).
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Behaviour* b : behaviours_) {
      if (!b->alive() || b->pendingDestroy_) continue;
      if (!includeInactive && !b->gameObject()->activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(b)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Behaviour* b : behaviours_) {
      if (!b->alive() || b->pendingDestroy_) continue;
      if (!includeInactive && !b->gameObject()->activeInHierarchy()) continue;
      if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
    }
    return out;
  }

  // Changes whenever a search by type could find something it did not find before: a component is
  // added, or an object becomes active in the hierarchy. A cache that found nothing rescans only then.
  // Never 0, and never the same for two engines of one process.
  std::uint64_t lookupEpoch() const { return lookupEpoch_; }

  // While a build scope is open (scene builders, templates), new components are woken only when the
  // outermost scope closes, so that the builder's field settings are in place before Awake.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // Systems, created on first use and owned by the engine.
  template <class S>
  S& System() {
    auto it = systems_.find(typeid(S));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto owned = std::make_unique<S>();
    S& ref = *owned;
    AddSystem(typeid(S), std::move(owned));
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    auto it = systems_.find(typeid(S));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }

  // Scenes. Requests take effect at the end of the frame; LoadSceneNow builds at once (outside frames).
  bool RequestLoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> RequestLoadSceneAsync(const std::string& name);
  bool LoadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return sceneName_; }
  int activeSceneIndex() const { return sceneIndex_; }

  // Tells every active component that the application lost (true) or regained (false) focus.
  void BroadcastApplicationPause(bool paused);

  // True while the frame is calling component hooks (structural changes are deferred then).
  bool inCallbacks() const { return callbackDepth_ > 0; }

  // Scheduling (used by Behaviour).
  void ScheduleInvoke(Behaviour* owner, InvokeKey key, std::function<void()> fn, float seconds, float repeatRate);
  void CancelInvoke(Behaviour* owner, const InvokeKey* key);
  bool IsInvoking(const Behaviour* owner, const InvokeKey* key) const;
  Coroutine StartCoroutine(Behaviour* owner, Routine routine);
  void StopCoroutine(Behaviour* owner, Coroutine handle);
  void StopAllCoroutines(const Behaviour* owner);
  size_t pendingInvokeCount() const { return invokes_.size(); }
  size_t runningRoutineCount() const { return routines_.size(); }

 private:
  friend class GameObject;
  friend class Behaviour;

  struct Invocation {
    Ref<Behaviour> owner;
    InvokeKey key;
    std::function<void()> fn;
    double due;
    float repeatRate;  // < 0: once
    std::uint64_t seq;
    bool cancelled = false;
  };
  struct RoutineEntry {
    RoutineEntry(Ref<Behaviour> o, Routine::Handle h, std::uint64_t i) : owner(std::move(o)), handle(h), id(i) {}
    Ref<Behaviour> owner;
    Routine::Handle handle;
    std::uint64_t id;
    bool stopped = false;
    bool running = false;
  };

  void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
  void RegisterComponent(Component* c);
  void Wake(Behaviour* b);
  void CallEnable(Behaviour* b);
  void CallDisable(Behaviour* b);
  void QueueStart(Behaviour* b);
  void RunPendingStarts();
  void SetActiveInHierarchy(GameObject* go, bool active);
  void RunInvokes();
  void RunRoutines();
  void ResumeRoutine(RoutineEntry& entry);
  void DestroyPending();
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void CompactLists();
  void PerformSceneChange();
  void UnloadScene();
  bool BuildScene(const std::string& name);

  TimeState time_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // creation order
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<Ref<Behaviour>> wakeQueue_;  // components added inside a build scope
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<std::unique_ptr<Component>> graveyard_;  // destroyed components, freed after lists are compacted
  std::vector<Invocation> invokes_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;  // stable addresses while a routine runs
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> orderedSystems_;
  std::uint64_t nextSeq_ = 1;
  std::uint64_t nextRoutineId_ = 1;
  int buildDepth_ = 0;
  int callbackDepth_ = 0;
  std::uint64_t lookupEpoch_;
  void NextLookupEpoch();
  bool listsDirty_ = false;
  std::string sceneName_;
  int sceneIndex_ = -1;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation> pendingAsync_;
  std::string pendingAsyncScene_;
  Engine* previous_ = nullptr;
};

// Free helpers over the current engine.
inline void Destroy(GameObject* go) { Engine::Current().Destroy(go); }
inline void Destroy(Component* c) { Engine::Current().Destroy(c); }
inline void DontDestroyOnLoad(GameObject* go) { Engine::Current().DontDestroyOnLoad(go); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

// A template ("prefab"): builds a fresh hierarchy and returns its root.
using Template = std::function<GameObject*()>;
// Builds the template, places its root at `position`/`rotation` (world, or local to `parent`) and
// wakes its components after the pose and fields are set.
GameObject* Instantiate(const Template& tmpl, const Vec3& position = Vec3(0.0f), const Quat& rotation = QuatIdentity(),
                        Transform* parent = nullptr);

// Opens a build scope for the lifetime of the guard (see Engine::BeginBuild).
class BuildScope {
 public:
  BuildScope() : engine_(Engine::Current()) { engine_.BeginBuild(); }
  ~BuildScope() { engine_.EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  Engine& engine_;
};

// The cached-instance pattern: the first component of type T in scene order, looked up again once the
// cached one is gone.
template <class T>
class InstanceCache {
 public:
  T* Get() {
    if (T* t = cached_.get()) return t;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    // Scenes without such an object ask every frame: after a miss, search again only once the
    // engine's objects could hold one.
    // Epochs are unique across engines, so a new engine never matches an old engine's miss.
    if (missEpoch_ != 0 && e->lookupEpoch() == missEpoch_) return nullptr;
    cached_ = e->FindObjectOfType<T>();
    missEpoch_ = cached_ ? 0 : e->lookupEpoch();
    return cached_.get();
  }
  void Set(T* t) {
    cached_ = t;
    missEpoch_ = 0;
  }

 private:
  Ref<T> cached_;
  std::uint64_t missEpoch_ = 0;  // the epoch of the last search that found nothing; 0: none
};

}  // namespace rx
