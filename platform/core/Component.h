#pragma once
// Components: Component (attached to one GameObject), Behaviour (enabled flag, lifecycle hooks, delayed
// calls and resumable routines). The engine calls the hooks in the frame order documented in Engine.h.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/PointerEvent.h"
#include "platform/core/Routine.h"

namespace rx {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Engine;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;

 protected:
  bool pendingDestroy_ = false;  // Destroy was called; gone at the end of the frame
};

// Key that names a delayed call: the member function it runs.
using InvokeKey = std::string;
template <class T>
InvokeKey MakeInvokeKey(void (T::*method)()) {
  std::string key(sizeof(method), '\0');
  std::memcpy(key.data(), &method, sizeof(method));
  return key;
}

class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  // Enabling calls OnEnable (and Start before the next Update if it has not run), disabling OnDisable,
  // when the object is active in the hierarchy.
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks. Override only what the component needs.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Pointer hooks, called by the UI event system on the object hit under the pointer.
  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
  virtual void OnPointerClick(const PointerEventData& /*e*/) {}
  virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& /*e*/) {}
  virtual void OnEndDrag(const PointerEventData& /*e*/) {}

  // Delayed calls on scaled time. They survive disabling and deactivation and die with the component.
  template <class T>
  void Invoke(void (T::*method)(), float seconds) {
    T* self = static_cast<T*>(this);
    ScheduleInvoke(MakeInvokeKey(method), [self, method] { (self->*method)(); }, seconds, -1.0f);
  }
  template <class T>
  void InvokeRepeating(void (T::*method)(), float seconds, float repeatRate) {
    T* self = static_cast<T*>(this);
    ScheduleInvoke(MakeInvokeKey(method), [self, method] { (self->*method)(); }, seconds, repeatRate);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelInvokeKey(MakeInvokeKey(method));
  }
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsInvokingKey(MakeInvokeKey(method));
  }
  void CancelInvoke();
  bool IsInvoking() const;

  // Resumable routines: run at once up to their first co_await, then resumed on scaled time after the
  // frame's updates. They stop when the object is deactivated and die with the component.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine handle);
  void StopAllCoroutines();

  // Low-level forms of the templates above: a call named by `key` (see MakeInvokeKey).
  void ScheduleInvoke(InvokeKey key, std::function<void()> fn, float seconds, float repeatRate);
  void CancelInvokeKey(const InvokeKey& key);
  bool IsInvokingKey(const InvokeKey& key) const;

 private:
  friend class Engine;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
};

}  // namespace rx
