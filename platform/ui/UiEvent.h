#pragma once
// A list of listeners that a UI control calls (a button's click, a slider's value change). A scene
// binds it with `AddListener`, or with `=` to make one function the only listener.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace rx {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Adds a listener; the returned id removes it again.
  int AddListener(Listener fn) {
    if (!fn) return 0;
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void RemoveListener(int id) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i].id == id) {
        listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  // Makes `fn` the only listener (none when empty).
  UiEvent& operator=(Listener fn) {
    RemoveAllListeners();
    AddListener(std::move(fn));
    return *this;
  }
  size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener in the order added. A listener may add or remove listeners; the call in
  // progress still reaches the ones present when it began.
  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (const auto& l : snapshot) l.fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace rx
